// The screen overlays over a fixed picture (a grey clear with a blue triangle over its lower-left
// half), each compared with its reference picture and probed where its geometry puts lines and
// bands, and the GL state after each compared with the state before; the frame area and the mask
// colours; and, through the scene drawing, an object at the frame mask's edge in a view lying at
// the edge of the rendered frame.

// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/cube_scene_fixture.h"

#include "render/gl/gl_screen_overlays.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "render/gl/gl_camera_setup.h"
#include "render/gl/gl_scene_drawing.h"
#include "render/view_render_params.h"
#include "tests/render/gl_frame_target.h"
#include "tests/render/gl_state_snapshot.h"
#include "tests/render/reference_images.h"
#include "tests/support/gl_driver_pin.h"

namespace {

[[maybe_unused]] auto* const kGLScreenOverlaysDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

using RGBA = std::array<float, 4>;
const RGBA kClearGrey{0.5f, 0.5f, 0.5f, 1};
const RGBA kTriangleBlue{0.1f, 0.2f, 0.9f, 1};

TEST(FrameArea, LetterboxOrPillarboxFromTheAspects) {
    struct Case {
        double outW, outH, frameW, frameH, pixelAspect;
        bool letterboxed;
        double width, height, padX, padY;
    };
    const Case cases[] = {
        // A 16:9 frame in a 4:3 view: bands above and below.
        {640, 480, 1920, 1080, 1.0, true, 640, 360, 0, 60},
        // A 4:3 frame in a 2:1 view: bands left and right.
        {200, 100, 80, 60, 1.0, false, 400.0 / 3, 100, 33, 0},
        // Non-square pixels count: 720 x 486 at 0.9 is 1.333 wide.
        {400, 200, 720, 486, 0.9, false, 720 * 0.9 / 486 * 200, 200, 67, 0},
        // The same aspect: the frame fills the view.
        {300, 150, 600, 300, 1.0, false, 300, 150, 0, 0},
    };
    for (const Case& c : cases) {
        ViewRenderParams p;
        p.outputWidth = c.outW;
        p.outputHeight = c.outH;
        p.frameWidth = c.frameW;
        p.frameHeight = c.frameH;
        p.pixelAspect = c.pixelAspect;
        int padX = 0, padY = 0;
        computeLetterboxPads(nullptr, p, padX, padY);
        const FrameArea frame = frameAreaOf(p);
        SCOPED_TRACE(std::to_string(c.outW) + " x " + std::to_string(c.outH));
        EXPECT_EQ(frame.letterboxed, c.letterboxed);
        EXPECT_NEAR(frame.height, c.height, 1e-9);
        if (c.padX || c.padY) {
            EXPECT_NEAR(frame.width, c.width, 1e-9);
            EXPECT_EQ(frame.left, c.padX);
            EXPECT_EQ(frame.bottom, c.padY);
        }
        EXPECT_EQ(frame.right, c.outW - padX);
        EXPECT_EQ(frame.top, c.outH - padY);
    }
}

TEST(FrameMaskColours, LightOverDarkBackgroundsAndBlackOverLightOnes) {
    struct Case {
        ColorF background, line, mask;
    };
    const Case cases[] = {
        {{0.1f, 0.1f, 0.1f, 1}, {0.39f, 0.39f, 0.39f, 1}, {0.78f, 0.78f, 0.78f, 0.3f}},
        {{0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 1}, {0, 0, 0, 0.3f}},
        // Luminance 0.37333 x 0.35 = 0.131: just light enough for black.
        {{0.35f, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 0.3f}},
        {{0.34f, 0, 0, 1}, {0.39f, 0.39f, 0.39f, 1}, {0.78f, 0.78f, 0.78f, 0.3f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(contrastLineColor(c.background), c.line);
        EXPECT_EQ(contrastMaskColor(c.background), c.mask);
    }
}

// Red, green and blue within 0.02 (alpha, blended too, is left out).
::testing::AssertionResult sameRgb(const RGBA& actual, const RGBA& expected) {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(actual[size_t(i)] - expected[size_t(i)]) > 0.02f)
            return ::testing::AssertionFailure()
                   << "(" << actual[0] << ", " << actual[1] << ", " << actual[2] << ") is not ("
                   << expected[0] << ", " << expected[1] << ", " << expected[2] << ")";
    return ::testing::AssertionSuccess();
}

// The offline label of the tests: alpha 1 in its left half, 0 in its right half.
FloatImage halfLitLabel() {
    FloatImage image;
    image.width = 128;
    image.height = 16;
    image.rgba.assign(size_t(128 * 16 * 4), 1.0f);
    for (int y = 0; y < 16; ++y)
        for (int x = 64; x < 128; ++x) image.rgba[size_t((y * 128 + x) * 4 + 3)] = 0.0f;
    return image;
}

// The view's pixels under an overlay: a W x H frame over the fixed picture, the pads of the
// parameters' frame aspect worked out as the camera set-up does.
class ScreenOverlays : public RenderGL {
  protected:
    void SetUp() override {
        RenderGL::SetUp();
        useContext2();
        resources[kOfflineLabelResource] = halfLitLabel();
    }
    void TearDown() override {
        target.reset();
        RenderGL::TearDown();
    }

    void drawOver(int width, int height, double frameWidth, double frameHeight,
                  const std::function<void(ViewRenderParams&)>& overlay) {
        target = std::make_unique<GLFrameTarget>(width, height);
        ASSERT_TRUE(target->isComplete());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, width, 0, height, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        clearAndTriangle(width, height, kClearGrey, kTriangleBlue);
        params.outputWidth = width;
        params.outputHeight = height;
        params.frameWidth = frameWidth;
        params.frameHeight = frameHeight;
        params.backgroundColor = {0.5f, 0.5f, 0.5f, 1};
        int padX = 0, padY = 0;
        computeLetterboxPads(nullptr, params, padX, padY);
        setUnusualGLState();
        const GLStateSnapshot before = GLStateSnapshot::take();
        overlay(params);
        EXPECT_TRUE(sameGLState(before, GLStateSnapshot::take()));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    RGBA at(int x, int y) const { return target->pixel(x, y); }
    // A line along the pixel edge at x (vertical) or y lights the pixels on one side of it or
    // the other: the colour in column x or x - 1 (row y or y - 1).
    bool litAcross(int x, int y, bool vertical, const RGBA& colour) const {
        const RGBA a = at(x, y), b = vertical ? at(x - 1, y) : at(x, y - 1);
        return near(a, colour) || near(b, colour);
    }
    static bool near(const RGBA& a, const RGBA& b) { return sameRgb(a, b); }
    ::testing::AssertionResult matches(const char* name) const {
        return rendertest::matchesReference(target->picture(), name, 2, 4);
    }

    ViewRenderParams params;
    std::unique_ptr<GLFrameTarget> target;
};

TEST_F(ScreenOverlays, LetterboxMaskDarkensTheBandsOutsideTheFrame) {
    // A 16:9 frame in a 160 x 120 view: pad trunc((120 - 90) / 2) = 15.
    drawOver(160, 120, 1920, 1080, [](ViewRenderParams& p) { drawFrameMask(nullptr, p); });
    ASSERT_EQ(params.letterboxPadY, 15);
    // Black at alpha 0.3 over the grey background; the picture inside untouched.
    EXPECT_TRUE(sameRgb(at(10, 5), (RGBA{0.07f, 0.14f, 0.63f, 1})));
    EXPECT_TRUE(sameRgb(at(100, 110), (RGBA{0.35f, 0.35f, 0.35f, 1})));
    EXPECT_TRUE(sameRgb(at(130, 60), kClearGrey));
    EXPECT_TRUE(sameRgb(at(10, 60), kTriangleBlue));
    EXPECT_TRUE(litAcross(120, 15, false, {0, 0, 0, 1}));
    EXPECT_TRUE(litAcross(120, 105, false, {0, 0, 0, 1}));
    EXPECT_TRUE(matches("overlay_letterbox_mask"));
}

TEST_F(ScreenOverlays, PillarboxMaskIsOpaqueWithTheFlag) {
    // A 4:3 frame in a 200 x 100 view: pad trunc((200 - 133) / 2) = 33.
    params.opaqueFrameMask = 1;
    drawOver(200, 100, 80, 60, [](ViewRenderParams& p) { drawFrameMask(nullptr, p); });
    ASSERT_EQ(params.letterboxPadX, 33);
    EXPECT_TRUE(sameRgb(at(10, 80), (RGBA{0, 0, 0, 1})));
    EXPECT_TRUE(sameRgb(at(190, 10), (RGBA{0, 0, 0, 1})));
    EXPECT_TRUE(sameRgb(at(100, 80), kClearGrey));
    EXPECT_TRUE(sameRgb(at(40, 10), kTriangleBlue));
    EXPECT_TRUE(matches("overlay_pillarbox_mask"));
}

TEST_F(ScreenOverlays, NoMaskWhenTheFrameFillsTheView) {
    drawOver(160, 120, 640, 480, [](ViewRenderParams& p) { drawFrameMask(nullptr, p); });
    EXPECT_TRUE(sameRgb(at(10, 5), kTriangleBlue));
    EXPECT_TRUE(sameRgb(at(100, 118), kClearGrey));
}

TEST_F(ScreenOverlays, TwelfthsGridStressesTheQuarters) {
    // A 240 x 120 frame filling the view: vertical lines every 20 pixels.
    params.twelveFieldGrid = 1;
    drawOver(240, 120, 240, 120, [](ViewRenderParams& p) { drawFrameGuides(nullptr, p); });
    const RGBA quarter{0.6f, 0.6f, 0.6f, 1}, middle{0.5f, 0.5f, 0.5f, 1}, faint{0.7f, 0.7f, 0.7f, 1};
    // Probed between the lines of the other direction (x multiples of 20, y of 10).
    EXPECT_TRUE(litAcross(60, 95, true, quarter));
    EXPECT_TRUE(litAcross(180, 95, true, quarter));
    EXPECT_TRUE(litAcross(120, 95, true, middle));
    EXPECT_TRUE(litAcross(40, 95, true, faint));
    EXPECT_TRUE(litAcross(80, 95, true, faint));
    EXPECT_TRUE(litAcross(190, 80, false, faint));
    EXPECT_TRUE(litAcross(190, 30, false, quarter));
    EXPECT_TRUE(litAcross(190, 60, false, middle));
    // No centre cross with the twelfths alone.
    EXPECT_TRUE(sameRgb(at(125, 65), kClearGrey));
    EXPECT_TRUE(matches("overlay_twelfths"));
}

TEST_F(ScreenOverlays, SafeAreasThirdsAndCentreInsideThePads) {
    params.actionSafe = params.titleSafe = params.lowerThird = params.upperThird = 1;
    params.fourByThreeIn16x9 = 1;
    // A 16:9 frame, 160 x 90, between pads of 15 in a 160 x 120 view.
    drawOver(160, 120, 1920, 1080, [](ViewRenderParams& p) { drawFrameGuides(nullptr, p); });
    const RGBA guide{0.5f, 0.5f, 0.5f, 1};
    // Action safe 5 % in: x 8 and y 15 + 4.5; title safe 10 %: x 16.
    EXPECT_TRUE(litAcross(9, 60, true, guide) || litAcross(8, 60, true, guide));
    EXPECT_TRUE(litAcross(16, 60, true, guide) || litAcross(17, 60, true, guide));
    // The thirds at 15 + 30 and 15 + 60, across the frame.
    EXPECT_TRUE(litAcross(100, 45, false, guide) || litAcross(100, 46, false, guide));
    EXPECT_TRUE(litAcross(100, 75, false, guide) || litAcross(100, 76, false, guide));
    // The 4:3 edges at 160 / 8 = 20 from the sides.
    EXPECT_TRUE(litAcross(20, 100, true, guide) || litAcross(21, 100, true, guide));
    EXPECT_TRUE(litAcross(140, 100, true, guide) || litAcross(141, 100, true, guide));
    // Nothing outside the frame area.
    EXPECT_TRUE(sameRgb(at(100, 110), kClearGrey));
    EXPECT_TRUE(matches("overlay_safe_areas"));
}

TEST_F(ScreenOverlays, NoGuideFlagDrawsNothing) {
    drawOver(160, 120, 160, 120, [](ViewRenderParams& p) { drawFrameGuides(nullptr, p); });
    EXPECT_TRUE(matches("overlay_fixed_picture"));
}

TEST_F(ScreenOverlays, ActiveBorderRingsTheViewInYellow) {
    params.highlightViewBorder = 1;
    drawOver(160, 120, 160, 120, [](ViewRenderParams& p) { drawViewBorder(nullptr, p); });
    const RGBA yellow{1, 0.91f, 0, 1};
    EXPECT_TRUE(sameRgb(at(0, 60), yellow));
    EXPECT_TRUE(sameRgb(at(159, 60), yellow));
    EXPECT_TRUE(sameRgb(at(80, 0), yellow));
    EXPECT_TRUE(sameRgb(at(80, 119), yellow));
    EXPECT_TRUE(sameRgb(at(1, 60), kTriangleBlue));
    EXPECT_TRUE(matches("overlay_active_border"));
}

TEST_F(ScreenOverlays, ThickBorderHasGreyRingsAndCornerSquares) {
    params.thickViewBorder = 1;
    params.viewBorderWidth = 3;
    drawOver(160, 120, 160, 120, [](ViewRenderParams& p) { drawViewBorder(nullptr, p); });
    const RGBA ring{0.237f, 0.237f, 0.237f, 1}, corner{0.5f, 0.5f, 0.5f, 1};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("ring " + std::to_string(i));
        EXPECT_TRUE(sameRgb(at(159 - i, 60), ring));
    }
    EXPECT_TRUE(sameRgb(at(156, 60), kClearGrey));
    // Squares of side 5 in the corners, over the rings.
    EXPECT_TRUE(sameRgb(at(4, 4), corner));
    EXPECT_TRUE(sameRgb(at(155, 115), corner));
    EXPECT_TRUE(sameRgb(at(5, 5), kTriangleBlue));
    EXPECT_TRUE(matches("overlay_thick_border"));
}

TEST_F(ScreenOverlays, CursorSquareAndMarqueeWithYDownwards) {
    // A pillarboxed 160 x 120 view: window y runs down from 120.
    params.cursorSquare = {100, 50, 7, 7};
    params.marquee = {20, 10, 60, 40};
    drawOver(160, 120, 80, 120, [](ViewRenderParams& p) { drawCursorAndMarquee(nullptr, p); });
    const RGBA cursor{0.75f, 0.75f, 0.75f, 1}, red{0.9f, 0.2f, 0.2f, 1};
    // Cursor corners at x 97 and 103, y 120 - 47 = 73 and 120 - 53 = 67.
    EXPECT_TRUE(litAcross(97, 70, true, cursor));
    EXPECT_TRUE(litAcross(103, 70, true, cursor));
    EXPECT_TRUE(litAcross(100, 73, false, cursor));
    EXPECT_TRUE(litAcross(100, 67, false, cursor));
    // Marquee from y 110 down to 80.
    EXPECT_TRUE(litAcross(40, 110, false, red));
    EXPECT_TRUE(litAcross(40, 80, false, red));
    EXPECT_TRUE(litAcross(20, 95, true, red));
    EXPECT_TRUE(litAcross(60, 95, true, red));
    EXPECT_TRUE(sameRgb(at(40, 95), kClearGrey));
    EXPECT_TRUE(matches("overlay_cursor_marquee"));
}

TEST_F(ScreenOverlays, ClosedMarqueeAndNoCursorDrawNothing) {
    params.marquee = {20, 10, 20, 10};
    drawOver(160, 120, 160, 120, [](ViewRenderParams& p) { drawCursorAndMarquee(nullptr, p); });
    EXPECT_TRUE(matches("overlay_fixed_picture"));
}

TEST_F(ScreenOverlays, OfflineBannerFramesTheFrameWhileOffline) {
    host.offline = true;
    // Pads of 15 above and below: bands from y 16 to 43 and from 78 to 105.
    drawOver(160, 120, 1920, 1080, [](ViewRenderParams& p) { drawOfflineBanner(p); });
    const RGBA band{0.55f, 0.45f, 0.45f, 1};
    EXPECT_TRUE(sameRgb(at(150, 20), band));
    EXPECT_TRUE(sameRgb(at(150, 100), band));
    EXPECT_TRUE(sameRgb(at(150, 60), band));  // the right band
    EXPECT_TRUE(sameRgb(at(80, 60), kClearGrey));
    EXPECT_TRUE(sameRgb(at(150, 8), kClearGrey));
    // The label centred on y 15 + 16.5, its lit half left of the centre.
    EXPECT_TRUE(sameRgb(at(60, 31), (RGBA{1, 1, 1, 1})));
    EXPECT_TRUE(sameRgb(at(130, 31), band));
    EXPECT_TRUE(sameRgb(at(60, 91), (RGBA{1, 1, 1, 1})));
    EXPECT_TRUE(matches("overlay_offline_banner"));
}

TEST_F(ScreenOverlays, NoBannerWhileOnline) {
    drawOver(160, 120, 1920, 1080, [](ViewRenderParams& p) { drawOfflineBanner(p); });
    EXPECT_TRUE(matches("overlay_fixed_picture"));
}

// A view of a 4:3 frame twice as wide as high, and the frame rendered by itself: a cube whose
// right face stands at the edge of the rendered frame reaches the frame mask's edge in the view,
// and its left face lies as far into the frame area as into the render.
class GuideEdge : public CubeScene {};

// The first and last columns of row y where red stands out.
std::pair<int, int> redSpan(const GLFrameTarget& target, int y) {
    int first = -1, last = -1;
    for (int x = 0; x < target.width(); ++x) {
        const RGBA p = target.pixel(x, y);
        if (p[0] - p[1] > 0.3f) {
            if (first < 0) first = x;
            last = x;
        }
    }
    return {first, last};
}

TEST_F(GuideEdge, ObjectAtTheMaskEdgeIsAtTheRenderedFramesEdge) {
    useContext2();
    camera->setName(kDefaultCameraName);
    params.cameraName = kDefaultCameraName;
    constexpr double kSize = 40;
    // The frame's half width at the cube's front face, 200 - 20 from the camera.
    const double half = camera->getAperture() * (200 - kSize / 2) / (2 * camera->getLens());
    cube("Edge", kSize, {half - kSize / 2, 0, 0}, "Red");

    params.outputWidth = params.frameWidth = 80;
    params.outputHeight = params.frameHeight = 60;
    std::pair<int, int> render;
    {
        GLFrameTarget target(80, 60);
        ASSERT_EQ(drawSceneGL(&scene, params), kFrameDrawn);
        render = redSpan(target, 30);
    }
    ASSERT_GT(render.first, 0);
    EXPECT_GE(render.second, 78);  // to the frame's edge

    ViewRenderParams view = params;
    view.outputWidth = 200;
    view.outputHeight = 100;
    view.showFrameGuides = 1;
    GLFrameTarget target(200, 100);
    ASSERT_EQ(drawSceneGL(&scene, view), kFrameDrawn);
    ASSERT_EQ(view.letterboxPadX, 33);
    const std::pair<int, int> shown = redSpan(target, 50);
    // The mask's right edge line is at 200 - 33 - 1.
    EXPECT_NEAR(shown.second, 166, 1.0);
    const FrameArea frame = frameAreaOf(view);
    EXPECT_NEAR((shown.first - frame.left) / frame.width, render.first / 80.0, 1.5 / 80);
}

}  // namespace
