#pragma once
// Glyph records into outlines: each contour of a record becomes one closed CompositeCurve2 of
// Linear and Bezier pieces, points scaled from font units to ems, direction as stored.
//
// Two ways of cutting a contour into pieces exist, for the two kinds of contour the readers
// make. Cubic contours (Type 1, and CFF inside an sfnt file) are on, off, off, on runs closed back
// to their start. Quadratic contours ("glyf") hold on-curve points and quadratic control points
// with the first point repeated at the end; a run of consecutive control points is split at the
// implied on-curve midpoints into 3-point Bezier pieces. The outline is finally brought to the
// cubic layout of Curve2 by InputProfile2::normalizeBezierPoints.

#include "profiles/input_profile2.h"
#include "text/font.h"

namespace tolbrent {

// How the contours of a record are read.
enum class GlyphContourKind {
    Type1Cubic,  // Type 1 contours
    Quadratic,   // TrueType "glyf" contours
    SfntCubic,   // CFF contours of an sfnt file: the quadratic rules with cubic runs kept whole
};

// Replaces `out` by the record's contours, every coordinate times `scale`, normalised.
void buildGlyphOutline(const GlyphRecord& record, double scale, GlyphContourKind kind,
                       InputProfile2& out);

}  // namespace tolbrent
