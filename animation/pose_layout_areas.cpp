// The area shapes of the pose layout: elements filling a disc or a grid, pushed away from the
// centre of the whole, scattered on the ground or a wall, or rolled onto a cylinder.

#include <algorithm>
#include <cmath>

#include "animation/anim_vectors.h"
#include "animation/pose_layout_work.h"
#include "core/matrix_ops.h"

using animvec::mul;

namespace {

using S = AnimPoseSettings;

// c of m - 1 steps as a fraction; the middle when there is a single step.
double stepFraction(double c, double m) {
    return m > 1.0 ? c / (m - 1.0) : 0.5;
}

// The concentric mapping of the square [-1, 1]^2 onto the unit disc, turned by an eighth of a
// turn, so that the rows and columns of a grid become rings and spokes of even area.
Vector3 squareToDisc(double a, double b) {
    constexpr double Q = 0.7853981633974483;
    double rho = 0.0, phi = 0.0;
    if (!(std::fabs(a) < 1e-05 && std::fabs(b) < 1e-05)) {
        if (a >= -b) {
            if (a >= b) {
                rho = a, phi = Q * b / a;
            } else {
                rho = b, phi = Q * (2.0 - a / b);
            }
        } else if (a <= b) {
            rho = -a, phi = Q * (4.0 + b / a);
        } else {
            rho = -b, phi = Q * (6.0 - a / b);
        }
    }
    phi += 0.7853981751;
    return {rho * std::cos(phi), rho * std::sin(phi), 0.0};
}

Bounds3D worldBox(PoseLayoutNodes& nodes, int i) {
    Bounds3D box;
    nodes.worldBounds(i, box);
    if (box.isEmpty() || !animvec::isFinite(boxCenter(box))) return Bounds3D({0, 0, 0}, {0, 0, 0});
    return box;
}

// The turn of each side of the ground (y up) and the wall (z toward the viewer); a constrained
// side turns as its plain side. False for a code that names no side (the rotation stays).
bool sideRotation(int32_t side, bool wall, Vector3& out) {
    static constexpr double kGround[6][3] = {{0, 0, 0},  {180, 0, 0}, {-90, 0, 0},
                                             {90, 0, 0}, {0, 0, -90}, {0, 0, 90}};
    static constexpr double kWall[6][3] = {{90, 0, 0}, {-90, 0, 0},     {0, 0, 0},
                                           {0, 180, 0}, {-90, -90, -90}, {-90, 90, 90}};
    if (side < S::kSideTop || side > S::kSideRightConstrained) return false;
    const int k = (side - S::kSideTop) / 2;  // Top, Bottom, Front, Back, Left, Right
    const double* r = wall ? kWall[k] : kGround[k];
    out = {r[0], r[1], r[2]};
    return true;
}

// The axes a tilt turns about: one for a constrained side, all three otherwise.
Vector3 tiltMask(int32_t side) {
    switch (side) {
        case S::kSideTopConstrained:
        case S::kSideBottomConstrained:
        case S::kSideLeftConstrained:
        case S::kSideRightConstrained:
            return {0, 1, 0};
        case S::kSideFrontConstrained:
        case S::kSideBackConstrained:
            return {0, 0, 1};
        default:
            return {1, 1, 1};
    }
}

}  // namespace

void distributeFilled(PoseLayoutWork& w) {
    const int32_t type = w.settings.distributeType;
    const bool disc = type >= S::kFilledCircleX && type <= S::kFilledCircleZ;
    const int n = w.count;
    const double r1 = w.R1, r2 = w.R2;
    // Columns for cells about as wide as high; the last row takes what is left over.
    double wantedCols = std::ceil(std::sqrt(std::max(double(n) * r1 / r2, 0.0)) - 0.5);
    if (!std::isfinite(wantedCols)) wantedCols = r2 == 0.0 && r1 != 0.0 ? double(n) : 1.0;
    const int cols = int(std::clamp(wantedCols, 1.0, double(n)));
    const int rows = int(std::ceil(double(n) / cols - 0.5));
    const int full = int(std::ceil(double(n) / cols));
    const double q = w.p2() * 0.01;
    for (int i = 0; i < n; ++i) {
        if (i == 0) restartRandom(int32_t(uint32_t(w.settings.distributeSeed) + 1u));
        int r = i / cols;
        int c = cols == 1 ? i : i % cols;
        int m = cols;
        if (r >= rows - 1 && full != rows) {
            r = rows - 1;
            c = i - (rows - 1) * cols;
            m = n - (rows - 1) * cols;
        }
        double jA = 0.0, jB = 0.0;
        if (m > 1 && disc) {
            const double amp = q / double(m - 1);
            jA = (nextRandom() - 0.5) * amp;
            jB = (nextRandom() - 0.5) * amp;
        } else if (m > 1 && std::fabs(q) > 0.5) {
            const double g = q > 0.0 ? 2.0 * q - 1.0 : 2.0 * q + 1.0;
            jA = (nextRandom() - 0.5) * g * r1 / double(m - 1);
            jB = (nextRandom() - 0.5) * g * r2 / double(m - 1);
        } else if (m > 1 && q != 0.0) {
            // Each row shifted by q of a cell more than the row above, within one cell.
            const double cell = std::fabs(r1 / double(m - 1));
            jA = cell > 0.0 ? std::fmod(double(r) * q * (r1 / double(m - 1)), cell) : 0.0;
        }
        const double u = stepFraction(c, m);        // across, 0 to 1
        const double v = stepFraction(r, rows);     // down, 0 to 1
        Vector3 p;
        if (disc) {
            const Vector3 d = squareToDisc(2.0 * (u - 0.5), 2.0 * (v - 0.5));
            const double x = (0.5 * d[0] + jA) * r1, y = (0.5 * d[1] + jB) * r2;
            p = type == S::kFilledCircleX   ? Vector3{0.0, x, -y}
                : type == S::kFilledCircleY ? Vector3{x, 0.0, -y}
                                            : Vector3{x, y, 0.0};
        } else {
            // A single row lies along the longer side; a single column runs down the second
            // axis. The X plane runs its first axis the other way.
            const double across = u * r1 - r1 / 2.0, down = r2 / 2.0 - v * r2;
            const bool xPlane = type == S::kFilledSquareX, yPlane = type == S::kFilledSquareY;
            if (rows >= 2 && m >= 2) {
                p = xPlane   ? Vector3{0.0, r1 / 2.0 - u * r1 + jA, down + jB}
                    : yPlane ? Vector3{across + jA, 0.0, down + jB}
                             : Vector3{across + jA, down + jB, 0.0};
            } else if (rows <= 1 && r2 <= r1) {
                p = xPlane ? Vector3{0.0, -across, 0.0} : Vector3{across, 0.0, 0.0};
            } else {
                const double d = r2 / 2.0 - (rows <= 1 ? u : stepFraction(c, rows)) * r2;
                p = xPlane   ? Vector3{0.0, 0.0, rows <= 1 ? -d : d}
                    : yPlane ? Vector3{0.0, 0.0, d}
                             : Vector3{0.0, d, 0.0};
            }
        }
        placeNode(w.nodes.transform(i), p, {0, 0, 0});
    }
}

