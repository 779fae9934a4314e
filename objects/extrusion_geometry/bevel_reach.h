#pragma once
// How far an object's bevels may reach before its walls collide, point by point. Every face loop
// is offset on its own, so where two loops lie closer than twice the bevel's reach (two strokes
// of a glyph, a stroke and a hole), where a loop narrows or turns tighter than the reach (the
// point of a star, a thin serif, the channel between two arrowheads) its walls would pass through
// each other or fold in a way the fold repair cannot always turn into a fan. There, and only
// there, the bevel is narrowed: every loop point keeps a share of its sideways offset, its wall
// points moving the share of the way from the loop to their full offset (a share of 1 keeps the
// chosen bevel, 0 leaves a straight wall), so that the bevel's width follows the room the
// outline gives.
//
// The shares are found by trial on the rings at both extremes of the profile (the farthest out
// and the farthest in): the ends that move the contact most (their share weighed by their
// nearness to it; both, while the other end moves it nearly as far) of every ring edge
// that crosses or comes within kRingClearance of another (of any loop, or of its own ring away
// from its neighbouring edges), the points of every quad of the band between a loop and its ring that turns over or twists (in a notch
// tighter than the reach both rings can be simple while the band between them turns over; the
// fast mitre cuts every step and slope of the profile from that band), of every ring edge that
// runs against its loop edge or shrinks within the clearance, and every point of a ring that turns the
// other way round than its loop or leaves the rings it lay inside, are narrowed, their
// neighbours along the loop following within a slope of one unit of width per unit of length,
// until every ring keeps clear; then the narrowed points are widened again, by halving, as far
// as they stay clear. A contact that no point's offset moves any more lies in the loops
// themselves (two contours of a glyph a hair apart) and is left as the face has it. Where
// nothing collides every share is 1 and the bevel is built as it
// stands. The shares are a function of the loops and the offset alone (no thread, time or
// order of calls changes them).

#include <vector>

#include "core/arrays.h"
#include "objects/extrusion_geometry/bevel_rings.h"

// A flat step of a profile: two of its sideways offsets at one depth. The wall between their
// rings lies in one plane, so its band must not turn over anywhere: rings that each keep clear of
// the others can still pass back over each other on a step (a tiny contour whose offsets the fold
// repair pulls onto different spots at the two widths).
struct BevelStep {
    double from = 0.0;
    double to = 0.0;
    bool operator==(const BevelStep&) const = default;
};

// One face loop and the extreme offsets its side's profile gives it (outward >= 0 >= inward),
// with the profile's flat steps (none when null).
struct ReachLoop {
    const Vector2Array* points = nullptr;  // open: no closing copy of the first point
    double outward = 0.0;
    double inward = 0.0;
    const std::vector<BevelStep>* steps = nullptr;
};

// Offset rings closer than this (in object units) count as colliding.
constexpr double kRingClearance = 1e-3;

// How much of the chosen bevel a set of loops keeps.
struct BevelKept {
    // The smallest share of any point of a loop with a bevel; 1 when nothing was narrowed.
    double narrowest = 1.0;
    // The share kept along the loops with a bevel, each point weighed by the length of the
    // loop around it; 1 when nothing was narrowed.
    double kept = 1.0;
    // The loops with a point narrowed.
    int narrowedLoops = 0;

    bool narrowed() const { return narrowedLoops > 0; }
};

// The share of the bevel every point of every loop keeps.
struct BevelShares {
    // Per loop (in the order given), one share in [0, 1] per point.
    std::vector<DoubleArray> loops;
    BevelKept kept;
};

// Fills out with the shares of the loops' points under the offset (see the top). Loops without a
// point, and with outward and inward both 0, keep every share at 1.
void findBevelShares(const std::vector<ReachLoop>& loops, const ContourOffsetter& offset,
                     BevelShares& out);

// A loop point moved the share of the way from p to its full offset q.
inline Vector2 narrowedPoint(const Vector2& p, const Vector2& q, double share) {
    if (share >= 1.0) return q;
    return {p[0] + share * (q[0] - p[0]), p[1] + share * (q[1] - p[1])};
}
