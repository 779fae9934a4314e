// Transform: composing the placement matrix from its components in the transform and rotate
// orders, taking a matrix apart again, and the blends and aims that animation builds on.

#include "core/transform.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "core/matrix_ops.h"
#include "core/vector_ops.h"

namespace {

const char* const kDefaultTransformOrder = "trs";
const char* const kDefaultRotateOrder = "xyz";

// Stores up to four characters of an order text; null stores the default.
void storeOrder(char (&out)[5], const char* text, const char* fallback) {
    if (!text) text = fallback;
    std::strncpy(out, text, 4);
    out[4] = '\0';
}

// The factor letters ('t', 'r', 's') in the order they act on a row vector: the text's letters
// read from the last to the first. Any text whose first three characters are not the three
// letters in some order acts as "trs".
struct FactorSequence {
    char factor[3];
    int indexOf(char letter) const {
        for (int i = 0; i < 3; ++i)
            if (factor[i] == letter) return i;
        return -1;
    }
};

FactorSequence parseTransformOrder(const char* text) {
    FactorSequence sequence{{'s', 'r', 't'}};
    char letters[3];
    int seen = 0;
    for (int i = 0; i < 3; ++i) {
        const int letter = std::tolower(static_cast<unsigned char>(text[i]));
        const int bit = letter == 't' ? 1 : letter == 'r' ? 2 : letter == 's' ? 4 : 0;
        if (bit == 0 || (seen & bit)) return sequence;
        seen |= bit;
        letters[i] = static_cast<char>(letter);
    }
    for (int i = 0; i < 3; ++i)
        sequence.factor[i] = letters[2 - i];
    return sequence;
}

// Rows of a 3 x 3 linear part taken apart as diag (scale) x frame, the frame a rotation
// (orthonormal rows, determinant +1). See the header for the rules on shear, mirroring and zero
// scales.
struct RowDecomposition {
    Vector3 scale;
    Vector3 axis[3];
};

// A unit vector perpendicular to the unit vector u, from the axis `preferred` when that is not
// nearly parallel to u, else from the coordinate axis least aligned with u.
Vector3 perpendicularTo(const Vector3& u, int preferred) {
    int pick = preferred;
    if (std::fabs(u[pick]) > 0.9) {
        pick = 0;
        for (int i = 1; i < 3; ++i)
            if (std::fabs(u[i]) < std::fabs(u[pick])) pick = i;
    }
    Vector3 a{0, 0, 0};
    a[pick] = 1;
    const double d = dotVector3(a, u);
    return normalizeVector3({a[0] - d * u[0], a[1] - d * u[1], a[2] - d * u[2]});
}

RowDecomposition decomposeRows(const Vector3 (&rows)[3]) {
    RowDecomposition out{};
    double largest = 0;
    for (const Vector3& row : rows)
        largest = std::fmax(largest, std::sqrt(dotVector3(row, row)));
    // A row (or its part perpendicular to the rows before it) shorter than this carries no
    // direction of its own: its axis is completed from the others.
    const double tiny = largest * 1e-10;

    bool present[3] = {false, false, false};
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        Vector3 w = rows[i];
        for (int j = 0; j < i; ++j) {
            if (!present[j]) continue;
            const double d = dotVector3(w, out.axis[j]);
            for (int c = 0; c < 3; ++c)
                w[c] -= d * out.axis[j][c];
        }
        double length = 0;
        Vector3 unit = normalizeVector3(w, &length);
        if (length > tiny && length > 0) {
            out.axis[i] = unit;
            present[i] = true;
            ++count;
        }
    }

    // Complete the frame right-handed: axis i = axis (i + 1) x axis (i + 2).
    if (count == 0) {
        out.axis[0] = {1, 0, 0};
        out.axis[1] = {0, 1, 0};
        out.axis[2] = {0, 0, 1};
    } else if (count == 1) {
        const int p = present[0] ? 0 : present[1] ? 1 : 2;
        const int q = (p + 1) % 3, r = (p + 2) % 3;
        out.axis[q] = perpendicularTo(out.axis[p], q);
        out.axis[r] = crossVector3(out.axis[p], out.axis[q]);
    } else if (count == 2) {
        const int m = !present[0] ? 0 : !present[1] ? 1 : 2;
        out.axis[m] = crossVector3(out.axis[(m + 1) % 3], out.axis[(m + 2) % 3]);
    } else if (dotVector3(crossVector3(out.axis[0], out.axis[1]), out.axis[2]) < 0) {
        // A mirror: one axis turns round and its scale goes negative. Turning axis a leaves the
        // rotation whose trace is the frame's minus twice its diagonal element a, so the axis with
        // the smallest diagonal element leaves the rotation nearest the identity.
        int a = 0;
        for (int i = 1; i < 3; ++i)
            if (out.axis[i][i] < out.axis[a][a]) a = i;
        for (double& c : out.axis[a])
            c = -c;
    }

    for (int i = 0; i < 3; ++i)
        out.scale[i] = dotVector3(rows[i], out.axis[i]);
    return out;
}

