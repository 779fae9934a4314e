// The views' guides, drawn one unit a pixel (lines on pixel centres) and read back: the
// orthographic and ground grids with their ends, light and camera icons and their colours, axis
// crosses, the wind arrow's frame, the line list and the sketch polyline.

// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/render_gl_fixture.h"

#include "render/gl/gl_scene_guides.h"

#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "render/gl/gl_camera_setup.h"
#include "render/view_render_params.h"
#include "tests/render/gl_frame_target.h"
#include "tests/support/gl_driver_pin.h"

namespace {

[[maybe_unused]] auto* const kGLSceneGuidesDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

using RGBA = std::array<float, 4>;
const RGBA kGuideBlack{0, 0, 0, 1};

TEST(DirectionFrame, ZAxisFollowsTheDirection) {
    struct Case {
        Vector3 d, u, v;
    };
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 0.6, 0.8}, {0, -0.8, 0.6}, {0, 0, 0}},  // v checked below
    };
    for (const Case& c : cases) {
        const Matrix4 m = frameFromDirection(c.d);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m.getAxis(2)[k], c.d[k], 1e-12);
            EXPECT_NEAR(m.getAxis(0)[k], c.u[k], 1e-12);
        }
        // A right-handed orthonormal frame: x cross y = z.
        const Vector3 x = m.getAxis(0), y = m.getAxis(1);
        const Vector3 z = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2],
                           x[0] * y[1] - x[1] * y[0]};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(z[k], c.d[k], 1e-12);
        EXPECT_EQ(m.getTranslation(), (Vector3{0, 0, 0}));
    }
}

// A 224 x 224 view of -112..112 in x and y, lines on pixel centres: point (x, y) lands on pixel
// (112 + x, 112 + y).
class GLGuides : public RenderGL {
  protected:
    static constexpr int kSize = 224;
    void SetUp() override {
        RenderGL::SetUp();
        useContext2();
        target = std::make_unique<GLFrameTarget>(kSize, kSize);
        ASSERT_TRUE(target->isComplete());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-112, 112, -112, 112, -2000, 2000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslated(0.5, 0.5, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int i = 0; i < ViewRenderParams::kDisplayColorCount; ++i)
            params.displayColors[i] = {0, 0, 0, 1};
    }
    void TearDown() override {
        target.reset();
        RenderGL::TearDown();
    }
    RGBA at(int x, int y) const { return target->pixel(112 + x, 112 + y); }
    // Looking down on the ground: world z becomes the view's -y.
    static void lookDown() { glRotated(90, 1, 0, 0); }

    std::unique_ptr<GLFrameTarget> target;
    SceneX scene;
    ViewRenderParams params;
};

TEST_F(GLGuides, OrthoGridStopsBelowItsEndValue) {
    params.showOrthoGrid = 1;
    params.orthoLeft = params.orthoBottom = -25;
    params.orthoRight = params.orthoTop = 25;
    params.orthoGridSpacing = 10;
    params.displayColors[15] = {1, 0, 0, 1};
    params.displayColors[16] = {0, 1, 0, 1};
    drawOrthoGrid(&scene, params, nullptr);
    // Lines from trunc(-2.5) x 10 - 10 = -30 while below trunc(2.5) x 10 + 10 = 30.
    for (int x : {-30, -20, -10, 10, 20})
        EXPECT_EQ(at(x, 5), (RGBA{1, 0, 0, 1})) << x;
    EXPECT_EQ(at(30, 5), kGuideBlack);
    EXPECT_EQ(at(-25, 5), kGuideBlack);
    // Each reaches a unit beyond the visible rectangle.
    EXPECT_EQ(at(10, 25), (RGBA{1, 0, 0, 1}));
    EXPECT_EQ(at(10, 27), kGuideBlack);
    // The axes over them, two pixels wide.
    EXPECT_EQ(at(0, 5), (RGBA{0, 1, 0, 1}));
    EXPECT_EQ(at(5, 0), (RGBA{0, 1, 0, 1}));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    // Lines five pixels apart or closer are left out; the axes stay.
    glClear(GL_COLOR_BUFFER_BIT);
    params.orthoPixelSize = 2;
    drawOrthoGrid(&scene, params, nullptr);
    EXPECT_EQ(at(10, 5), kGuideBlack);
    EXPECT_EQ(at(0, 5), (RGBA{0, 1, 0, 1}));
    // A spacing no grid can show draws no line rather than hanging.
    glClear(GL_COLOR_BUFFER_BIT);
    params.orthoPixelSize = 0;
    params.orthoGridSpacing = 1e-30;
    drawOrthoGrid(&scene, params, nullptr);
}

