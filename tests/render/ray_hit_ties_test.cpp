// The tie rule both ray-query engines choose their nearest hit by: among the hits within the tie
// tolerance of the nearest, the lowest object, then face, then triangle wins, whatever order the
// engine met them in; hits farther than the tolerance are decided by their distances.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/ray_hit_ties.h"

namespace {

struct Case {
    const char* label;
    Vector3 origin;
    Vector3 direction;
    std::vector<RayHitCandidate> candidates;
    size_t winner;  // position in the list as written
};

}  // namespace

TEST(RayHitTies, TheLowestIndexWinsAmongTiedHitsInEveryOrder) {
    const Vector3 origin = {0, 5, 0}, down = {0, -1, 0};
    // At a distance of 5 from an origin 5 off the world's origin the tolerance is 5e-9.
    const Case cases[] = {
        {"coincident faces of two objects", origin, down, {{5.0, 7, 0, 0}, {5.0, 3, 4, 0}}, 1},
        {"within the tolerance the lower object wins though farther", origin, down,
         {{5.0, 7, 0, 0}, {5.0 + 4e-9, 3, 4, 0}}, 1},
        {"beyond the tolerance the nearer wins", origin, down,
         {{5.0, 7, 0, 0}, {5.0 + 6e-9, 3, 4, 0}}, 0},
        {"faces of one object: the lowest face", origin, down,
         {{5.0, 2, 9, 0}, {5.0, 2, 4, 1}, {5.0, 2, 6, 0}}, 1},
        {"triangles of one face: the lowest triangle", origin, down,
         {{5.0, 2, 4, 3}, {5.0, 2, 4, 1}}, 1},
        {"hits behind the tied ones do not count", origin, down,
         {{5.0, 4, 0, 0}, {5.5, 0, 0, 0}, {5.0 + 1e-9, 2, 0, 0}}, 2},
        {"the tolerance is measured from the nearest, not from each other", origin, down,
         {{5.0, 5, 0, 0}, {5.0 + 4e-9, 4, 0, 0}, {5.0 + 8e-9, 1, 0, 0}}, 1},
        // Far from the world's origin a distance near 0 is as uncertain as the coordinates.
        {"a hit just off an origin far out", {1e4, 0, 0}, {0, 0, 1},
         {{0.01, 6, 0, 0}, {0.01 + 5e-6, 2, 0, 0}}, 1},
        {"a hit just off the world's origin", {0, 0, 0}, {0, 0, 1},
         {{0.01, 6, 0, 0}, {0.01 + 5e-6, 2, 0, 0}}, 0},
        // The scale is in units of the direction.
        {"a long direction shrinks the distances", origin, {0, -1000, 0},
         {{0.005, 7, 0, 0}, {0.005 + 4e-12, 3, 0, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<size_t> order(c.candidates.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        do {
            std::vector<RayHitCandidate> listed;
            for (size_t i : order)
                listed.push_back(c.candidates[i]);
            const size_t chosen =
                chooseTiedHit(c.origin, c.direction, listed.data(), listed.size());
            ASSERT_LT(chosen, listed.size());
            EXPECT_EQ(order[chosen], c.winner);
        } while (std::next_permutation(order.begin(), order.end()));
    }
}
