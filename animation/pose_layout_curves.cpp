// The outline shapes of the pose layout: ellipses (circles) and rectangles in one of the three
// planes, the elements following the outline spaced by their widths, each turned to face out.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "animation/anim_path_action.h"
#include "animation/pose_layout_work.h"
#include "core/matrix_ops.h"

namespace {

using S = AnimPoseSettings;

constexpr double kDegToRad = 0.01745329278;
constexpr double kRadToDeg = 57.2957786667;
constexpr int kArcRecords = 1000;

// The ellipse measured along its outline: angle (degrees) and cumulative length of each record.
struct ArcTable {
    std::vector<double> angle;
    std::vector<double> length;

    ArcTable(double r1, double r2) : angle(kArcRecords), length(kArcRecords) {
        double px = 0.0, py = 0.0;
        for (int k = 0; k < kArcRecords; ++k) {
            angle[k] = double(k) / double(kArcRecords - 1) * 360.0;
            const double th = angle[k] * kDegToRad;
            const double x = 5.0 * r2 * std::cos(th);
            const double y = 5.0 * r1 * std::sin(th);
            length[k] = k == 0 ? 0.0 : length[k - 1] + std::hypot(x - px, y - py);
            px = x;
            py = y;
        }
    }
    double perimeter() const { return length.back(); }
    // The angle (radians) of the first record at least d along the outline; the first record's
    // when none is. The lengths never decrease, so the first is found by halving.
    double angleAt(double d) const {
        auto it = std::lower_bound(length.begin(), length.end(), d);
        const size_t k = it == length.end() ? 0 : size_t(it - length.begin());
        return angle[k] * kDegToRad;
    }
};

// A fraction of the outline brought once into [0, 1].
double wrapOnce(double t) {
    if (t < 0.0) return t + 1.0;
    if (t > 1.0) return t - 1.0;
    return t;
}

// The angle (degrees, [0, 360)) of the ellipse's outward normal (r1 cos, r2 sin) at th, so the
// element faces away from the centre; 0 where the ellipse has no size.
double facingAngle(double r1, double r2, double th, bool clockwise) {
    const double c = std::cos(th), s = std::sin(th);
    const double N = std::sqrt(r1 * r1 * c * c + r2 * r2 * s * s);
    if (!(N > 0.0)) return 0.0;
    const double al = std::acos(std::clamp(r1 * c / N, -1.0, 1.0)) * kRadToDeg;
    const bool upper = r2 * s >= 0.0;
    const double a = clockwise ? (upper ? 360.0 - al : al) : (upper ? al : 360.0 - al);
    return wrapAngle360(a);
}

}  // namespace

void distributeCircles(PoseLayoutWork& w) {
    const int32_t type = w.settings.distributeType;
    const bool older = w.olderRule;
    const double r1 = w.R1, r2 = w.R2, size = w.S();
    const ArcTable arc(r1, r2);
    // Older data always covers a whole turn forward.
    const double span = older ? 1.0 : w.span;
    const Matrix4 upright = makeEulerRotationMatrix(90.0, 0.0, 0.0, "xyz");
    Vector3 running{0, 0, 0};
    for (int i = 0; i < w.count; ++i) {
        const Vector3& sz = w.sizes[i];
        const Bounds3D& box = w.boxes[i];
        if (i == 0) {
            restartRandom(int32_t(uint32_t(w.settings.distributeSeed) + 1u));
        } else if (older) {
            for (int k = 0; k < 3; ++k)
                running[k] += sz[k] / 2.0;
        } else {
            running[0] += -box.minX;
            running[1] += sz[1] - w.centres[i][1];
            running[2] += sz[2] / 2.0;
        }
        const int axis = type == S::kCircleX ? 1 : 0;
        const double total = w.totals[axis];
        const double t = wrapOnce((total != 0.0 ? running[axis] * span / total : 0.0) + w.a0);
        const double th = arc.angleAt(t * arc.perimeter());
        const double sn = std::sin(th), cs = std::cos(th);
        const double A = facingAngle(r1, r2, th, type == S::kCircleZ);
        Vector3 p, rotation{0, 0, 0};
        if (type == S::kCircleX) {
            p = transformPoint(upright, {0.0, 0.5 * r2 * cs, 0.5 * r1 * sn});
            rotation[0] = A;
        } else if (type == S::kCircleY) {
            p = {0.5 * r1 * sn, older ? 0.0 : w.E(i), 0.5 * r2 * cs};
            rotation[1] = A;
        } else if (older) {
            // The base on the outline, pushed out along the point's own direction.
            const Vector3 onOutline{0.5 * r1 * sn, 0.5 * r2 * cs, 0.0};
            const double len = std::hypot(onOutline[0], onOutline[1]);
            const double lift = len > 0.0 ? sz[1] / 2.0 / len : 0.0;
            p = {onOutline[0] * (1.0 + lift), onOutline[1] * (1.0 + lift), 0.0};
            rotation[2] = A;
        } else {
            // The base on the outline: pushed out by the centre height over the local radius.
            const double k = 0.5 + (size != 0.0 ? w.E(i) / size : 0.0);
            p = {r1 * sn * k, r2 * cs * k, 0.0};
            rotation[2] = A;
        }
        placeNode(w.nodes.transform(i), p, rotation);
        if (older) {
            for (int k = 0; k < 3; ++k)
                running[k] += sz[k] / 2.0;
        } else {
            running[0] += box.maxX;
            running[1] += w.centres[i][1];
            running[2] += sz[2] / 2.0;
        }
    }
}