TEST_F(GLGuides, GroundGridIncludesItsExtent) {
    params.selectionFlag2 = 1;
    params.groundGridExtent = 100;
    params.groundGridSpacing = 25;
    params.displayColors[13] = {1, 0, 0, 1};
    params.displayColors[14] = {0, 1, 0, 1};
    lookDown();
    drawGroundGrid(&scene, params);
    for (int t : {25, 50, 75, 100}) {
        EXPECT_EQ(at(t, 10), (RGBA{1, 0, 0, 1})) << t;  // the lines along z at x = t
        EXPECT_EQ(at(-t, 10), (RGBA{1, 0, 0, 1})) << t;
        EXPECT_EQ(at(10, -t), (RGBA{1, 0, 0, 1})) << t;  // along x at z = t
    }
    EXPECT_EQ(at(101, 10), kGuideBlack);
    EXPECT_EQ(at(0, 10), (RGBA{0, 1, 0, 1}));
    EXPECT_EQ(at(10, 0), (RGBA{0, 1, 0, 1}));
    // Only in the editing display.
    glClear(GL_COLOR_BUFFER_BIT);
    params.selectionFlag2 = 0;
    drawGroundGrid(&scene, params);
    EXPECT_EQ(at(25, 10), kGuideBlack);
}

TEST_F(GLGuides, LightIconsTakeTheLightColour) {
    struct Case {
        const char* label;
        int type;
        ColorF colour;
        double intensity;
        RGBA icon;
    };
    const Case cases[] = {
        {"bright white", ShadingLight::kPoint, {1, 1, 1, 1}, 2, {0.95f, 0.95f, 0.95f, 1}},
        {"dim", ShadingLight::kPoint, {1, 1, 1, 1}, 0.05, {0.1f, 0.1f, 0.1f, 1}},
        {"red", ShadingLight::kPoint, {1, 0, 0, 1}, 1, {1, 0, 0, 1}},
        {"ambient: none", ShadingLight::kAmbient, {1, 1, 1, 1}, 1, kGuideBlack},
    };
    params.showLightIcons = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        glClear(GL_COLOR_BUFFER_BIT);
        auto* light = new LightX(&scene, "Light");
        light->setType(c.type);
        light->setColor(c.colour.data());
        light->setIntensity(c.intensity);
        drawLightIcons(&scene, params);
        // The circle of radius 35 through (0, 35) and a ray from 42 to 49; nothing inside but
        // the second circle, seen edge on along x = 0.
        EXPECT_RGBA_NEAR(at(0, 35), c.icon, 1.0f / 255);
        EXPECT_RGBA_NEAR(at(0, 45), c.icon, 1.0f / 255);
        EXPECT_EQ(at(5, 0), kGuideBlack);
        delete light;
    }
    // Hidden lights, or the flag off, show nothing.
    glClear(GL_COLOR_BUFFER_BIT);
    auto* hidden = new LightX(&scene, "Hidden");
    hidden->setVisible(false);
    drawLightIcons(&scene, params);
    params.showLightIcons = 0;
    auto* shown = new LightX(&scene, "Shown");
    drawLightIcons(&scene, params);
    EXPECT_EQ(at(0, 35), kGuideBlack);
    delete hidden;
    delete shown;

    // A spot light's cone: its axis 350 long down the light's -z, here the view's -y.
    glClear(GL_COLOR_BUFFER_BIT);
    params.showLightIcons = 1;
    auto* spot = new LightX(&scene, "Spot");
    spot->setType(ShadingLight::kSpot);
    spot->getTransform().setMatrix(makeRotationBetweenVectors({0, 0, -1}, {0, -1, 0}));
    drawLightIcons(&scene, params);
    EXPECT_RGBA_NEAR(at(0, -100), (RGBA{0.95f, 0.95f, 0.95f, 1}), 1.0f / 255);
}

