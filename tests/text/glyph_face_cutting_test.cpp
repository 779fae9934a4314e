// Glyph outlines of installed fonts as extruded faces: flattened finely at a 72-unit size, welded
// and cut into convex pieces the way the caps are built, every piece convex and all of them
// tiling the face; and the overlap resolution of the face builder leaves well-formed glyphs as
// they were.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "geometry/poly_shape2.h"
#include "tests/support/glyph_faces.h"
#include "tests/support/poly_shape_checks.h"
#include "tests/support/poly_shape_samples.h"

namespace {

double perimeter(const PolyShape2& shape) {
    double length = 0;
    for (const auto& loop : polycheck::loopsOf(shape)) {
        for (size_t i = 0; i < loop.size(); ++i) {
            const Vector2& a = shape.getPoint(loop[i]);
            const Vector2& b = shape.getPoint(loop[(i + 1) % loop.size()]);
            length += std::hypot(b[0] - a[0], b[1] - a[1]);
        }
    }
    return length;
}

}  // namespace

class GlyphFaceCutting : public ::testing::TestWithParam<int> {};

TEST_P(GlyphFaceCutting, PrintableCharacters) {
    const glyphfaces::FontFile& file = glyphfaces::kFonts[GetParam()];
    const auto font = glyphfaces::printableFont(file, "Test");
    if (!font) GTEST_SKIP() << file.path << " is not installed";
    ASSERT_FALSE(font->parseFailed) << font->getErrorMessage();
    for (int code = 33; code < 127; ++code) {
        SCOPED_TRACE(std::string("character ") + char(code));
        PolyShape2 face = glyphfaces::glyphFace(*font->getGlyphOutline(code));
        face.weldPoints(0.001);
        ASSERT_TRUE(polycheck::wellFormed(face));
        PolyShape2 caps = face;
        const double area = caps.getArea();
        EXPECT_GT(area, 0.0);
        polysamples::Cutting cut = polysamples::cutLikeCaps(caps, 4096);
        EXPECT_TRUE(polycheck::tiles(caps, area, cut, 4096));

        PolyShape2 resolved = face;
        resolved.resolveOverlaps();
        EXPECT_TRUE(polycheck::wellFormed(resolved));
        EXPECT_TRUE(polycheck::noCrossingEdges(resolved));
        EXPECT_NEAR(resolved.getArea(), area, 0.002 * perimeter(face));
        const double resolvedArea = resolved.getArea();
        cut = polysamples::cutLikeCaps(resolved, 4096);
        EXPECT_TRUE(polycheck::tiles(resolved, resolvedArea, cut, 4096));
    }
}

INSTANTIATE_TEST_SUITE_P(InstalledFonts, GlyphFaceCutting,
                         ::testing::Range(0, int(std::size(glyphfaces::kFonts))));
