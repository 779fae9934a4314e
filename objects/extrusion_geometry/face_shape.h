#pragma once
// The face shape of an extruded object: its flattened face outline turned into a polygon set whose
// loops are cleaned, oriented by nesting (outlines counter-clockwise, holes clockwise), offset
// slightly outward with hard breaks at sharp corners and, where the style asks, blunted at spikes.
// The caps and the side walls are built from it.

#include "geometry/poly_shape2.h"
#include "geometry/shape2d_db.h"

// How the contours of the outline fill the face.
enum class FaceFillRule {
    // By nesting: a loop inside an odd number of others is a hole, whichever way it runs (drawn
    // and imported outlines).
    kNesting,
    // By winding: whatever the contours wind around, in the directions they run, is filled, so
    // overlapping contours merge and a contour inside another running the same way adds to it
    // (the fill of glyph outlines). Where the contours neither cross nor run against their
    // nesting the two rules agree and the loops are only oriented.
    kNonZero,
};

// What the face builder reads of the object's face settings and style.
struct FaceShapeOptions {
    double hardShadingAngle = 40.0;  // degrees
    double spikeAngle = 0.0;         // degrees; 0 leaves spikes alone
    double pullBackDistance = 0.1;
    double frontFaceOffset = 0.0;
    int foldRepairMode = 2;
    FaceFillRule fillRule = FaceFillRule::kNesting;
    // The noodle kind keeps every contour with a point and neither offsets nor blunts them.
    bool noodle = false;
};

// The offset every face gets at least, so that the caps slightly overlap the side walls' edges.
constexpr double kMinimumFaceOffset = 0.03;

// Fills target with the contours of the outline: each contour of more than 2 points (of at least
// one for a noodle) with as many normals as points, started at its lowest point (the leftmost of
// the lowest, the first of equals) or at startIndex when that is 0 or more (taken modulo the
// count), whose chosen start goes to *outStart when given. Prints "missing normals on profile.\n"
// for a contour whose normal count differs and leaves it out. Then fills by the options' rule,
// orients, offsets by
// frontFaceOffset (at least kMinimumFaceOffset in size) and blunts spikes as the options say.
// Returns 0.
int buildFaceMesh(const FaceShapeOptions& options, const Geo2Interface& outline,
                  PolyShape2& target, int startIndex = -1, int* outStart = nullptr);

// Replaces the shape's loops by their copies offset by distance (positive to the right of each
// loop's direction), dropping points within 0.01 of the point kept before and loops left with
// fewer than 3 points, resolves the overlaps the offset made, and doubles every corner turning by
// more than hardShadingAngle degrees (every corner that turns at all when it is negative) where
// both edges are at least 0.0001 long, so the side walls get a hard edge there. Returns 0.
int offsetFaceOutline(PolyShape2& shape, double distance, double hardShadingAngle,
                      int foldRepairMode);
