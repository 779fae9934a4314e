// The background of the OpenGL views: when it is drawn, where its quad stands (attached to the
// camera or placed freely), the picture of its image map stretched over the camera's frame at the
// background opacity, the checkerboard, and the state it leaves. Frames are read back on headless
// EGL.

// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/render_gl_materials.h"

#include "render/gl/gl_background.h"

#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "materials/image_map.h"
#include "materials/material_classes.h"
#include "objects/cameras/camera.h"
#include "render/gl/gl_camera_setup.h"
#include "render/gl/gl_frame_state.h"
#include "render/view_render_params.h"
#include "tests/materials/material_test_support.h"
#include "tests/render/gl_frame_target.h"
#include "tests/support/gl_driver_pin.h"

namespace {

[[maybe_unused]] auto* const kDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

constexpr float kByte = 1.0f / 255.0f;
const std::array<float, 4> kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1},
    kYellow{1, 1, 0, 1}, kBlack{0, 0, 0, 1};

void expectCorners(const std::array<Vector3, 4>& corners, const std::array<Vector3, 4>& expected) {
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(corners[i][k], expected[i][k], 1e-9) << "corner " << i << " axis " << k;
}

TEST(BackgroundQuad, FreeQuadTakesThePictureSizeUnderTheBackgroundTransform) {
    ViewRenderParams params;
    params.backgroundOnCamera = 0;
    std::array<Vector3, 4> corners;
    ASSERT_TRUE(backgroundQuadCorners(params, nullptr, 640, 480, corners));
    expectCorners(
        corners,
        {{{-320, -240, -9000}, {320, -240, -9000}, {320, 240, -9000}, {-320, 240, -9000}}});
    params.backgroundTransform.setTranslate({10, 20, 30});
    params.backgroundTransform.setScale({2, 1, 0.5});
    ASSERT_TRUE(backgroundQuadCorners(params, nullptr, 640, 480, corners));
    expectCorners(
        corners,
        {{{-630, -220, -4470}, {650, -220, -4470}, {650, 260, -4470}, {-630, 260, -4470}}});
}

TEST(BackgroundQuad, AttachedQuadFillsTheCameraFrameNearItsFarClip) {
    SceneX scene;
    CameraX camera(&scene, "Camera");
    camera.setMode(Camera::TRANSFORM);
    camera.getTransform().setMatrix(makeTranslationMatrix(0, 0, 100));
    camera.setClip(1, 1000);
    ViewRenderParams params;
    params.frameWidth = 300;
    params.frameHeight = 200;  // frame aspect 1.5
    std::array<Vector3, 4> corners;

    camera.setProjection(Camera::ORTHOGRAPHIC);
    camera.setOrthoWidth(300);
    ASSERT_TRUE(backgroundQuadCorners(params, &camera, 0, 0, corners));
    expectCorners(corners,
                  {{{-150, -100, -850}, {150, -100, -850}, {150, 100, -850}, {-150, 100, -850}}});

    // Perspective: the aperture 35 over the lens 50 at 950 units spans 665.
    camera.setProjection(Camera::PERSPECTIVE);
    params.pixelAspect = 2;  // frame aspect 3
    ASSERT_TRUE(backgroundQuadCorners(params, &camera, 0, 0, corners));
    const double a = 332.5, b = a / 3;
    expectCorners(corners, {{{-a, -b, -850}, {a, -b, -850}, {a, b, -850}, {-a, b, -850}}});

    EXPECT_FALSE(backgroundQuadCorners(params, nullptr, 640, 480, corners));
}

// A 64 x 64 view through a camera at the origin, its frame filled by an attached background of a
// 4 x 4 picture: red, green, blue and yellow quarters (from the top left, clockwise: red, green,
// yellow, blue).
class GLBackground : public RenderGLMaterials {
  protected:
    static constexpr int kSize = 64;

