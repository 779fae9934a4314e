#pragma once
// The face loops that side walls and lathe end caps are built around: listed with their nesting
// counts and oriented by them (outer loops counter-clockwise, holes clockwise, so the right-hand
// side of every loop faces away from the material), optionally cut at the tile grid, and each
// made ready for its rings.

#include "geometry/poly_shape2.h"
#include "objects/extrusion_geometry/bevel_rings.h"

struct FaceLoopList {
    IntArray loops;          // each loop's first record
    IntArray nestingCounts;  // the number of loops around it
};

// Lists and orients the face's loops; with meshingOn inserts the points where the loops cross the
// grid lines x = i tileResolutionX and y = j tileResolutionY (loops and records kept).
void listFaceLoops(PolyShape2& face, const ObjectX::GeometrySettings& settings,
                   FaceLoopList& out);

// Fills the loop's points (at most PolyShape2::kMaxLoopPoints; with faceClosed the first point
// repeated at the end), u by arc length (reversed for open loops and odd nesting counts, (1, 0)
// for two points) and the 3D normals and tangents of the 2D vertex normals ((0, 1, 0) and
// (1, 0, 0) where the normal vanishes). With closeSeamU the closing point's u becomes 0 on a
// hole-pass loop and 1 otherwise. False when the loop yields no point.
bool prepareFaceLoop(PolyShape2& face, int firstRecord, int nesting, bool holePass,
                     bool closeSeamU, const ObjectX::GeometrySettings& settings,
                     PreparedLoop& out);
