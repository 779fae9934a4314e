// Extruded glyphs and contour offsets digested bit for bit, so that a rewrite of the extrusion's
// working storage (or of anything under it: the arrangement, the offsets, the caps) must give
// exactly the same meshes. The glyphs are every other printable character of the first test font
// through the face shape (nonzero rule), the caps and the side walls of four standard styles; the
// offsets are a seeded sweep of loops (sharp and doubled corners, near points, both directions)
// by distances small and large, with every fold repair mode and both corner rules.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "objects/extrusion_geometry/contour_offset.h"
#include "tests/objects/glyph_solids.h"
#include "tests/support/bit_digest.h"
#include "tests/support/glyph_faces.h"

namespace extruded_glyph_bits_test {

void addShape(BitDigest& d, const PolyShape2& shape) {
    d.add(shape.getPointCount());
    for (int i = 0; i < shape.getPointCount(); ++i) {
        d.add(shape.getPoint(i)[0]);
        d.add(shape.getPoint(i)[1]);
    }
    d.add(shape.getRecordCount());
    for (int i = 0; i < shape.getRecordCount(); ++i) {
        d.add(shape.getRecord(i).point);
        d.add(shape.getRecord(i).next);
    }
}

void addMesh(BitDigest& d, const PackedObjDB& mesh) {
    d.add(mesh.vertices.count());
    for (const PackedVertex& v : mesh.vertices)
        d.add(&v, sizeof v);
    d.add(mesh.corners.count());
    for (int c : mesh.corners)
        d.add(c);
    d.add(mesh.elements.count());
    for (const PackedElement& e : mesh.elements) {
        d.add(int(e.kind));
        d.add(int(e.count));
        d.add(int(e.first));
        d.add(int(e.part));
        d.add(int(e.part2));
        d.add(e.extra);
        d.add(int(e.flagA) << 8 | int(e.flagB));
    }
}

// A star-shaped loop about a centre, either way round, with now and then a point doubled or
// nearly doubled and a sharp spike.
Vector2Array randomLoop(BitSweepRandom& rnd) {
    const int n = 3 + rnd.below(40);
    const double radius = rnd.range(0.5, 20);
    Vector2Array loop;
    for (int i = 0; i < n; ++i) {
        const double angle = 6.283185307179586 * (i + rnd.range(0.0, 0.9)) / n;
        double r = radius * rnd.range(0.2, 1.0);
        if (rnd.chance(0.05)) r *= 3;  // a spike
        const Vector2 p{r * std::cos(angle), r * std::sin(angle)};
        loop.append(p);
        if (rnd.chance(0.05)) loop.append(p);
        if (rnd.chance(0.05)) loop.append({p[0] + 0.004, p[1] - 0.003});
    }
    if (rnd.chance(0.5)) {
        Vector2Array reversed;
        for (int i = loop.count() - 1; i >= 0; --i)
            reversed.append(loop[i]);
        loop = reversed;
    }
    return loop;
}

}  // namespace extruded_glyph_bits_test

using namespace extruded_glyph_bits_test;

// The digests were taken of the extrusion as it stood before its offsets and arrangements kept
// their arrays between calls.
TEST(ExtrudedGlyphBits, GlyphSolidsGiveTheRecordedBits) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the digests were recorded on x86-64 (SSE, no fused multiply-add)";
#endif
    const glyphfaces::FontFile& file = glyphfaces::kFonts[0];
    if (!std::filesystem::exists(file.path)) GTEST_SKIP() << file.path << " is not installed";
    const std::unique_ptr<tolbrent::Font> font = glyphfaces::printableFont(file, "Bits");
    ASSERT_TRUE(font && !font->parseFailed);
    const std::vector<glyphsolids::Style> styles = glyphsolids::standardStyles();
    struct Case {
        const char* style;
        uint64_t digest;
    };
    const Case cases[] = {
        {"flat", 0xe397c631d5850dddull},
        {"default", 0x16b2329091d6d45full},
        {"chamfer complex", 0xd660d83ab42ae6aaull},
        {"rounded", 0x26936659e1c7ef7aull},
    };
    FaceShapeOptions options;
    options.fillRule = FaceFillRule::kNonZero;
    for (const Case& c : cases) {
        const glyphsolids::Style* style = nullptr;
        for (const glyphsolids::Style& s : styles)
            if (s.name == c.style) style = &s;
        ASSERT_NE(style, nullptr) << c.style;
        ObjectX::GeometrySettings settings = sidewalls::renderSettings(glyphsolids::kDepth);
        settings.mitreMethod = style->mitre;
        BitDigest all;
        for (int code = 33; code < 127; code += 2) {
            InputProfile2 outline = *font->getGlyphOutline(code);
            outline.scale(72.0, 72.0);
            ProfileGeometry flat;
            outline.flattenWithTolerance(false, false, glyphsolids::kQualities[0], 40.0, flat);
            PolyShape2Array faces;
            faces.append(PolyShape2());
            buildFaceMesh(options, flat, faces[0]);
            PackedObjDB mesh;
            buildCapMesh(glyphsolids::capSettings(), CapObjectInfo(), faces, mesh);
            buildExtrusionSides(settings, sidewalls::inputsOf(&style->profile), faces, mesh);
            addShape(all, faces[0]);
            addMesh(all, mesh);
        }
        EXPECT_EQ(all.value(), c.digest) << c.style << ": 0x" << std::hex << all.value();
    }
}

TEST(ContourOffsetBits, SeededLoopsGiveTheRecordedBits) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the digests were recorded on x86-64 (SSE, no fused multiply-add)";
#endif
    BitSweepRandom rnd(0x0FF5E7u);
    BitDigest all;
    for (int i = 0; i < 300; ++i) {
        const Vector2Array loop = randomLoop(rnd);
        // Inward and outward, from a hair to more than the loop's size.
        const double distance = (rnd.chance(0.5) ? -1 : 1) * std::exp(rnd.range(-6, 3.5));
        const int mode = rnd.below(3);
        Vector2Array out;
        if (rnd.chance(0.5)) {
            offsetContour(loop, distance, out, mode);
        } else {
            offsetFaceContour(loop, distance, out, mode);
        }
        ASSERT_EQ(out.count(), loop.count());
        for (const Vector2& p : out) {
            all.add(p[0]);
            all.add(p[1]);
        }
    }
    EXPECT_EQ(all.value(), 0x8b465c75b372b6d7ull) << "0x" << std::hex << all.value();
}
