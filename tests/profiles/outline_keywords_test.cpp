// The keyword blocks of the outline classes: "Curve2", "CompositeCurve2" and "InputProfile2".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profiles/input_profile2.h"
#include "tests/profiles/profile_test_util.h"

namespace {

Curve2 linearCurve(std::initializer_list<Vector2> pts) {
    Curve2 c(Curve2::Linear);
    for (const Vector2& p : pts)
        c.addPoint(p[0], p[1]);
    return c;
}

// A Bezier run anchor-handle-handle-anchor-handle-handle-anchor with non-default point attributes.
Curve2 decoratedBezier() {
    Curve2 c(Curve2::Bezier);
    const Vector2 pts[] = {{0, 0},  {3.25, 1e-7},    {6, 4}, {10, 5},
                           {14, 6}, {17, 1.0 / 3.0}, {20, 0}};
    for (const Vector2& p : pts)
        c.addPoint(p[0], p[1]);
    for (int i : {1, 2, 5})
        c.getPointRecord(i)->pType = Curve2Point::HANDLE_FIXED;
    c.getPointRecord(4)->pType = Curve2Point::HANDLE_BROKEN;
    c.getPointRecord(3)->pCornerType = Curve2Point::ROUND2;
    c.getPointRecord(3)->pCornerRadius = 2.5;
    c.getPointRecord(6)->pPointTightness = 0.75;
    c.setFlags(Curve2::AttachedHead | Curve2::Closed);
    c.updateLength();
    return c;
}

CompositeCurve2 shape(int32_t type, std::initializer_list<double> params, double rot = 0.0) {
    CompositeCurve2 c;
    c.shapeType = type;
    c.shapeX = 12.5;
    c.shapeY = -4.0;
    c.shapeWidth = 40.0;
    c.shapeHeight = 30.0;
    c.rotAngle = rot;
    int slot = 0;
    for (double p : params)
        c.shapeParams[slot++] = p;
    c.buildShape();
    return c;
}

// Writes, reads into a fresh object, writes again; the texts and the objects must be equal.
template <typename T>
void expectRoundTrip(T& original, const char* label) {
    SCOPED_TRACE(label);
    const std::string first = blockText(original);
    T copy;
    const LoadResult r = readBlockInto(first, copy);
    EXPECT_EQ(r.failures, 0) << r.firstError;
    EXPECT_EQ(r.finalDepth, 1);
    EXPECT_TRUE(copy == original) << first;
    EXPECT_EQ(blockText(copy), first);
}

}  // namespace

TEST(OutlineKeywords, EveryBlockRoundTripsByteForByte) {
    Curve2 bezier = decoratedBezier();
    expectRoundTrip(bezier, "decorated Bezier curve");
    Curve2 empty(Curve2::Empty);
    expectRoundTrip(empty, "empty curve");

    CompositeCurve2 free;
    free.appendCurve(linearCurve({{0, 0}, {10, 0}, {10, 10}}));
    free.appendCurve(decoratedBezier());
    free.pointModification = 1;
    free.updateConnections();
    expectRoundTrip(free, "free composite");

    struct ShapeCase {
        const char* label;
        CompositeCurve2 composite;
    } shapes[] = {
        {"square", shape(CompositeCurve2::SQUARE, {})},
        {"rectangle", shape(CompositeCurve2::RECT, {}, 30.0)},
        {"rounded rectangle", shape(CompositeCurve2::ROUND_RECT, {0.1})},
        {"circle", shape(CompositeCurve2::CIRCLE, {})},
        {"ellipse", shape(CompositeCurve2::ELLIPSE, {}, -12.5)},
        {"polygon", shape(CompositeCurve2::POLY, {7})},
        {"star", shape(CompositeCurve2::STAR, {5, 0.6666667, 0.2, 0.1}, 90.0)},
        {"plus", shape(CompositeCurve2::PLUS, {0.6666667, 0.5, 0.25, 0.75})},
        {"gear with hole", shape(CompositeCurve2::GEAR, {6, 0.4, 0.75, 0.3333333, 0.25})},
    };
    for (ShapeCase& c : shapes) {
        ASSERT_GT(c.composite.getCurveCount(), 0) << c.label;
        expectRoundTrip(c.composite, c.label);
    }

    InputProfile2 outline = outlineOf({free, shapes[6].composite, shapes[8].composite});
    outline.autoHandle = 1;
    outline.pointModification = 1;
    outline.mirror = 1;
    outline.rotAngle = 22.5;
    outline.originalOffset = {-3.5, 1e-9};
    expectRoundTrip(outline, "outline with options");
    InputProfile2 nothing;
    expectRoundTrip(nothing, "empty outline");
}

