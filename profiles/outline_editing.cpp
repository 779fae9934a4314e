#include "profiles/outline_editing.h"

#include <cmath>
#include <numbers>
#include <unordered_set>

namespace {

// A pen point nearer its origin than this has no direction worth snapping.
constexpr double kSnapMinimumDistance = 0.01;
// Half the step between the snap directions.
constexpr double kSnapHalfStep = std::numbers::pi / 8.0;
constexpr int kSnapDirections = 9;

}  // namespace

void moveOutlinePoints(const Curve2PointPtrArray& points, double dx, double dy) {
    std::unordered_set<const Curve2Point*> moved;
    for (Curve2Point* p : points) {
        if (!p || !moved.insert(p).second) continue;
        p->x += dx;
        p->y += dy;
    }
}

Vector2 snapToEighthTurns(const Vector2& origin, const Vector2& point, bool* snapped) {
    if (snapped) *snapped = false;
    const double dx = point[0] - origin[0], dy = point[1] - origin[1];
    const double length = std::hypot(dx, dy);
    if (!(length > kSnapMinimumDistance)) return point;
    const double limit = std::cos(kSnapHalfStep);
    // The directions from straight up, turning counter-clockwise by 45 degrees (the ninth is
    // the first again).
    for (int i = 0; i < kSnapDirections; ++i) {
        const double angle = i * 2.0 * kSnapHalfStep;
        const double rx = -std::sin(angle), ry = std::cos(angle);
        if ((rx * dx + ry * dy) / length > limit) {
            if (snapped) *snapped = true;
            return {origin[0] + rx * length, origin[1] + ry * length};
        }
    }
    return point;
}