TEST_F(GLGuides, DefaultCameraIconUnlessTheViewLooksThroughIt) {
    params.showDefaultCameraIcon = 1;
    params.displayColors[0] = {1, 0, 0, 1};
    auto* camera = new CameraX(&scene, kDefaultCameraName);
    camera->setMode(Camera::TRANSFORM);
    auto* other = new CameraX(&scene, "Camera");
    drawDefaultCameraIcon(&scene, params, camera);
    EXPECT_EQ(at(10, 0), kGuideBlack);
    drawDefaultCameraIcon(&scene, params, other);
    EXPECT_EQ(at(10, 0), (RGBA{1, 0, 0, 1}));  // the body's side, seen end on
    EXPECT_EQ(at(-10, 5), (RGBA{1, 0, 0, 1}));
}

TEST_F(GLGuides, AxisCrossesLineListAndSketch) {
    params.displayColors[12] = {1, 0, 0, 1};
    params.displayColors[4] = {0, 0, 1, 1};
    drawAxisCross(params, makeTranslationMatrix(50, 50, 0), {0, 0, 0}, true, false, false);
    drawAxisCross(params, Matrix4(), {-50, -50, 0}, false, true, true);
    EXPECT_EQ(at(59, 50), (RGBA{1, 0, 0, 1}));
    EXPECT_EQ(at(61, 50), kGuideBlack);
    EXPECT_EQ(at(-49, -50), (RGBA{0, 0, 1, 1}));
    EXPECT_EQ(at(-47, -50), kGuideBlack);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));

    // Three points make one segment, each point in its own colour when all have one.
    params.showLineList = 1;
    params.linePoints.append({-100, 80, 0});
    params.linePoints.append({-60, 80, 0});
    params.linePoints.append({-100, 90, 0});
    params.lineColors.append({0, 1, 0, 1});
    params.lineColors.append({0, 1, 0, 1});
    params.lineColors.append({0, 1, 0, 1});
    drawLineList(&scene, params);
    EXPECT_EQ(at(-80, 80), (RGBA{0, 1, 0, 1}));
    EXPECT_EQ(at(-100, 90), kGuideBlack);

    params.orthoPixelSize = 1;
    params.displayColors[17] = {1, 1, 0, 1};
    params.sketchPoints.append({80, -80});
    params.sketchPoints.append({100, -80});
    drawSketchPolyline(&scene, params);
    EXPECT_EQ(at(78, -82), (RGBA{1, 1, 0, 1}));  // the square, 3 pixels about the first point
    EXPECT_EQ(at(83, -78), (RGBA{1, 1, 0, 1}));
    EXPECT_EQ(at(80, -75), kGuideBlack);
    EXPECT_EQ(at(90, -80), (RGBA{1, 1, 0, 1}));
}

TEST_F(GLGuides, WindArrowAlongItsDirection) {
    glPushAttrib(GL_DEPTH_BUFFER_BIT);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawDirectionArrow(params, {3, 0, 0});  // not unit: taken as its direction
    glPopAttrib();
    // Along x up to its head at 50, blended at a quarter of its blue (where lines do not cross);
    // nothing across it.
    float faintest = 1;
    for (int y = -6; y <= 6; ++y)
        for (int x = 44; x <= 52; ++x)
            if (at(x, y)[2] > 0) faintest = std::min(faintest, at(x, y)[2]);
    EXPECT_NEAR(faintest, 0.25f, 1.5f / 255);
    int waveAt45 = 0;
    for (int y = -3; y <= 3; ++y)
        waveAt45 += at(-45, y) != kGuideBlack;
    EXPECT_GT(waveAt45, 0);
    EXPECT_EQ(at(55, 0), kGuideBlack);
    EXPECT_EQ(at(0, 50), kGuideBlack);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

}  // namespace