    void SetUp() override {
        RenderGLMaterials::SetUp();
        picture = folder.file("quarters.tpic");
        writeTestPicture(picture, 4, 4, [](int x, int y) -> std::array<uint8_t, 4> {
            if (y < 2)
                return x < 2 ? std::array<uint8_t, 4>{255, 0, 0, 255}
                             : std::array<uint8_t, 4>{0, 255, 0, 255};
            return x < 2 ? std::array<uint8_t, 4>{0, 0, 255, 255}
                         : std::array<uint8_t, 4>{255, 255, 0, 255};
        });
        map = new ImageMap(&scene, "Backdrop");
        map->setImagePath(picture.c_str());
        camera = new CameraX(&scene, "Camera");
        camera->setMode(Camera::TRANSFORM);

        target = std::make_unique<GLFrameTarget>(kSize, kSize);
        ASSERT_TRUE(target->isComplete());
        params.outputWidth = params.outputHeight = kSize;
        params.frameWidth = params.frameHeight = kSize;
        params.fitToCameraAspect = 1;
        params.cameraName = "Camera";
        params.useBackgroundImage = 1;
        params.backgroundImageMap.set(scene.getNameTable(), "Backdrop");
        params.backgroundImageWidth = 4;
        params.backgroundImageHeight = 4;
        params.clearColor = {0, 0, 0, 1};
    }
    void TearDown() override {
        target.reset();
        RenderGLMaterials::TearDown();
    }

    // A frame as the scene drawing begins it: cleared, the camera set up, then the background.
    void drawFrame() {
        beginFrameGL(&scene, params);
        setupCameraGL(&scene, params, *camera);
        drawBackgroundImageGL(&scene, params);
    }

    // The middle pixels of the frame's four quarters: top left, top right, bottom left, bottom
    // right.
    std::array<std::array<float, 4>, 4> quarters() const {
        return {target->pixel(16, 48), target->pixel(48, 48), target->pixel(16, 16),
                target->pixel(48, 16)};
    }

    TestPictureCodec codec;
    TempFolder folder;
    std::string picture;
    ImageMap* map = nullptr;
    CameraX* camera = nullptr;
    std::unique_ptr<GLFrameTarget> target;
    ViewRenderParams params;
};

TEST_F(GLBackground, AttachedPictureIsStretchedOverTheCameraFrameAndMarksItsMap) {
    map->setInUse(false);
    drawFrame();
    const auto q = quarters();
    EXPECT_RGBA_NEAR(q[0], kRed, kByte);
    EXPECT_RGBA_NEAR(q[1], kGreen, kByte);
    EXPECT_RGBA_NEAR(q[2], kBlue, kByte);
    EXPECT_RGBA_NEAR(q[3], kYellow, kByte);
    EXPECT_TRUE(map->isInUse());

    // The state it leaves: blending and texturing off, lighting off, the alpha test passing all.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    GLint value = 0;
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &value);
    EXPECT_EQ(value, GL_LEQUAL);
    GLint minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
}

TEST_F(GLBackground, OpacityBlendsColourAndAccumulatesAlpha) {
    params.backgroundOpacity = 0.5;
    params.clearColor = {0, 0, 1, 0};
    drawFrame();
    // Colour: half the picture over the clear colour; alpha: the opacity over the clear alpha,
    // as the buffers of the multipass renderer take a separate function for it.
    ASSERT_TRUE(openGLSetup().pbuffers);
    EXPECT_RGBA_NEAR(target->pixel(16, 48), (std::array<float, 4>{0.5f, 0, 0.5f, 0.5f}), 2 * kByte);
    EXPECT_RGBA_NEAR(target->pixel(48, 48), (std::array<float, 4>{0, 0.5f, 0.5f, 0.5f}), 2 * kByte);

    // Without pbuffers the colour function serves the alpha too: 0.5 x 0.5 over 0.
    openGLSetup().pbuffers = false;
    drawFrame();
    EXPECT_RGBA_NEAR(target->pixel(16, 48), (std::array<float, 4>{0.5f, 0, 0.5f, 0.25f}),
                     2 * kByte);
    openGLSetup().pbuffers = true;
}

