#include "render/ray_hit_ties.h"

#include <algorithm>
#include <cmath>

namespace {

double largestComponent(const Vector3& v) {
    return std::max({std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2])});
}

bool precedes(const RayHitCandidate& a, const RayHitCandidate& b) {
    if (a.object != b.object) return a.object < b.object;
    if (a.face != b.face) return a.face < b.face;
    return a.triangle < b.triangle;
}

}  // namespace

double rayDistanceScale(const Vector3& origin, const Vector3& direction, double distance) {
    const Vector3 point = {origin[0] + distance * direction[0], origin[1] + distance * direction[1],
                           origin[2] + distance * direction[2]};
    const double coordinates = std::max(largestComponent(origin), largestComponent(point));
    return std::max(std::fabs(distance), coordinates / largestComponent(direction));
}

size_t chooseTiedHit(const Vector3& origin, const Vector3& direction,
                     const RayHitCandidate* candidates, size_t count) {
    double nearest = candidates[0].distance;
    for (size_t i = 1; i < count; ++i)
        nearest = std::min(nearest, candidates[i].distance);
    const double tied = nearest + rayTieTolerance(origin, direction, nearest);
    size_t winner = count;
    for (size_t i = 0; i < count; ++i) {
        if (!(candidates[i].distance <= tied)) continue;
        if (winner == count || precedes(candidates[i], candidates[winner])) winner = i;
    }
    return winner;
}