void distributeRectangles(PoseLayoutWork& w) {
    const int32_t type = w.settings.distributeType;
    // Older data lays out only the rectangle in the XY plane, with a whole turn forward.
    const bool older = w.olderRule && type == S::kSquareZ;
    const double r1 = w.R1, r2 = w.R2;
    const double perim = 2.0 * r1 + 2.0 * r2;
    const double fA = perim != 0.0 ? r1 / perim : 0.0;
    const double fB = perim != 0.0 ? r2 / perim : 0.0;
    const double span = older ? 1.0 : w.span;
    Vector3 running{0, 0, 0};
    for (int i = 0; i < w.count; ++i) {
        const Vector3& sz = w.sizes[i];
        if (i == 0) {
            restartRandom(int32_t(uint32_t(w.settings.distributeSeed) + 1u));
            if (older) {
                for (int k = 0; k < 3; ++k)
                    running[k] += sz[k] / 2.0;
            } else {
                running[0] += -w.boxes[0].minX;
                running[1] += w.centres[0][1];
                running[2] += sz[2] / 2.0;
            }
        } else {
            for (int k = 0; k < 3; ++k)
                running[k] += sz[k];
        }
        const double total = w.totals[0];
        const double t =
            wrapOnce((total != 0.0 ? (running[0] - sz[0] / 2.0) * span / total : 0.0) + w.a0);
        // The distance along the outline from the middle of the top side.
        const double s = t * perim;
        const double E = type != S::kSquareZ ? 0.0 : older ? sz[1] / 2.0 : w.E(i);
        // The side, then the position along it in the plane's two axes (u across, v up) and
        // the turn that faces the element out of that side.
        double u, v, turn;
        if (t < fA / 2.0) {
            u = s, v = r2 / 2.0 + E, turn = 0.0;
        } else if (t < fA / 2.0 + fB) {
            u = r1 / 2.0 + E, v = r2 / 2.0 - (s - r1 / 2.0), turn = 1.0;
        } else if (t < 1.5 * fA + fB) {
            u = r1 / 2.0 - (s - r1 / 2.0 - r2), v = -r2 / 2.0 - E, turn = 2.0;
        } else if (t < 1.5 * fA + 2.0 * fB) {
            u = -r1 / 2.0 - E, v = (s - 1.5 * r1 - r2) - r2 / 2.0, turn = 3.0;
        } else {
            u = s - perim, v = r2 / 2.0 + E, turn = 0.0;
        }
        Vector3 p, rotation{0, 0, 0};
        if (type == S::kSquareZ) {
            p = {u, v, 0.0};
            constexpr double kTurnZ[4] = {0.0, -90.0, 180.0, 90.0};
            rotation[2] = kTurnZ[int(turn)];
        } else if (type == S::kSquareY) {
            p = {u, 0.0, v};
            rotation[1] = 90.0 * turn;
        } else {
            p = {0.0, -u, v};
            rotation[0] = 90.0 * turn;
        }
        placeNode(w.nodes.transform(i), p, rotation);
    }
}
