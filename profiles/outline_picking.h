#pragma once
// Hit tests of a pick rectangle against a flattened outline: the walk over the contour segments
// that picking, splitting at a pick and the containment test share.
//
// The flattened tests resolve one outline unit: the rectangle's corners and every flattened point
// are truncated to integers (toward zero) and tested with the integer rectangle, edges included.
// Each contour is walked from its closing segment (last point to first) on, then point to point.

#include <cstdint>

#include "core/arrays.h"
#include "core/vectors.h"
#include "geometry/shape2d_db.h"

class InputProfile2;

// Visits every segment of every contour in order, with the contour's tag and whether the segment
// is the closing one of an open contour (which is not drawn); stops when the visitor returns true.
template <typename Visit>
void forEachContourSegment(const Shape2DB& geometry, Visit&& visit) {
    for (int i = 0; i < geometry.getContourCount(); ++i) {
        const Shape2DB::Contour* contour = geometry.contour(i);
        if (!contour) continue;
        const IntArray& pts = contour->points;
        const int n = pts.count();
        if (n < 2) continue;
        const bool open = contour->kind == kContourOpen;
        const Vector2* previous = geometry.getPoint(pts[n - 1]);
        for (int k = 0; k < n; ++k) {
            const Vector2* p = geometry.getPoint(pts[k]);
            if (previous && p && visit(contour->tag, *previous, *p, open && k == 0)) return;
            previous = p;
        }
    }
}

// A coordinate truncated toward zero to the integer grid of the flattened tests (clamped to the
// 32-bit range; 0 for a value that is not a number).
int32_t toPickGrid(double v);

// Whether the segment a-b meets the rectangle on the integer grid.
bool segmentMeetsPickRect(const Vector2& rectMin, const Vector2& rectMax, const Vector2& a,
                          const Vector2& b);

// The index of the first of the composites (0 to compositeCount - 1) whose drawn contour meets the
// rectangle; -1 when none does. The chord closing an open contour is not drawn, so it never counts.
int findDrawnCompositeInRect(const Shape2DB& geometry, int compositeCount, const Vector2& rectMin,
                             const Vector2& rectMax);

struct OutlineRectHits {
    IntArray indices;        // composite indices, in contour order
    double fraction = -1.0;  // along the first one found (see Profile::findCompositesInRect)
};

// The composites whose contours meet the rectangle (Profile::findCompositesInRect).
OutlineRectHits findOutlineHits(const Shape2DB& geometry, InputProfile2& outline,
                                bool allowParametric, const Vector2& rectMin,
                                const Vector2& rectMax, bool single);
