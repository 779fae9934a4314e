// The outline builder types each composite's handles as it writes its points; the general rule
// (InputProfile2::normalizeBezierPoints over freshly built points) must give the same types.
// Random contours of every kind, damaged ones among them (pieces that end on a handle, repeated
// points, handles on their anchors, joins that meet and joins that do not), are built both ways.

#include <gtest/gtest.h>

#include "../support/bit_digest.h"
#include "text/glyph_outline_builder.h"

namespace {

using tolbrent::GlyphContour;
using tolbrent::GlyphContourArray;
using tolbrent::GlyphContourKind;
using tolbrent::GlyphOutlineBuilder;
using tolbrent::GlyphPoint;

// A few contours of random points on a coarse grid (so that points repeat and handles fall on
// their anchors or in line with each other), with random on-curve flags; a quadratic contour
// repeats its first point at the end as the readers store it.
GlyphContourArray randomGlyph(BitSweepRandom& random, bool repeatFirst) {
    GlyphContourArray glyph;
    const int contours = 1 + random.below(3);
    for (int c = 0; c < contours; ++c) {
        GlyphContour contour;
        const int points = 1 + random.below(14);
        const int grid = random.chance(0.5) ? 3 : 40;
        for (int i = 0; i < points; ++i) {
            contour.append(GlyphPoint{random.below(grid) * 25, random.below(grid) * 25,
                                      uint8_t(random.chance(0.55) ? 1 : 0)});
        }
        if (repeatFirst) contour.append(contour[0]);
        glyph.append(contour);
    }
    return glyph;
}

// The outline with every point made an anchor again, then typed by the general rule.
InputProfile2 typedByTheGeneralRule(const InputProfile2& built) {
    InputProfile2 outline = built;
    for (CompositeCurve2& composite : outline.composites()) {
        for (Curve2& curve : composite.curves()) {
            for (Curve2Point& point : curve.points())
                point.pType = Curve2Point::ANCHOR;
        }
    }
    outline.normalizeBezierPoints();
    return outline;
}

TEST(GlyphOutlineBuilder, HandlesAreTypedAsTheGeneralRuleTypesThem) {
    const GlyphContourKind kinds[] = {GlyphContourKind::Quadratic, GlyphContourKind::SfntCubic,
                                      GlyphContourKind::Type1Cubic};
    BitSweepRandom random(7);
    GlyphOutlineBuilder builder;
    int handles = 0, broken = 0, onAnchor = 0, endingOnHandle = 0;
    for (GlyphContourKind kind : kinds) {
        for (int g = 0; g < 1500; ++g) {
            const GlyphContourArray glyph =
                randomGlyph(random, kind != GlyphContourKind::Type1Cubic);
            InputProfile2 built;
            builder.build(glyph, 1.0 / 1000, kind, built);
            const InputProfile2 expected = typedByTheGeneralRule(built);
            ASSERT_TRUE(built == expected) << "kind " << int(kind) << ", glyph " << g;
            for (const CompositeCurve2& composite : built.composites()) {
                for (const Curve2& curve : composite.curves()) {
                    if (!curve.isBezier()) continue;
                    endingOnHandle += curve.getPointCount() % 3 != 1;
                    for (int i = 0; i < curve.getPointCount(); ++i) {
                        if (i % 3 == 0) continue;
                        const int32_t type = curve.points()[i].pType;
                        ++handles;
                        broken += type == Curve2Point::HANDLE_BROKEN;
                        onAnchor += type == Curve2Point::ANCHOR;
                    }
                }
            }
        }
    }
    // The sweep reaches every kind of handle.
    EXPECT_GT(handles, 1000);
    EXPECT_GT(broken, 100);
    EXPECT_GT(onAnchor, 100);
    EXPECT_GT(endingOnHandle, 10);
}

}  // namespace
