#pragma once
// What every font read must leave, whatever the bytes: a failed read with its error and empty
// outlines, or records of non-empty contours that build into closed outlines of finite points.
// A broken promise aborts, which the fuzzer reports with the input.

#include <cmath>
#include <cstdlib>

#include "text/font.h"

inline void checkFontRead(tolbrent::Font& font) {
    for (const tolbrent::GlyphRecord& record : font.glyphs) {
        for (const tolbrent::GlyphContour& contour : record.contours) {
            if (contour.count() == 0) std::abort();
        }
    }
    const int built = font.buildOutlines();
    if (font.parseFailed) {
        if (built != -1 || !font.getErrorMessage()) std::abort();
        for (const InputProfile2& outline : font.outlines) {
            if (outline.getCompositeCount() != 0) std::abort();
        }
        return;
    }
    if (built != 0 || font.glyphs.count() != 0) std::abort();
    for (const InputProfile2& outline : font.outlines) {
        for (const CompositeCurve2& composite : outline.composites()) {
            if (!composite.isClosed() || composite.getCurveCount() == 0) std::abort();
            for (const Curve2& curve : composite.curves()) {
                if (curve.getPointCount() == 0) std::abort();
                for (const Curve2Point& p : curve.points()) {
                    if (!std::isfinite(p.x) || !std::isfinite(p.y)) std::abort();
                }
            }
        }
    }
}
