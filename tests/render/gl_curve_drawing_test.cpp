// Flat outlines of the OpenGL views, drawn one scene unit a pixel and read back: contour colours
// by selection, anchor squares and corner circles, tangent lines and handle dots, and the marks
// of open ends.

// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/render_gl_fixture.h"

#include "render/gl/gl_curve_drawing.h"

#include <vector>

#include "profiles/curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_geometry.h"
#include "render/view_render_params.h"
#include "tests/render/gl_frame_target.h"
#include "tests/support/gl_driver_pin.h"

namespace {

[[maybe_unused]] auto* const kGLCurveDrawingDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

using RGBA = std::array<float, 4>;
constexpr float kCurveByte = 1.5f / 255;

const RGBA kCurveBlack{0, 0, 0, 1};
const RGBA kSketch{1, 0.6f, 0, 1}, kPoint{1, 0, 0, 1}, kSelectedPoint{0, 1, 0, 1}, kDot{0, 0, 1, 1},
    kSelectedDot{1, 1, 0, 1}, kTangent{1, 0, 1, 1}, kSelectedTangent{0, 1, 1, 1};

// An opaque colour drawn at the alpha over black; the frame's alpha is not compared.
RGBA faded(const RGBA& c, float alpha) {
    return {c[0] * alpha, c[1] * alpha, c[2] * alpha, 1};
}
#define EXPECT_RGB_NEAR(actual, expected)                                \
    do {                                                                 \
        const RGBA a_ = (actual), e_ = (expected);                       \
        for (int i_ = 0; i_ < 3; ++i_)                                   \
            EXPECT_NEAR(a_[i_], e_[i_], kCurveByte) << "channel " << i_; \
    } while (0)

class GLCurves : public RenderGL {
  protected:
    void SetUp() override {
        RenderGL::SetUp();
        useContext2();
        target = std::make_unique<GLFrameTarget>(64, 64);
        ASSERT_TRUE(target->isComplete());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 64, 0, 64, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        params.orthoPixelSize = 1;
        auto& c = params.displayColors;
        c[17] = {1, 0.6f, 0, 1};
        c[18] = {1, 0, 0, 1};
        c[19] = {0, 1, 0, 1};
        c[20] = {0, 0, 1, 1};
        c[21] = {1, 1, 0, 1};
        c[22] = {1, 0, 1, 1};
        c[23] = {0, 1, 1, 1};
        clear();
    }
    void TearDown() override {
        target.reset();
        RenderGL::TearDown();
    }

    static void clear() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    RGBA at(int x, int y) const { return target->pixel(x, y); }
    // Lit pixels within the box.
    int litPixels(int x0, int y0, int x1, int y1) const {
        int lit = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (at(x, y) != kCurveBlack) ++lit;
        return lit;
    }

    // A Bezier curve through the points, anchors at 0, 3, 6... and handles between.
    static Curve2 bezier(const std::vector<Vector2>& points) {
        Curve2 curve(Curve2::Bezier);
        for (size_t i = 0; i < points.size(); ++i) {
            const int at = curve.addPoint(points[i][0], points[i][1]);
            if (i % 3 != 0) curve.points()[at].pType = Curve2Point::HANDLE_FIXED;
        }
        return curve;
    }
    static InputProfile2 outlineOf(const Curve2& curve, bool closed = false) {
        CompositeCurve2 composite;
        composite.appendCurve(curve);
        composite.setClosed(closed);
        InputProfile2 outline;
        outline.appendComposite(composite);
        return outline;
    }

    // The handles of an outline of the one curve.
    void drawHandlesOf(const Curve2& curve, bool closed) {
        const InputProfile2 outline = outlineOf(curve, closed);
        drawCurveHandles(nullptr, params, &outline, false);
    }

