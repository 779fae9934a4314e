// Whole-path operations on the selected paths (duplicate, flip, align) and the stroke and shape
// helpers.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "geometry/bounds2d.h"
#include "profiles/outline_arrange.h"
#include "tests/profiles/profile_test_util.h"

namespace {

PtrArray<CompositeCurve2*> listOf(std::initializer_list<CompositeCurve2*> paths) {
    PtrArray<CompositeCurve2*> list;
    for (CompositeCurve2* p : paths)
        list.append(p);
    return list;
}

Bounds2D boundsOf(const CompositeCurve2& c) {
    Bounds2D box;
    c.extendBounds(box, false);
    return box;
}

CompositeCurve2 shape(int32_t type, double x, double y) {
    CompositeCurve2 c;
    c.shapeType = type;
    c.shapeX = x;
    c.shapeY = y;
    c.shapeWidth = 20;
    c.shapeHeight = 10;
    c.buildShape();
    return c;
}

// Two selected paths, an L and a parametric rectangle, and an unselected square.
InputProfile2 threePaths() {
    InputProfile2 outline = outlineOf({polyline({{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 30}}),
                                       shape(CompositeCurve2::RECT, 100, 50),
                                       polyline({{-50, -50}, {-40, -50}, {-40, -40}}, true)});
    outline.getComposite(0)->selected = 1;
    outline.getComposite(1)->selected = 1;
    outline.getComposite(0)->getCurve(0)->getPointRecord(1)->selected = 1;
    return outline;
}

TEST(OutlineArrangeTest, DuplicateAppendsUnselectedCopiesOfTheSelectedPaths) {
    InputProfile2 outline = threePaths();
    EXPECT_EQ(duplicateSelectedComposites(outline), 2);
    ASSERT_EQ(outline.getCompositeCount(), 5);
    for (int i : {0, 1}) {
        const CompositeCurve2& source = *outline.getComposite(i);
        const CompositeCurve2& copy = *outline.getComposite(3 + i);
        EXPECT_TRUE(copy.equals(source)) << i;
        EXPECT_FALSE(copy.selected) << i;
        EXPECT_TRUE(source.selected) << i;
    }
    EXPECT_FALSE(outline.getComposite(3)->getCurve(0)->getPointRecord(1)->selected);
    EXPECT_TRUE(outline.getComposite(0)->getCurve(0)->getPointRecord(1)->selected);
    InputProfile2 none = outlineOf({polyline({{0, 0}, {1, 1}})});
    EXPECT_EQ(duplicateSelectedComposites(none), 0);
    EXPECT_EQ(none.getCompositeCount(), 1);
}

TEST(OutlineArrangeTest, FlipMirrorsTheSelectionInItsBoxAndTwiceRestoresIt) {
    for (const FlipDirection direction : {FlipDirection::LeftToRight, FlipDirection::TopToBottom}) {
        InputProfile2 outline = threePaths();
        const InputProfile2 before = outline;
        ASSERT_TRUE(flipSelectedComposites(outline, direction));
        // The common box is x 0 to 110, y 0 to 55: the L's corner (40, 0) lands across its centre.
        const Vector2 corner = outline.getComposite(0)->getCurve(0)->getPoint(1);
        const bool lr = direction == FlipDirection::LeftToRight;
        EXPECT_EQ(corner, lr ? (Vector2{70, 0}) : (Vector2{40, 55}));
        EXPECT_EQ(outline.getComposite(1)->shapeX, lr ? 10.0 : 100.0);
        EXPECT_EQ(outline.getComposite(1)->shapeY, lr ? 50.0 : 5.0);
        EXPECT_TRUE(*outline.getComposite(2) == *before.getComposite(2)) << "unselected moved";
        ASSERT_TRUE(flipSelectedComposites(outline, direction));
        EXPECT_TRUE(outline.equals(before, 1e-9));
    }
    InputProfile2 none = outlineOf({polyline({{0, 0}, {1, 1}})});
    EXPECT_FALSE(flipSelectedComposites(none, FlipDirection::LeftToRight));
}

TEST(OutlineArrangeTest, AlignLinesTheSelectedBoxesUp) {
    const struct {
        AlignLine line;
        double lShift[2];  // where the L moves (the rectangle moves the other way round)
    } cases[] = {
        {AlignLine::Left, {0, 0}},    {AlignLine::Right, {70, 0}},   {AlignLine::Bottom, {0, 0}},
        {AlignLine::Top, {0, 25}},    {AlignLine::CentreX, {35, 0}}, {AlignLine::CentreY, {0, 12.5}},
    };
    for (const auto& c : cases) {
        InputProfile2 outline = threePaths();
        const Bounds2D l0 = boundsOf(*outline.getComposite(0));
        EXPECT_TRUE(alignSelectedComposites(outline, c.line));
        const Bounds2D l = boundsOf(*outline.getComposite(0));
        const Bounds2D r = boundsOf(*outline.getComposite(1));
        EXPECT_DOUBLE_EQ(l.minX - l0.minX, c.lShift[0]) << int(c.line);
        EXPECT_DOUBLE_EQ(l.minY - l0.minY, c.lShift[1]) << int(c.line);
        const double lineOf[][2] = {{l.minX, r.minX}, {l.maxX, r.maxX}, {l.minY, r.minY},
                                    {l.maxY, r.maxY}, {l.minX + l.maxX, r.minX + r.maxX},
                                    {l.minY + l.maxY, r.minY + r.maxY}};
        EXPECT_DOUBLE_EQ(lineOf[int(c.line)][0], lineOf[int(c.line)][1]) << int(c.line);
        EXPECT_EQ(boundsOf(*outline.getComposite(2)), (Bounds2D{-50, -40, -50, -40}));
    }
}

TEST(OutlineArrangeTest, ThinStrokeAndSharedShapeTypes) {
    const struct {
        const char* label;
        std::vector<Vector2> in;
        double scale, smoothness;
        std::vector<Vector2> out;
    } strokes[] = {
        {"coincident pair kept", {{3, 3}, {3, 3}}, 1, 1, {{3, 3}, {3, 3}}},
        {"closer than 1 goes", {{0, 0}, {0.5, 0}, {1.2, 0}, {2.0, 0}, {2.5, 0}, {4, 0}}, 1, 1,
         {{0, 0}, {1.2, 0}, {2.5, 0}, {4, 0}}},
        {"smoothness 0: 21 units", {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {45, 0}}, 1, 0,
         {{0, 0}, {20, 0}, {45, 0}}},
        {"scale doubles the reach", {{0, 0}, {1.5, 0}, {3, 0}}, 2, 1, {{0, 0}, {3, 0}}},
    };
    for (const auto& s : strokes) {
        Vector2Array stroke;
        for (const Vector2& p : s.in)
            stroke.append(p);
        thinStroke(stroke, s.scale, s.smoothness);
        std::vector<Vector2> got(stroke.begin(), stroke.end());
        EXPECT_EQ(got, s.out) << s.label;
    }

    CompositeCurve2 a = shape(CompositeCurve2::CIRCLE, 0, 0), b = shape(CompositeCurve2::CIRCLE, 5, 5);
    CompositeCurve2 r = shape(CompositeCurve2::RECT, 0, 0), free = polyline({{0, 0}, {1, 0}});
    EXPECT_FALSE(sharesShapeType(listOf({})));
    EXPECT_TRUE(sharesShapeType(listOf({&a, &b})));
    EXPECT_FALSE(sharesShapeType(listOf({&a, &r})));
    EXPECT_FALSE(sharesShapeType(listOf({&a, &free})));
    EXPECT_FALSE(sharesShapeType(listOf({&free})));
}

}  // namespace
