#pragma once
// Offsetting one closed loop of 2D points sideways, with mitred corners, and pulling back the
// points that fold over the loop when the offset needs more room than the outline gives (a notch
// filling up, a small hole closing).
//
// A positive distance moves the loop to the right-hand side of its direction of travel: outward
// for the counter-clockwise outer loops of an oriented face, into the hole for its clockwise holes.
// The output always has as many points as the input, in the same order, so that rings built from
// different offsets of one loop match point for point; folded runs collapse onto one point (onto
// two, the corners at either end of the floor the offset leaves, at the bottom of a notch that
// stays open), which the ring strips turn into fans.
//
// Fold repair modes: 1 collapses every folded run onto the farthest position that does not fold
// (searched from the point before the run, and from the point after it for that far corner);
// 2 does so only when the run ends near the edge that stops it (within 5 points around the loop)
// and otherwise leaves the run as it is (the bevel's reach limit sees the fold); any other mode
// repairs nothing. Points that fold are never moved for distances that are not positive.
//
// Bad input stays harmless: a point with a coordinate that is not finite is replaced by the
// nearest finite point before it (after it for the first ones; the origin when there is none), a
// distance that is not finite counts as 0, and a loop without an edge of any length (one point, or
// all points at one place) is copied unchanged. The output is always finite.

#include "core/arrays.h"

namespace contouroffset {

// The corner rule of the offset: the side-wall contour treats the corners that turn right by more
// than 30 degrees as sharp; the face contour does too for distances of 0 or more, but for negative
// distances the corners that turn left by more than 30 degrees.
enum class CornerRule { kContour, kFace };

// Edges whose squared length is at most this count as zero-length when a point's edges are found
// (the bound under which an edge line has no normal of its own).
constexpr double kZeroEdgeSquared = 1e-5;
// A point is folded when it is closer than kFoldFactor * distance to an edge of the input loop.
constexpr double kFoldFactor = 0.999;

void offsetLoop(const Vector2Array& loop, double distance, Vector2Array& out, int foldRepairMode,
                CornerRule rule);

}  // namespace contouroffset

// The loop offset for the side walls and bevel rings.
void offsetContour(const Vector2Array& loop, double distance, Vector2Array& out,
                   int foldRepairMode);
// The loop offset of the face builder.
void offsetFaceContour(const Vector2Array& loop, double distance, Vector2Array& out,
                       int foldRepairMode);
