#include "render/ray_hit_ties.h"

#include <algorithm>

namespace {

bool precedes(const RayHitCandidate& a, const RayHitCandidate& b) {
    if (a.object != b.object) return a.object < b.object;
    if (a.face != b.face) return a.face < b.face;
    return a.triangle < b.triangle;
}

}  // namespace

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