// A parametric shape is stored by its parameters: the curves are not written, and reading rebuilds
// them, so a stored gear keeps its hole.
TEST(OutlineKeywords, ParametricShapesStoreTheirParametersAndRebuild) {
    CompositeCurve2 gear = shape(CompositeCurve2::GEAR, {6, 0.4, 0.75, 0.3333333, 0.25});
    const std::string text = blockText(gear);
    EXPECT_EQ(text.find("begin Curve2"), std::string::npos) << text;
    for (const char* line :
         {"shapeType GEAR", "gearNumSides 6", "gearOuterThickness 0.4", "gearInnerThickness 0.75",
          "gearValleyPercent 0.3333333", "gearHoleSize 0.25", "shapeWidth 40", "shapeX 12.5"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

    // Only the parameters: the reader builds the curves.
    CompositeCurve2 star;
    const LoadResult r = readBlockInto(
        "begin CompositeCurve2\n shapeType STAR\n shapeWidth 10\n shapeHeight 10\n"
        " starNumSides 6\n starValleyPercent 0.5\nend CompositeCurve2\n",
        star);
    EXPECT_EQ(r.failures, 0);
    CompositeCurve2 expected;
    expected.shapeType = CompositeCurve2::STAR;
    expected.shapeWidth = expected.shapeHeight = 10.0;
    expected.shapeParams[0] = 6;
    expected.shapeParams[1] = 0.5;
    expected.buildShape();
    ASSERT_GT(expected.getCurveCount(), 0);
    EXPECT_TRUE(star == expected);
    EXPECT_TRUE(star.isClosed());
}

// The built-in library's profiles use a subset of the keywords, with six decimals.
TEST(OutlineKeywords, ReadsTheBuiltInLibrarySubset) {
    const char* text =
        "begin InputProfile2\n"
        " begin CompositeCurve2\n"
        "  closed 0\n"
        "  begin Curve2\n"
        "   type Linear\n"
        "   p 0.000000 -0.004900\n"
        "   p 17.500000 17.504900\n"
        "   p 17.500000 82.495102\n"
        "   p 0.000000 99.996101\n"
        "   attachedHead 0\n"
        "   attachedTail 0\n"
        "   closed 0\n"
        "  end Curve2\n"
        "  begin Curve2\n"
        "   type Bezier\n"
        "   p 0 100\n"
        "   p -5 105\n"
        "   p -10 100\n"
        "   attachedHead 1\n"
        "   attachedTail 0\n"
        "   closed 0\n"
        "  end Curve2\n"
        " end CompositeCurve2\n"
        "end InputProfile2\n";
    InputProfile2 outline;
    const LoadResult r = readBlockInto(text, outline);
    EXPECT_EQ(r.failures, 0) << r.firstError;
    ASSERT_EQ(outline.getCompositeCount(), 1);
    const CompositeCurve2& c = *outline.getComposite(0);
    EXPECT_FALSE(c.isClosed());
    ASSERT_EQ(c.getCurveCount(), 2);
    const Curve2& line = *c.getCurve(0);
    EXPECT_EQ(line.getType(), Curve2::Linear);
    ASSERT_EQ(line.getPointCount(), 4);
    EXPECT_EQ(line.getPoint(0), (Vector2{0.0, -0.0049}));
    EXPECT_EQ(line.getPoint(2), (Vector2{17.5, 82.495102}));
    EXPECT_EQ(line.getPointRecord(3)->pType, Curve2Point::ANCHOR);
    EXPECT_EQ(line.getPointRecord(3)->pPointTightness, Curve2Point::kDefaultTightness);
    EXPECT_NEAR(line.getLength(), line.computeLength(), 1e-9);  // the length is kept current
    EXPECT_GT(line.getLength(), 100.0);
    const Curve2& arc = *c.getCurve(1);
    EXPECT_TRUE(arc.isBezier());
    EXPECT_EQ(arc.getPointCount(), 3);  // raised to a cubic only by the profile's normalising
    EXPECT_EQ(arc.getFlags(), Curve2::AttachedHead);
    // The options the subset leaves out keep their defaults.
    EXPECT_EQ(outline.autoHandle, 0);
    EXPECT_EQ(outline.rotAngle, 0.0);
}

// Unknown texts of the enumerations read as their defaults; the lines still succeed.
TEST(OutlineKeywords, UnknownEnumerationTextsReadAsDefaults) {
    Curve2 c;
    LoadResult r = readBlockInto(
        "begin Curve2\n type Spline\n p 1 2\n pType SHARP\n pCorner FANCY 3\nend Curve2\n", c);
    EXPECT_EQ(r.failures, 0);
    EXPECT_EQ(c.getType(), Curve2::Linear);
    ASSERT_EQ(c.getPointCount(), 1);
    EXPECT_EQ(c.getPointRecord(0)->pType, Curve2Point::ANCHOR);
    EXPECT_EQ(c.getPointRecord(0)->pCornerType, Curve2Point::NONE);
    EXPECT_EQ(c.getPointRecord(0)->pCornerRadius, 3.0);

    CompositeCurve2 comp;
    r = readBlockInto("begin CompositeCurve2\n shapeType HEXAGON\n closed 1\nend CompositeCurve2\n",
                      comp);
    EXPECT_EQ(r.failures, 0);
    EXPECT_EQ(comp.shapeType, CompositeCurve2::CUSTOM);
    EXPECT_TRUE(comp.isClosed());
}

// Damaged blocks keep what could be read; the reader ends up back at its root target, and what
// follows the damage is not read into the wrong object.
TEST(OutlineKeywords, DamagedBlocksLoadWhatTheyCan) {
    struct Case {
        const char* label;
        const char* text;
        std::vector<std::vector<int>> pointsPerCurve;  // per composite, per curve
        int failures;
        const char* errorPart;  // "" when no message is expected
    } cases[] = {
        {"bad point and attribute lines",
         "begin InputProfile2\n begin CompositeCurve2\n  begin Curve2\n"
         "   pType HANDLE_FIXED\n   p 1 nonsense\n   p 1 2\n   p 3\n   p 5 6\n   pTightness x\n"
         "  end Curve2\n end CompositeCurve2\nend InputProfile2\n",
         // "p 3" takes the next line's keyword for its y, and the rest of that line is passed
         // over with it.
         {{1}},
         4,
         ""},
        {"unknown nested block is skipped whole",
         "begin InputProfile2\n begin CompositeCurve2\n  begin Mystery\n   p 9 9\n"
         "   begin Curve2\n   end Curve2\n  end Mystery\n  begin Curve2\n   p 1 1\n  end Curve2\n"
         " end CompositeCurve2\n begin Thing\n end Thing\nend InputProfile2\n",
         {{1}},
         2,
         "Mystery"},
        {"missing end lines are closed by an enclosing end",
         "begin InputProfile2\n begin CompositeCurve2\n  begin Curve2\n   p 1 1\n   p 2 2\n"
         "end InputProfile2\n",
         {{2}},
         0,
         "has no end line"},
        {"an end naming the enclosing composite",
         "begin InputProfile2\n begin CompositeCurve2\n  begin Curve2\n   p 1 1\n"
         " end CompositeCurve2\n begin CompositeCurve2\n  begin Curve2\n   p 2 2\n   p 3 3\n"
         "  end Curve2\n end CompositeCurve2\nend InputProfile2\n",
         {{1}, {2}},
         0,
         "has no end line"},
        // Points a curve could not be measured or flattened through are refused, each with a
        // message; the curve keeps its other points.
        {"coordinates an outline cannot hold",
         "begin InputProfile2\n begin CompositeCurve2\n  begin Curve2\n   type Bezier\n"
         "   p nan 1\n   p 0 0\n   p 1e300 2\n   p 1 inf\n   p 3 4\n  end Curve2\n"
         " end CompositeCurve2\nend InputProfile2\n",
         {{2}},
         3,
         "outside the coordinates an outline can hold"},
        {"cut short inside a curve",
         "begin InputProfile2\n begin CompositeCurve2\n  begin Curve2\n   type Bezier\n   p 1 1\n"
         "   p 2",
         {{1}},
         0,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        InputProfile2 outline;
        const LoadResult r = readBlockInto(c.text, outline);
        if (c.errorPart[0] != '\0') {
            EXPECT_NE(r.errors.find(c.errorPart), std::string::npos) << r.errors;
        }
        std::vector<std::vector<int>> got;
        for (const CompositeCurve2& comp : outline.composites()) {
            got.emplace_back();
            for (const Curve2& curve : comp.curves())
                got.back().push_back(curve.getPointCount());
        }
        EXPECT_EQ(got, c.pointsPerCurve);
        if (c.label != std::string("cut short inside a curve")) {
            EXPECT_EQ(r.failures, c.failures) << r.firstError;
            EXPECT_EQ(r.finalDepth, 1);
        }
    }
}

// The blocks as the stored files hold them, byte for byte.
TEST(OutlineKeywords, TheBlocksAsWritten) {
    Curve2 bezier = decoratedBezier();
    CompositeCurve2 free;
    free.appendCurve(linearCurve({{0, 0}, {10, 0.1}}));
    free.pointModification = 1;
    free.updateConnections();
    CompositeCurve2 star = shape(CompositeCurve2::STAR, {5, 0.6666667, 0.2, 0.1}, 90.0);
    InputProfile2 outline = outlineOf({free, star});
    outline.autoHandle = 1;
    outline.mirror = 1;
    outline.rotAngle = 22.5;
    outline.originalOffset = {-3.5, 1e-9};
    EXPECT_EQ(blockText(bezier),
              "begin Curve2\n"
              " type Bezier\n"
              " p 0 0\n"
              " p 3.25 1e-07\n"
              " pType HANDLE_FIXED\n"
              " p 6 4\n"
              " pType HANDLE_FIXED\n"
              " p 10 5\n"
              " pCorner ROUND2 2.5\n"
              " p 14 6\n"
              " pType HANDLE_BROKEN\n"
              " p 17 0.3333333333333333\n"
              " pType HANDLE_FIXED\n"
              " p 20 0\n"
              " pTightness 0.75\n"
              " attachedHead 1\n"
              " attachedTail 0\n"
              " closed 1\n"
              "end Curve2\n");
    EXPECT_EQ(blockText(outline),
              "begin InputProfile2\n"
              " autoHandle 1\n"
              " pointModification 0\n"
              " mirror 1\n"
              " rotAngle 22.5\n"
              " originalOffset -3.5 1e-09\n"
              " begin CompositeCurve2\n"
              "  closed 0\n"
              "  pointModification 1\n"
              "  begin Curve2\n"
              "   type Linear\n"
              "   p 0 0\n"
              "   p 10 0.1\n"
              "   attachedHead 0\n"
              "   attachedTail 0\n"
              "   closed 0\n"
              "  end Curve2\n"
              " end CompositeCurve2\n"
              " begin CompositeCurve2\n"
              "  closed 1\n"
              "  pointModification 0\n"
              "  shapeType STAR\n"
              "  shapeX 12.5\n"
              "  shapeY -4\n"
              "  shapeWidth 40\n"
              "  shapeHeight 30\n"
              "  rotAngle 90\n"
              "  starNumSides 5\n"
              "  starValleyPercent 0.6666667\n"
              "  starTipRoundness 0.2\n"
              "  starValleyRoundness 0.1\n"
              " end CompositeCurve2\n"
              "end InputProfile2\n");
}