void pushOut(PoseLayoutWork& w) {
    const double p1 = w.p1(), p2 = w.p2();
    for (int i = 0; i < w.count; ++i) {
        Transform& t = w.nodes.transform(i);
        Vector3 d = mul(subtractVectors3(boxCenter(worldBox(w.nodes, i)), w.W), w.S() / 100.0);
        if (p1 != 0.0) {
            restartRandom(seedOf(double(i) + p2 + 1.0));
            d = addVectors3(d, mul(d, p1 * 0.01 * nextRandom()));
        }
        t.setTranslate(addVectors3(t.getTranslate(), d));
    }
}

void spreadOnPlane(PoseLayoutWork& w) {
    const bool wall = w.settings.distributeType == S::kSpreadOnWall;
    const int32_t side = w.settings.distributeMenu2;
    const double p1 = w.p1(), p2 = w.p2();
    const Vector3 mask = tiltMask(side);
    for (int i = 0; i < w.count; ++i) {
        Transform& t = w.nodes.transform(i);
        Vector3 rotation;
        if (sideRotation(side, wall, rotation)) t.setRotate(rotation);
        if (p2 != 0.0) {
            restartRandom(seedOf(p2 + double(i) + 1.0));
            Vector3 tilt;
            for (int k = 0; k < 3; ++k)
                tilt[k] = mask[k] * p2 * (nextRandom() - 0.5);
            t.setRotate(addVectors3(t.getRotate(), tilt));
        }
        const Bounds3D box = worldBox(w.nodes, i);
        Vector3 d = subtractVectors3(boxCenter(box), w.W);
        d[wall ? 2 : 1] = 0.0;
        Vector3 D = mul(d, w.S() / 100.0);
        if (p1 != 0.0) {
            restartRandom(seedOf(p1 + double(i) + 1.0));
            const double r1 = nextRandom(), r2 = nextRandom();
            D[0] += (r1 - 0.5) * p1;
            D[wall ? 1 : 2] += (r2 - 0.5) * p1;
        }
        Vector3 translate = addVectors3(t.getTranslate(), D);
        // The bottom of the element's box onto the plane.
        if (wall) {
            translate[2] -= box.minZ;
        } else {
            translate[1] -= box.minY;
        }
        t.setTranslate(translate);
    }
}

void wrapOnCylinder(PoseLayoutWork& w) {
    const double size = w.S();
    if (size == 0.0) return;
    const bool xAxis = w.settings.distributeMenu1 != S::kYAxis;
    const double a = size * 0.01156;
    const double k = std::pow(std::fabs(a), 3.0);
    const double L = xAxis ? 300.0 * k + 1100.0 * (1.0 - k) : 300.0 * k + 850.0 * (1.0 - k);
    // A curvature whose circumference comes out 0 cannot roll anything.
    if (L == 0.0 || !std::isfinite(L)) return;
    const double rc = (L / a) * 0.5 * 0.3183098;  // the circumference is L / a
    w.cylinderRadius = rc;
    for (int i = 0; i < w.count; ++i) {
        Transform& t = w.nodes.transform(i);
        const Vector3 P = pivotOf(t);
        Matrix4 m;
        if (xAxis) {
            const double angle = a * -360.0 * (P[1] - w.W[1]) / L;
            m = multiplyMatrices(
                multiplyMatrices(makeTranslationMatrix(0.0, -P[1], rc),
                                 makeEulerRotationMatrix(angle, 0.0, 0.0, "xyz")),
                makeTranslationMatrix(0.0, w.W[1], -rc));
        } else {
            const double angle = a * 360.0 * (P[0] - w.W[0]) / L;
            m = multiplyMatrices(
                multiplyMatrices(makeTranslationMatrix(-P[0], 0.0, rc),
                                 makeEulerRotationMatrix(0.0, angle, 0.0, "xyz")),
                makeTranslationMatrix(w.W[0], 0.0, -rc));
        }
        t.setMatrix(multiplyMatrices(t.getMatrix(), m));
    }
}
