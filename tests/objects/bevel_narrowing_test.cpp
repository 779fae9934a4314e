// Glyph outlines that once extruded wrongly (tests/data/extrusion, one outline a file with its
// fault), extruded in every standard style at both qualities: each must give a closed,
// consistently oriented solid without crossing walls, zero-area triangles (corners on one line,
// or slivers of next to no area), or edges too short to weld, and must keep its bevel wherever it fits. A narrow part of a glyph (the point of a star,
// the channel between two arrowheads, a thin serif) narrows the bevel there only: the rest of
// the outline keeps the chosen one.

#include <gtest/gtest.h>

#include <string>

#include "objects/extrusion_geometry/bevel_reach.h"
#include "tests/objects/glyph_solids.h"
#include "tests/objects/outline_fixtures.h"

namespace {

const char* const kFixtures[] = {"bevel-lost-a.txt",      "bevel-lost-b.txt",
                                 "collinear-cap.txt",     "ring-skips-corner.txt",
                                 "sliver-ring.txt",       "tiny-contour-collapses.txt",
                                 "stem-beside-chevron.txt",  "touching-strokes.txt"};

// The share of the bevel the solid keeps by volume, for a closing style with a bevel that grows
// the outline (an inset's full volume is not the right measure where strokes close up under it).
bool growsTheOutline(const glyphsolids::Style& style) {
    double outward = 0.0, inward = 0.0;
    glyphsolids::profileReach(style, outward, inward);
    return style.closes && outward > 0.0 && inward == 0.0;
}

}  // namespace

TEST(FixtureGlyphs, ExtrudeSoundInEveryStyle) {
    for (const char* name : kFixtures) {
        const outlinefixtures::Fixture fixture = outlinefixtures::readFixture(name);
        ASSERT_TRUE(fixture.read) << name;
        SCOPED_TRACE(std::string(name) + ": " + fixture.fault);
        for (int quality = 0; quality < 2; ++quality) {
            SCOPED_TRACE(quality == 0 ? "render" : "finest");
            const PolyShape2Array faces =
                glyphsolids::glyphFace(fixture.glyph, glyphsolids::kQualities[quality]);
            for (const glyphsolids::Style& style : glyphsolids::standardStyles()) {
                SCOPED_TRACE(style.name);
                solidchecks::SolidReport r;
                const glyphsolids::Failures f = glyphsolids::checkGlyphSolid(faces, style, &r);
                EXPECT_FALSE(f.open) << r.openEdges << " open";
                EXPECT_EQ(r.nonManifoldEdges, 0);
                EXPECT_FALSE(f.misoriented) << r.misorientedEdges;
                EXPECT_FALSE(f.intersecting) << r.intersectingPairs;
                EXPECT_FALSE(f.degenerate) << r.degenerateTriangles;
                EXPECT_EQ(r.slivers, 0);
                EXPECT_FALSE(f.shortEdges) << r.shortEdges;
                EXPECT_FALSE(f.volume);
            }
        }
    }
}

// Where one part of a glyph has no room for the bevel, the rest keeps it: the solid's volume
// lies close to the full bevel's, far from the flat prism's, and the walls keep the whole offset
// along nearly all of the outline.
TEST(FixtureGlyphs, KeepTheBevelWhereverItFits) {
    for (const char* name : {"bevel-lost-a.txt", "bevel-lost-b.txt", "tiny-contour-collapses.txt"}) {
        const outlinefixtures::Fixture fixture = outlinefixtures::readFixture(name);
        ASSERT_TRUE(fixture.read) << name;
        SCOPED_TRACE(std::string(name) + ": " + fixture.fault);
        for (int quality = 0; quality < 2; ++quality) {
            SCOPED_TRACE(quality == 0 ? "render" : "finest");
            const PolyShape2Array faces =
                glyphsolids::glyphFace(fixture.glyph, glyphsolids::kQualities[quality]);
            for (const glyphsolids::Style& style : glyphsolids::standardStyles()) {
                if (!growsTheOutline(style)) continue;
                SCOPED_TRACE(style.name);
                BevelKept kept;
                const glyphsolids::Failures f =
                    glyphsolids::checkGlyphSolid(faces, style, nullptr, nullptr, &kept);
                EXPECT_GT(glyphsolids::keptBevelShare(faces[0], style, f.enclosed), 0.9);
                EXPECT_GT(kept.kept, 0.75);
            }
        }
    }
}

