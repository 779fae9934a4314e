#pragma once
// Flattening of one chain into a contour of a Geo2Interface.
//
// Cubic segments are cut into chords, either until every chord lies within the chord tolerance
// of its curve or into a fixed number of equal parameter steps; straight segments stay whole.
// Every point carries a unit normal, (-dy, dx) of the direction of travel (to its left), and a
// third-array entry (u, 0) with u its arc-length fraction along the contour.
//
// Points inside a segment take the curve's own normal. Where two segments meet (an anchor, a
// join between curves, a polyline corner) the turn between the arriving and the leaving
// direction decides: below the angle limit the join is smooth, one point with one normal; at or
// above it the join is a corner, emitted as two points at the same place, the first with the
// arriving side's normal and the second with the leaving side's, so that shading breaks there.
// A closed chain whose start is a corner therefore begins and ends with its start point.

#include "geometry/shape2d_db.h"
#include "profiles/curve_chain.h"

struct FlattenOptions {
    bool fixedSegments = false;
    double chordTolerance = 1.5;  // tolerance mode
    int segmentCount = 20;        // fixed-segment mode: steps per cubic segment
    double angleLimit = 30.0;     // degrees
    // Fixed-segment mode: a smooth join takes the mean of its two normals (else the arriving
    // side's). Tolerance mode always takes the mean.
    bool smoothJoin = true;

    // Tolerance mode.
    static FlattenOptions byTolerance(double chordTolerance, double angleLimit) {
        FlattenOptions o;
        o.chordTolerance = chordTolerance;
        o.angleLimit = angleLimit;
        return o;
    }
    // Fixed-segment mode.
    static FlattenOptions bySegmentCount(int segmentCount, double angleLimit, bool smoothJoin) {
        FlattenOptions o;
        o.fixedSegments = true;
        o.segmentCount = segmentCount;
        o.angleLimit = angleLimit;
        o.smoothJoin = smoothJoin;
        return o;
    }
};

// Appends the chain as one contour (kind 0 closed, 2 open) with the tag. 0 when a contour was
// added, 1 when the chain gave no contour (no length), -1 when a coordinate is not usable
// (cubic::isUsableCoordinate: not finite, or too large to measure; nothing added). A chain that would give more than maxPoints points is flattened again more
// coarsely (tolerance doubled, step count halved) until it fits or cannot be made coarser.
int flattenChain(const CurveChain& chain, const FlattenOptions& options, int tag,
                 Geo2Interface& target, int maxPoints = Geo2Interface::kMaxContourIndices);
