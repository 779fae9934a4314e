#pragma once
// How far an object's bevels may reach before its walls collide. Every face loop is offset on its
// own, so where two loops lie closer than twice the bevel's reach (two strokes of a glyph, a
// stroke and a hole) their walls would pass through each other, and where a loop narrows or
// turns tighter than the reach its offset folds in a way the fold repair cannot always turn into
// a fan. Such a bevel is limited for the whole object, as a clamp on overlap does: its sideways
// offsets are scaled by one factor, the largest (to about 1/256) for which the rings at both
// extremes of the profile (the farthest out and the farthest in) are simple and keep clear of
// one another, and for which the wall between each loop and its ring does not fold over itself
// (in a notch tighter than the reach both rings can be simple while the band between them turns
// over; the fast mitre cuts every step and slope of the profile from that band), nor runs the
// other way round than its loop (a hole closed up past a point). Where nothing collides the
// factor is 1 and the bevel is built as it stands.

#include <vector>

#include "core/arrays.h"
#include "objects/extrusion_geometry/bevel_rings.h"

// One face loop and the extreme offsets its side's profile gives it (outward >= 0 >= inward).
struct ReachLoop {
    const Vector2Array* points = nullptr;  // open: no closing copy of the first point
    double outward = 0.0;
    double inward = 0.0;
};

// Offset rings closer than this (in object units) count as colliding.
constexpr double kRingClearance = 1e-3;

// The factor in [0, 1] the loops' offsets are scaled by so that no two rings at either extreme
// cross or come within kRingClearance of each other (nor a ring of itself away from its
// neighbouring edges), no quad of the band between a loop and its ring turns over, no ring
// encloses area turning the other way round than its loop, and no ring
// edge runs against the loop edge it was offset from (an inset
// past half a stroke's width turns the stroke inside out without any crossing) or shrinks under
// 1e-4 without collapsing onto a point. 1 when nothing
// collides; 0 when even the smallest reach collides (loops that touch).
double bevelReachFactor(const std::vector<ReachLoop>& loops, const ContourOffsetter& offset);