// The rotation matrix whose rows are the three axes.
Matrix4 rowsMatrix(const Vector3 (&axis)[3]) {
    Matrix4 m;
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c)
            m.at(i, c) = axis[i][c];
    return m;
}

// An angle brought into [0, 360) by whole turns. Values that are not finite stay as they are (a
// turn-by-turn loop would never end on them).
double wrap360(double angle) {
    if (!std::isfinite(angle)) return angle;
    double r = std::fmod(angle, 360.0);
    if (r < 0) r += 360.0;
    if (r >= 360.0) r -= 360.0;  // a tiny negative remainder rounds up to 360
    return r;
}

Vector3 lerp(const Vector3& a, const Vector3& b, double t) {
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

}  // namespace

Transform::Transform(const char* transformOrder, const char* rotateOrder) {
    storeOrder(transformOrder_, transformOrder, kDefaultTransformOrder);
    storeOrder(rotateOrder_, rotateOrder, kDefaultRotateOrder);
}

Transform::Transform(const Matrix4& matrix, const Vector3& origin, const char* transformOrder,
                     const char* rotateOrder)
    : Transform(transformOrder, rotateOrder) {
    origin_ = origin;
    setMatrix(matrix);
}

Transform Transform::fromMatrix(const Matrix4& matrix, const Vector3& origin,
                                const char* transformOrder, const char* rotateOrder) {
    return Transform(matrix, origin, transformOrder, rotateOrder);
}

bool Transform::operator==(const Transform& other) const {
    ensureComponents();
    other.ensureComponents();
    return origin_ == other.origin_ && translate_ == other.translate_ && rotate_ == other.rotate_ &&
           scale_ == other.scale_ && std::strcmp(transformOrder_, other.transformOrder_) == 0 &&
           std::strcmp(rotateOrder_, other.rotateOrder_) == 0;
}

Vector3 Transform::getOrigin() const {
    return origin_;
}

Vector3 Transform::getTranslate() const {
    ensureComponents();
    return translate_;
}

Vector3 Transform::getRotate() const {
    ensureComponents();
    return rotate_;
}

Vector3 Transform::getScale() const {
    ensureComponents();
    return scale_;
}

void Transform::setOrigin(const Vector3& origin) {
    noteChange();
    ensureComponents();
    origin_ = origin;
    matrixValid_ = false;
}

void Transform::setTranslate(const Vector3& translate) {
    noteChange();
    ensureComponents();
    translate_ = translate;
    matrixValid_ = false;
}

void Transform::setRotate(const Vector3& degrees) {
    noteChange();
    ensureComponents();
    rotate_ = degrees;
    matrixValid_ = false;
}

void Transform::setScale(const Vector3& scale) {
    noteChange();
    ensureComponents();
    scale_ = scale;
    matrixValid_ = false;
}

const Matrix4& Transform::getMatrix() const {
    if (!matrixValid_) {
        matrix_ = compose();
        matrixValid_ = true;
    }
    return matrix_;
}

void Transform::setMatrix(const Matrix4& matrix) {
    noteChange();
    matrix_ = matrix;
    matrixValid_ = true;
    componentsValid_ = false;
}

Matrix4 Transform::getRotationMatrix() const {
    ensureComponents();
    return makeEulerRotationMatrix(rotate_[0], rotate_[1], rotate_[2], kDefaultRotateOrder);
}

void Transform::setTransformOrder(const char* order) {
    storeOrder(transformOrder_, order, kDefaultTransformOrder);
}

void Transform::setRotateOrder(const char* order) {
    storeOrder(rotateOrder_, order, kDefaultRotateOrder);
}

const char* Transform::getTransformOrder() const {
    return transformOrder_;
}

const char* Transform::getRotateOrder() const {
    return rotateOrder_;
}

bool Transform::isNear(const Transform& other, bool includeOrigin, double tolerance) const {
    ensureComponents();
    other.ensureComponents();
    auto near = [tolerance](const Vector3& a, const Vector3& b) {
        for (int i = 0; i < 3; ++i)
            if (!(std::fabs(a[i] - b[i]) <= tolerance)) return false;
        return true;
    };
    return near(translate_, other.translate_) && near(rotate_, other.rotate_) &&
           near(scale_, other.scale_) && (!includeOrigin || near(origin_, other.origin_));
}