    std::unique_ptr<GLFrameTarget> target;
    ViewRenderParams params;
};

TEST_F(GLCurves, PointSquaresAndCornerCircles) {
    Curve2 line(Curve2::Linear);
    line.addPoint(16.5, 16.5);
    line.addPoint(48.5, 16.5);
    line.addPoint(32.5, 40.5);
    line.points()[0].selected = 1;
    line.points()[2].pCornerRadius = 10;
    line.points()[2].pCornerType = Curve2Point::ROUND;
    const InputProfile2 outline = outlineOf(line);

    drawCurvePoints(nullptr, params, &outline, true);
    // Squares 5 pixels a side, from 3 left of the point to 2 right, 2 below to 3 above.
    for (const auto& [x, y] : {std::pair{13, 14}, {17, 14}, {13, 18}, {17, 18}, {15, 16}})
        EXPECT_EQ(at(x, y), kSelectedPoint) << x << " " << y;
    for (const auto& [x, y] : {std::pair{12, 16}, {18, 16}, {15, 13}, {15, 19}})
        EXPECT_EQ(at(x, y), kCurveBlack) << x << " " << y;
    EXPECT_EQ(at(47, 16), kPoint);
    const int dotted = litPixels(20, 28, 45, 53) - 25;  // the ring, less its point's square

    clear();
    params.highlightedCurvePoint = Curve2Point::ROUND;  // this corner's type: drawn solid
    drawCurvePoints(nullptr, params, &outline, true);
    const int solid = litPixels(20, 28, 45, 53) - 25;
    EXPECT_GT(dotted, 4);
    EXPECT_GT(solid, 2 * dotted);

    // At half strength, blended; no circle without a radius.
    clear();
    line.points()[2].pCornerRadius = 0;
    const InputProfile2 plain = outlineOf(line);
    drawCurvePoints(nullptr, params, &plain, false);
    EXPECT_RGB_NEAR(at(47, 16), faded(kPoint, 0.5f));
    EXPECT_EQ(litPixels(20, 28, 45, 53), 25);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(GLCurves, TangentsDotsAndSquaresOfABezierCurve) {
    Curve2 curve = bezier({{10.5, 10.5}, {20.5, 10.5}, {40.5, 30.5}, {50.5, 30.5}});
    curve.points()[3].selected = 1;
    const InputProfile2 outline = outlineOf(curve, true);
    drawCurveHandles(nullptr, params, &outline, false);
    // Anchor squares by their own selection.
    EXPECT_EQ(at(9, 10), kPoint);
    EXPECT_EQ(at(49, 30), kSelectedPoint);
    // The first tangent faded (its anchor is not selected), the second at full strength.
    EXPECT_RGB_NEAR(at(15, 10), faded(kTangent, 0.25f));
    EXPECT_EQ(at(44, 30), kSelectedTangent);
    // Dots: the first handle's plain and faded, the second's selected (its anchor is).
    EXPECT_RGB_NEAR(at(20, 10), faded(kDot, 0.25f));
    EXPECT_EQ(at(40, 30), kSelectedDot);
    // Closed: no end marks.
    EXPECT_EQ(at(12, 13), kCurveBlack);
    const int solidLine = litPixels(12, 10, 18, 10);
    EXPECT_EQ(solidLine, 7);

    // Automatic handles: dashed tangents, no dots.
    clear();
    InputProfile2 automatic = outline;
    automatic.autoHandle = 1;
    drawCurveHandles(nullptr, params, &automatic, false);
    EXPECT_NE(at(20, 10), kDot);
    const int dashes = litPixels(12, 10, 18, 10);
    EXPECT_GE(dashes, 2);
    EXPECT_LE(dashes, 5);

    // Anchors only, or handles hidden.
    clear();
    drawCurveHandles(nullptr, params, &outline, true);
    EXPECT_EQ(at(15, 10), kCurveBlack);
    EXPECT_EQ(at(20, 10), kCurveBlack);
    EXPECT_EQ(at(49, 30), kSelectedPoint);
    clear();
    params.hideCurveHandles = 1;
    drawCurveHandles(nullptr, params, &outline, false);
    EXPECT_EQ(litPixels(0, 0, 63, 63), 0);
}

TEST_F(GLCurves, HandlesOnTheirAnchorAndHandlesOfThreePointCurves) {
    // The first handle lies on its anchor: no tangent, no dot.
    Curve2 onAnchor = bezier({{10.5, 10.5}, {10.5, 10.5}, {30.5, 20.5}, {40.5, 20.5}});
    drawHandlesOf(onAnchor, true);
    EXPECT_EQ(at(9, 10), kPoint);
    EXPECT_EQ(at(10, 10), kPoint);

    // A curve of three points: the second tangent takes plain 22 when its end is selected.
    clear();
    Curve2 three = bezier({{10.5, 40.5}, {20.5, 40.5}, {40.5, 40.5}});
    three.points()[2].selected = 1;
    drawHandlesOf(three, true);
    EXPECT_EQ(at(30, 40), kTangent);
    clear();
    three.points()[2].selected = 0;
    drawHandlesOf(three, true);
    EXPECT_RGB_NEAR(at(30, 40), faded(kSelectedTangent, 0.25f));

    // Once a handle after an anchor had its line, a later one on its anchor still gets a dot.
    clear();
    Curve2 later = bezier({{5.5, 50.5},
                           {15.5, 50.5},
                           {25.5, 55.5},
                           {30.5, 50.5},
                           {30.5, 50.5},
                           {45.5, 55.5},
                           {55.5, 50.5}});
    drawHandlesOf(later, true);
    const RGBA dotOverSquare = {0.75f * kPoint[0] + 0.25f * kDot[0], 0, 0.25f, 1};
    EXPECT_RGB_NEAR(at(30, 50), dotOverSquare);
}

TEST_F(GLCurves, OpenEndsAreMarkedOutsideTheProfileEditor) {
    Curve2 line(Curve2::Linear);
    line.addPoint(10.5, 10.5);
    line.addPoint(40.5, 40.5);
    drawHandlesOf(line, false);
    // The last anchor under a filled square 7 pixels wide; the first framed.
    for (const auto& [x, y] : {std::pair{40, 40}, {36, 37}, {42, 43}})
        EXPECT_RGBA_NEAR(at(x, y), kSketch, kCurveByte);
    EXPECT_EQ(at(43, 40), kCurveBlack);
    EXPECT_EQ(at(10, 10), kPoint);                 // inside the frame
    EXPECT_RGBA_NEAR(at(12, 10), kSketch, kCurveByte);  // on it
    for (bool profileEdit : {true, false}) {
        clear();
        params.profileEditDisplay = profileEdit;
        drawHandlesOf(line, !profileEdit);
        EXPECT_EQ(at(40, 40), kPoint);
        EXPECT_EQ(at(36, 37), kCurveBlack);
    }
}

TEST_F(GLCurves, ContoursTakeTheColourOfTheirSelection) {
    auto& c = params.displayColors;
    c[4] = {0.2f, 0.4f, 0.6f, 1};
    c[24] = {1, 1, 1, 1};
    c[25] = {1, 0, 0, 1};
    c[26] = {0, 1, 0, 0.5f};
    c[27] = {0, 0, 1, 1};
    c[28] = {1, 1, 0, 1};
    c[29] = {0, 1, 1, 0.5f};
    // Composite 0 free, 1 parametric; one contour each.
    InputProfile2 outline;
    CompositeCurve2 free, shape;
    shape.shapeType = 1;
    outline.appendComposite(free);
    outline.appendComposite(shape);
    ProfileGeometry flattened;
    const Vector2 row0[2] = {{4, 20.5}, {60, 20.5}}, row1[2] = {{4, 40.5}, {60, 40.5}};
    const Vector2 none[2] = {{0, 0}, {0, 0}};
    flattened.addContourWithPoints(kContourOpen, 1, 2, row0, none, none);
    flattened.addContourWithPoints(kContourOpen, 2, 2, row1, none, none);
    struct Case {
        const char* label;
        bool selected, compositesSelected, primary, parentSelected;
        RGBA free, parametric;
    };
    // Blending is off while contours are drawn: the alpha lands in the frame as it is.
    const Case cases[] = {
        {"object not selected", false, true, false, false, {1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}},
        {"composites not selected", true, false, false, false, {1, 1, 1, 0.5f}, {0, 0, 1, 0.5f}},
        {"primary", true, true, true, false, {1, 0, 0, 1}, {1, 1, 0, 1}},
        // The other selected composites keep the primary colour's alpha.
        {"other selected", true, true, false, false, {0, 1, 0, 1}, {0, 1, 1, 1}},
        {"parent selected", true, true, false, true, {0.2f, 0.4f, 0.6f, 1}, {0.2f, 0.4f, 0.6f, 1}},
    };
    glEnable(GL_BLEND);  // put back after the contours
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        clear();
        outline.getComposite(0)->selected = outline.getComposite(1)->selected =
            k.compositesSelected;
        drawProfileOutline(&outline, &flattened, params, 0.5, k.selected, k.primary,
                           k.parentSelected);
        EXPECT_RGBA_NEAR(at(30, 20), k.free, kCurveByte);
        EXPECT_RGBA_NEAR(at(30, 40), k.parametric, kCurveByte);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    }
}

TEST_F(GLCurves, DiscsAndCircles) {
    glColor4f(1, 1, 1, 1);
    drawFilledDisc(20.5, 20.5, 4, 0);
    EXPECT_EQ(at(20, 20), (RGBA{1, 1, 1, 1}));
    EXPECT_EQ(at(23, 20), (RGBA{1, 1, 1, 1}));
    EXPECT_EQ(at(26, 20), kCurveBlack);
    drawCircle(40.5, 40.5, 8, 0);
    EXPECT_EQ(at(40, 40), kCurveBlack);  // an outline only
    EXPECT_GT(litPixels(30, 30, 50, 50), 40);
    drawCircle(10.5, 50.5, 0, 0);
    EXPECT_EQ(litPixels(0, 44, 16, 63), 0);
    // The coarse circle is an outline of sixteen sides through the same radius.
    drawCircleCoarse(50.5, 12.5, 8, 0);
    EXPECT_EQ(at(50, 12), kCurveBlack);
    EXPECT_EQ(at(58, 12), (RGBA{1, 1, 1, 1}));
    EXPECT_GT(litPixels(41, 3, 60, 22), 40);
}

}  // namespace
