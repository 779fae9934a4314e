#pragma once
// What the font readers make of a glyph: its contours in font units, as the file stores them.

#include <cstdint>

#include "core/a_string.h"
#include "core/ptr_array.h"
#include "profiles/outline_storage.h"

namespace tolbrent {

// Contours are many small arrays made by the thousand: their points come from OutlineStorage, in
// slabs while a reader holds a batch open.
struct GlyphPoint : OutlineArrays {
    GlyphPoint() = default;
    GlyphPoint(int32_t px, int32_t py, uint8_t on) : x(px), y(py), onCurve(on) {}

    int32_t x = 0;
    int32_t y = 0;
    uint8_t onCurve = 0;

    bool operator==(const GlyphPoint& other) const = default;
};

// One closed contour. TrueType contours hold on-curve points and quadratic control points and
// repeat their first point at the end; Type 1 and CFF contours are cubic segments (on, off, off,
// on ...), a straight line being a cubic whose controls lie on its ends, closed back to the start.
using GlyphContour = PtrArray<GlyphPoint>;
using GlyphContourArray = PtrArray<GlyphContour>;

// What a reader produces for one glyph.
struct GlyphRecord {
    int32_t charCode = 0;       // the code whose slot receives the glyph
    AString glyphName;          // PostScript name without "/" (Type 1 only)
    GlyphContourArray contours;  // in file order
    double advanceWidth = 0;    // font units, with the fraction a charstring gives
};

// How the contours of a record are read.
enum class GlyphContourKind {
    Type1Cubic,  // Type 1 contours
    Quadratic,   // TrueType "glyf" contours
    SfntCubic,   // CFF contours of an sfnt file: the quadratic rules with cubic runs kept whole
};

}  // namespace tolbrent
