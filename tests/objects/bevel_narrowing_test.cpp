#include <gtest/gtest.h>

#include "tests/objects/glyph_solids.h"
#include "tests/objects/outline_fixtures.h"

TEST(BevelNarrowingExplore, Fixtures) {
    const char* names[] = {"bevel-lost-a.txt", "bevel-lost-b.txt", "collinear-cap.txt",
                           "ring-skips-corner.txt", "sliver-ring.txt",
                           "tiny-contour-collapses.txt"};
    for (const char* name : names) {
        const outlinefixtures::Fixture fx = outlinefixtures::readFixture(name);
        ASSERT_TRUE(fx.read) << name;
        printf("== %s: %s\n", name, fx.fault.c_str());
        for (int q = 0; q < 2; ++q) {
            const PolyShape2Array faces = glyphsolids::glyphFace(fx.glyph, glyphsolids::kQualities[q]);
            for (const glyphsolids::Style& style : glyphsolids::standardStyles()) {
                solidchecks::SolidReport r;
                BevelKept kept;
                const glyphsolids::Failures f = glyphsolids::checkGlyphSolid(faces, style, &r, nullptr, &kept);
                const double share = style.closes ? glyphsolids::keptBevelShare(faces[0], style, f.enclosed) : -1;
                printf("q%d %-18s open %d nm %d mis %d int %d zero %d short %d vol %d | kept %.3f narrowest %.3f loops %d | volshare %.4f\n",
                       q, style.name.c_str(), r.openEdges, r.nonManifoldEdges, r.misorientedEdges,
                       r.intersectingPairs, r.degenerateTriangles, r.shortEdges, int(f.volume),
                       kept.kept, kept.narrowest, kept.narrowedLoops, share);
            }
        }
    }
}