TEST_F(GLBackground, DrawnOnlyWhenAskedAndComplete) {
    struct Case {
        const char* label;
        std::function<void(ViewRenderParams&)> change;
        bool drawn;
    };
    const Case cases[] = {
        {"as set up", [](ViewRenderParams&) {}, true},
        {"no background part", [](ViewRenderParams& p) { p.drawBackground = 0; }, false},
        {"image not used", [](ViewRenderParams& p) { p.useBackgroundImage = 0; }, false},
        {"checkers under the opaque frame mask",
         [](ViewRenderParams& p) {
             p.useBackgroundImage = 0;
             p.alphaCheckers = 1;
             p.opaqueFrameMask = 1;
         },
         false},
        {"image under the opaque frame mask", [](ViewRenderParams& p) { p.opaqueFrameMask = 1; },
         true},
        {"no such map", [](ViewRenderParams& p) { p.backgroundImageMap.clear(); }, false},
        {"picture without a stored width", [](ViewRenderParams& p) { p.backgroundImageWidth = 0; },
         false},
        {"picture without a stored height",
         [](ViewRenderParams& p) { p.backgroundImageHeight = 0; }, false},
        {"attached to a camera the scene lacks",
         [](ViewRenderParams& p) { p.cameraName = "Missing"; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ViewRenderParams saved = params;
        c.change(params);
        beginFrameGL(&scene, params);
        setupCameraGL(&scene, params, *camera);
        drawBackgroundImageGL(&scene, params);
        EXPECT_RGBA_NEAR(target->pixel(16, 48), c.drawn ? kRed : kBlack, kByte);
        params = saved;
    }
}

TEST_F(GLBackground, PictureThatCannotBeLoadedDrawsTheQuadUntextured) {
    map->setImagePath(folder.file("missing.tpic").c_str());
    // A texture bound by earlier drawing must not show through.
    const GLuint stale = solidTexture({255, 0, 255, 255});
    params.backgroundOpacity = 0.75;
    drawFrame();
    EXPECT_RGBA_NEAR(target->pixel(16, 48), (std::array<float, 4>{0.75f, 0.75f, 0.75f, 1}), kByte);
    EXPECT_RGBA_NEAR(target->pixel(48, 16), (std::array<float, 4>{0.75f, 0.75f, 0.75f, 1}), kByte);
    glDeleteTextures(1, &stale);
}

TEST_F(GLBackground, CheckerboardCoversTheFramePartOfTheView) {
    // A 2:1 frame in a 64 x 48 view: pads of 8 above and below, a checkerboard of 64 x 32.
    target.reset();  // the old frame unbinds itself
    target = std::make_unique<GLFrameTarget>(64, 48);
    params.outputHeight = 48;
    params.frameHeight = 32;
    params.useBackgroundImage = 0;
    params.alphaCheckers = 1;
    params.backgroundColor = {1, 1, 1, 1};
    map->setInUse(false);
    drawFrame();
    EXPECT_EQ(params.letterboxPadY, 8);
    EXPECT_EQ(sharedTextures().checkerWidth, 64);
    EXPECT_EQ(sharedTextures().checkerHeight, 32);
    EXPECT_EQ(sharedTextures().checkerColor[0], 1.0f);
    // The board is stretched over the frame: texel rows 4 and 12 at view rows 5 and 17.
    const std::array<float, 4> light{1, 1, 1, 1}, dark{215 / 255.0f, 215 / 255.0f, 215 / 255.0f, 1};
    EXPECT_RGBA_NEAR(target->pixel(4, 5), light, kByte);
    EXPECT_RGBA_NEAR(target->pixel(12, 5), dark, kByte);
    EXPECT_RGBA_NEAR(target->pixel(4, 17), dark, kByte);
    EXPECT_RGBA_NEAR(target->pixel(12, 17), light, kByte);
    // The checkerboard stands in for the image: the map is not used.
    EXPECT_FALSE(map->isInUse());
}

}  // namespace
