#pragma once
// Ties between hits: where surfaces coincide (a box standing on a floor, two planes laid over
// each other, a cylinder's cap on a cube's face) a ray meets several faces at one distance. The
// engines walk their indices in orders of their own (the kd-trees in the order of their cells,
// Embree in one that depends on the processor's vector width and its build), so the nearest-hit
// queries (render/scene_ray_query.h) do not take the first face found at the nearest distance:
// each engine gathers the hits near its nearest one and lets chooseTiedHit pick among them, so
// that both engines, and every machine, give one answer.
//
// The rule: the nearest distance is the least of the candidates' distances (in double precision,
// each on its own face); the hits within the tie tolerance of it are tied, and of those the one
// of the lowest object index wins, then of the lowest face, then of the lowest triangle (an
// engine that meets a face's triangles one by one tells them apart by that).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/vectors.h"

// Distances whose difference lies below this share of the distance scale (rayDistanceScale) are
// one distance. The engines take their distances in double precision from the same float
// vertices, so a face's distance comes out alike in both to some 1e-15 of the scale, even at a
// slant of a few thousandths; surfaces that float rounding really set apart lie at least a float's
// step (1.2e-7 of the coordinates) apart. A hair between the two separates coincident surfaces
// from distinct ones alike in both engines.
constexpr double kRayTieRelative = 1e-9;

// The distance scale of a hit, in units of the ray's direction: the greater of the distance and
// the size of the coordinates the hit's distance is taken from (the origin's and the hit point's,
// measured by the largest component, over the direction's largest component). Rounding in the
// face tests grows with the coordinates, not with the distance: a hit just off the origin of a ray
// that starts far out is as uncertain as the origin's coordinates, and a hit near the world's
// origin by a ray that starts there has no larger scale than its distance.
inline double rayDistanceScale(const Vector3& origin, const Vector3& direction, double distance) {
    auto largest = [](double x, double y, double z) {
        return std::max(std::max(std::fabs(x), std::fabs(y)), std::fabs(z));
    };
    const double coordinates =
        std::max(largest(origin[0], origin[1], origin[2]),
                 largest(origin[0] + distance * direction[0], origin[1] + distance * direction[1],
                         origin[2] + distance * direction[2]));
    return std::max(std::fabs(distance),
                    coordinates / largest(direction[0], direction[1], direction[2]));
}

// The tie tolerance at a distance: kRayTieRelative of its scale.
inline double rayTieTolerance(const Vector3& origin, const Vector3& direction, double distance) {
    return kRayTieRelative * rayDistanceScale(origin, direction, distance);
}

// One hit an engine gathered near its nearest.
struct RayHitCandidate {
    double distance = 0;
    uint32_t object = 0;
    uint32_t face = 0;
    // The triangle of the face (an engine's own numbering), 0 when the engine tests whole faces.
    uint32_t triangle = 0;
};

// The winner among count (at least 1) candidates by the rule above: its position in the list.
// The list's order does not matter; the same triangle listed twice counts once.
size_t chooseTiedHit(const Vector3& origin, const Vector3& direction,
                     const RayHitCandidate* candidates, size_t count);