Transform& Transform::interpolate(Transform& out, const Transform& b, double t,
                                  bool wrapAngles) const {
    // Everything is read before out is written: out may be this transform or b.
    const Vector3 rotateA = getRotate();
    const Vector3 rotateB = b.getRotate();
    Transform result(kDefaultTransformOrder, kDefaultRotateOrder);
    result.origin_ = lerp(origin_, b.origin_, t);
    result.translate_ = lerp(translate_, b.translate_, t);
    result.scale_ = lerp(scale_, b.scale_, t);

    Vector3 from = rotateA;
    Vector3 to = rotateB;
    if (wrapAngles) {
        // Each pair into [0, 360), then the one below moved a turn up when they lie more than
        // half a turn apart, so the blend takes the short way round.
        for (int i = 0; i < 3; ++i) {
            from[i] = wrap360(from[i]);
            to[i] = wrap360(to[i]);
            if (std::fabs(from[i] - to[i]) > 180) {
                if (from[i] >= 180)
                    to[i] += 360;
                else
                    from[i] += 360;
            }
        }
        // x and z nearly half a turn apart with y close: the two are taken as the same turn
        // written the other way, so B's x and z are moved half a turn toward A's unwrapped ones.
        if (std::fabs(from[0] - to[0]) > 175 && std::fabs(from[1] - to[1]) < 175 &&
            std::fabs(from[2] - to[2]) > 175) {
            from = rotateA;
            to = rotateB;
            for (int i : {0, 2})
                to[i] += rotateB[i] <= rotateA[i] ? 180 : -180;
        }
    }
    result.rotate_ = lerp(from, to, t);
    result.matrixValid_ = false;
    out = result;
    return out;
}

Transform& Transform::lookAt(Transform& out, const Transform& target, bool addOrigins,
                             bool withScale) const {
    Vector3 from = getTranslate();
    Vector3 to = target.getTranslate();
    if (addOrigins) {
        for (int i = 0; i < 3; ++i) {
            from[i] += origin_[i];
            to[i] += target.origin_[i];
        }
    }
    double distance = 0;
    const Vector3 d =
        normalizeVector3({to[0] - from[0], to[1] - from[1], to[2] - from[2]}, &distance);

    Transform result(kDefaultTransformOrder, kDefaultRotateOrder);
    if (distance == 0) {
        // The two positions coincide: there is no direction to face, so no turn.
    } else if (std::fabs(d[0]) < 0.0001 && std::fabs(d[2]) < 0.0001) {
        result.setRotate({d[1] > 0 ? 90.0 : -90.0, 0, 0});
    } else {
        // The frame's z axis points away from the target; the half turn about z added after
        // brings its y axis back up, leaving -z along d.
        const Vector3 up{0, 1, 0};
        const Vector3 v{-d[0], -d[1], -d[2]};
        const Vector3 x = normalizeVector3(crossVector3(v, up));
        const Vector3 y = normalizeVector3(crossVector3(v, x));
        Vector3 angles = rowsMatrix({x, y, v}).getEulerAngles(kDefaultRotateOrder);
        angles[2] += 180;
        result.setRotate(angles);
    }
    if (withScale) result.setScale({distance, distance, distance});
    out = result;
    return out;
}

void Transform::ensureComponents() const {
    if (!componentsValid_) {
        decompose();
        componentsValid_ = true;
    }
}

Matrix4 Transform::compose() const {
    const FactorSequence sequence = parseTransformOrder(transformOrder_);
    Matrix4 m = makeTranslationMatrix(-origin_[0], -origin_[1], -origin_[2]);
    for (char factor : sequence.factor) {
        switch (factor) {
            case 't':
                m = multiplyMatrices(
                    m, makeTranslationMatrix(translate_[0], translate_[1], translate_[2]));
                break;
            case 'r':
                m = multiplyMatrices(
                    m, makeEulerRotationMatrix(rotate_[0], rotate_[1], rotate_[2], rotateOrder_));
                break;
            default:
                m = multiplyMatrices(m, makeScaleMatrix(scale_[0], scale_[1], scale_[2]));
                break;
        }
    }
    return multiplyMatrices(m, makeTranslationMatrix(origin_[0], origin_[1], origin_[2]));
}

void Transform::decompose() const {
    const FactorSequence sequence = parseTransformOrder(transformOrder_);
    const Matrix4& m = matrix_;

    // The linear part is S x R when the scale acts first (rows scaled), R x S otherwise (columns
    // scaled); the columns are the rows of the transpose, R^T x S.
    const bool scaleFirst = sequence.indexOf('s') < sequence.indexOf('r');
    Vector3 rows[3];
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c)
            rows[i][c] = scaleFirst ? m.at(i, c) : m.at(c, i);
    const RowDecomposition parts = decomposeRows(rows);
    Matrix4 rotation = rowsMatrix(parts.axis);
    if (!scaleFirst) rotation = transposeMatrix(rotation);
    scale_ = parts.scale;
    rotate_ = rotation.getEulerAngles(rotateOrder_);

    // Without the origin bracket, P = T(o) x M x T(-o), whose translation is o x L + m - o; it
    // is the translate carried through the factors that act after it, undone here from the last.
    const Vector3 ol = transformVector(m, origin_);
    const Vector3 mt = m.getTranslation();
    Vector3 v{ol[0] + mt[0] - origin_[0], ol[1] + mt[1] - origin_[1], ol[2] + mt[2] - origin_[2]};
    for (int k = 2; k > sequence.indexOf('t'); --k) {
        if (sequence.factor[k] == 'r') {
            v = transformVector(transposeMatrix(rotation), v);
        } else {
            // A zero scale has flattened that coordinate: nothing of it can be recovered.
            for (int i = 0; i < 3; ++i)
                v[i] = scale_[i] != 0 ? v[i] / scale_[i] : 0;
        }
    }
    translate_ = v;
}
