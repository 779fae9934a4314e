// Glyph outlines of installed fonts as extruded faces: flattened finely at a 72-unit size, welded
// and cut into convex pieces the way the caps are built, every piece convex and all of them
// tiling the face; and the overlap resolution of the face builder leaves well-formed glyphs as
// they were.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "geometry/poly_shape2.h"
#include "geometry/shape2d_db.h"
#include "tests/support/poly_shape_checks.h"
#include "tests/support/poly_shape_samples.h"
#include "text/font.h"

namespace {

struct FontFile {
    const char* path;
    int kind;
};

constexpr FontFile kFonts[] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", tolbrent::kFontFileTrueType},
    {"/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
     tolbrent::kFontFileTrueType},
    {"/usr/share/fonts/opentype/urw-base35/NimbusRoman-Regular.otf", tolbrent::kFontFileOpenType},
    {"/usr/share/fonts/type1/urw-base35/URWGothic-Book.t1", tolbrent::kFontFileType1},
};

// The closed contours of the glyph at 72 units to the em, flattened within 0.1, as a face.
PolyShape2 glyphFace(const InputProfile2& glyph) {
    InputProfile2 outline = glyph;
    outline.scale(72.0, 72.0);
    Shape2DB flat;
    outline.flattenWithTolerance(false, false, 0.1, 30.0, flat);
    PolyShape2 face;
    for (int i = 0; i < flat.getContourCount(); ++i) {
        int kind = 0, tag = 0;
        IntArray points, normals, thirds;
        flat.getContour(i, kind, tag, points, normals, thirds);
        if (kind != 0 || points.count() < 3) continue;
        Vector2Array loop;
        for (int p : points)
            loop.append(*flat.getPoint(p));
        face.addContour(loop);
    }
    face.orientLoops();
    return face;
}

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

TEST(GlyphFaceCutting, PrintableCharactersOfInstalledFonts) {
    int fontsRead = 0;
    std::string missing;
    for (const FontFile& file : kFonts) {
        if (!std::filesystem::exists(file.path)) {
            missing += std::string(" ") + file.path;
            continue;
        }
        SCOPED_TRACE(file.path);
        tolbrent::CharCodeArray codes;
        for (int code = 33; code < 127; ++code)
            codes.append(code);
        tolbrent::Font font(false, file.kind, "Test", file.path,
                            file.kind == tolbrent::kFontFileType1 ? nullptr : &codes);
        ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
        ++fontsRead;
        for (int code = 33; code < 127; ++code) {
            SCOPED_TRACE(std::string("character ") + char(code));
            PolyShape2 face = glyphFace(*font.getGlyphOutline(code));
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
    if (fontsRead == 0) GTEST_SKIP() << "none of the test fonts is installed:" << missing;
    if (!missing.empty()) std::printf("not installed, left out:%s\n", missing.c_str());
}