// A star whose narrow points cannot all hold an inset keeps it wherever its strokes are wide
// enough, and narrows it at the points: no point keeps nothing, and the share by volume stays
// near the walls' share along the outline.
TEST(FixtureGlyphs, InsetNarrowsOnlyAtTheNarrowPoints) {
    const outlinefixtures::Fixture fixture = outlinefixtures::readFixture("bevel-lost-b.txt");
    ASSERT_TRUE(fixture.read);
    const PolyShape2Array faces = glyphsolids::glyphFace(fixture.glyph, glyphsolids::kQualities[0]);
    for (const glyphsolids::Style& style : glyphsolids::standardStyles()) {
        if (style.name != "inset") continue;
        BevelKept kept;
        solidchecks::SolidReport r;
        const glyphsolids::Failures f = glyphsolids::checkGlyphSolid(faces, style, &r, nullptr, &kept);
        EXPECT_FALSE(f.any());
        EXPECT_TRUE(kept.narrowed());
        EXPECT_GT(kept.narrowest, 0.1);
        EXPECT_LT(kept.narrowest, 0.5);
        EXPECT_GT(kept.kept, 0.7);
        EXPECT_GT(glyphsolids::keptBevelShare(faces[0], style, f.enclosed), 0.7);
    }
}

// A chevron whose point passes a stem's long side a third of the way along it: the side has no
// point near the contact, so its two ends must both give way (the end nearer the contact alone,
// narrowed to nothing, left the contact where it was and every loop lost its bevel). The stem's
// side narrows as a whole and the chevron at its point; the rest keeps the bevel.
TEST(FixtureGlyphs, AContactFarAlongALongSideNarrowsBothItsEnds) {
    const outlinefixtures::Fixture fixture = outlinefixtures::readFixture("stem-beside-chevron.txt");
    ASSERT_TRUE(fixture.read);
    const PolyShape2Array faces = glyphsolids::glyphFace(fixture.glyph, glyphsolids::kQualities[0]);
    for (const glyphsolids::Style& style : glyphsolids::standardStyles()) {
        if (!growsTheOutline(style)) continue;
        SCOPED_TRACE(style.name);
        BevelKept kept;
        const glyphsolids::Failures f =
            glyphsolids::checkGlyphSolid(faces, style, nullptr, nullptr, &kept);
        EXPECT_FALSE(f.any());
        EXPECT_TRUE(kept.narrowed());
        EXPECT_GT(kept.narrowest, 0.0);
        EXPECT_GT(kept.kept, 0.55);
        EXPECT_GT(glyphsolids::keptBevelShare(faces[0], style, f.enclosed), 0.55);
    }
}

// A step's shoulders lie flat, so the band between the rings at its two widths must not turn
// over. Around the tiny contour the fold repair pulls the rings at the two widths onto different
// spots, each ring clear of the others, yet at fine smoothness the shoulder passed back over the
// wall beside it (crossing walls, and slivers where the rings all but met).
TEST(FixtureGlyphs, StepShouldersStaySoundAtFineSmoothness) {
    const outlinefixtures::Fixture fixture =
        outlinefixtures::readFixture("tiny-contour-collapses.txt");
    ASSERT_TRUE(fixture.read);
    for (const glyphsolids::Style& style : glyphsolids::standardStyles()) {
        if (style.name != "step") continue;
        // The chord tolerance is 10 / smoothness at 72 units to the em.
        for (double smoothness : {200.0, 1000.0}) {
            SCOPED_TRACE("smoothness " + std::to_string(int(smoothness)));
            const PolyShape2Array faces = glyphsolids::glyphFace(fixture.glyph, 10.0 / smoothness);
            solidchecks::SolidReport r;
            const glyphsolids::Failures f = glyphsolids::checkGlyphSolid(faces, style, &r);
            EXPECT_FALSE(f.any()) << r.intersectingPairs << " crossing, " << r.openEdges
                                  << " open";
            EXPECT_EQ(r.nonManifoldEdges, 0);
            EXPECT_EQ(r.slivers, 0);
        }
    }
}
