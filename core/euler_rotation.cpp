// Euler rotations: building a rotation from three angles in an axis order, and taking a matrix
// apart into those angles again.
//
// For the order text "l0 l1 l2" the row-vector matrix is R(l2) x R(l1) x R(l0): the last letter's
// rotation is applied first. Its transpose, the column-vector form, is A(l0) x A(l1) x A(l2), a
// plain product of the three axis rotations in text order, and the decomposition below works on
// that form.

#include <cctype>
#include <cmath>

#include "core/matrix4.h"
#include "core/matrix_ops.h"

namespace {

// The interface's degree conversion takes pi as 3.1415927; the decomposition uses the same
// value so that angles survive a round trip through a matrix.
constexpr double kPi = 3.1415927;
constexpr double kRadiansPerDegree = kPi / 180.0;
constexpr double kDegreesPerRadian = 180.0 / kPi;

// Below this, the cosine of the middle angle counts as 0 (gimbal lock). It lies above the
// cosine that 90 degrees gives with the shortened pi (about 3.2e-8), so an exact +-90 input is
// recognised as the lock it is.
constexpr double kGimbalCosine = 1e-7;

struct AxisOrder {
    int axis[3];
};

// The axes of an order text: three distinct letters x, y, z in either case; anything else
// (null, shorter, longer, repeated or foreign letters) is "xyz".
AxisOrder parseOrder(const char* text) {
    AxisOrder order{{0, 1, 2}};
    if (!text) return order;
    AxisOrder parsed{};
    int seen = 0;
    for (int i = 0; i < 3; ++i) {
        int letter = std::tolower(static_cast<unsigned char>(text[i]));
        if (letter < 'x' || letter > 'z') return order;
        int axis = letter - 'x';
        if (seen & (1 << axis)) return order;
        seen |= 1 << axis;
        parsed.axis[i] = axis;
    }
    if (text[3] != '\0') return order;
    return parsed;
}

// The row-vector rotation about one axis by an angle in radians.
Matrix4 axisRotation(int axis, double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;  // the plane turned: a towards b
    Matrix4 r;
    r.at(a, a) = c;
    r.at(a, b) = s;
    r.at(b, a) = -s;
    r.at(b, b) = c;
    return r;
}

}  // namespace

Matrix4 makeEulerRotationMatrix(double rx, double ry, double rz, const char* order) {
    const AxisOrder axes = parseOrder(order);
    const double angles[3] = {rx * kRadiansPerDegree, ry * kRadiansPerDegree,
                              rz * kRadiansPerDegree};
    // Built from the identity by the rotations in text order, each placed in front of the ones
    // before it, so the last letter's rotation acts first on a row vector.
    Matrix4 result;
    for (int i = 0; i < 3; ++i) {
        const int axis = axes.axis[i];
        result = multiplyMatrices(axisRotation(axis, angles[axis]), result);
    }
    return result;
}

Vector3 Matrix4::getEulerAngles(const char* order) const {
    const AxisOrder axes = parseOrder(order);
    const int i = axes.axis[0], j = axes.axis[1], k = axes.axis[2];
    // +1 when the order is a cyclic turn of x, y, z ("xyz", "yzx", "zxy"), -1 otherwise.
    const double parity = (j == (i + 1) % 3) ? 1.0 : -1.0;

    // c(r, col) is the column-vector matrix, the transpose of this one, with each row of this
    // matrix (each axis) brought to unit length.
    double rowScale[3];
    for (int row = 0; row < 3; ++row) {
        double len =
            std::sqrt(at(row, 0) * at(row, 0) + at(row, 1) * at(row, 1) + at(row, 2) * at(row, 2));
        rowScale[row] = len > 0.0 ? 1.0 / len : 1.0;
    }
    auto c = [&](int r, int col) { return at(col, r) * rowScale[col]; };

    const double cosMiddle = std::hypot(c(i, i), c(i, j));
    Vector3 angles;  // degrees about x, y and z
    if (cosMiddle > kGimbalCosine) {
        angles[i] = std::atan2(-parity * c(j, k), c(k, k)) * kDegreesPerRadian;
        angles[j] = std::atan2(parity * c(i, k), cosMiddle) * kDegreesPerRadian;
        angles[k] = std::atan2(-parity * c(i, j), c(i, i)) * kDegreesPerRadian;
    } else {
        // Gimbal lock: the first and last axes coincide and only their combined turn is fixed;
        // it goes to the first, with the last at 0.
        angles[i] = std::atan2(parity * c(k, j), c(j, j)) * kDegreesPerRadian;
        angles[j] = parity * c(i, k) > 0.0 ? 90.0 : -90.0;
        angles[k] = 0.0;
    }
    return angles;
}
