// The multipass OpenGL renderer on headless EGL, rendering real scenes (cubes, cameras) and
// reading them back: a single pass matches the scene drawing, motion blur is the average of the
// sub-frame renders, interlaced fields interleave the rows of the two field times, depth of
// field keeps the focus target sharp and blurs what lies far behind it, nested effects multiply
// their passes, and bad settings or a cancel in the middle of a frame end cleanly.

// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/cube_scene_fixture.h"

#include "render/gl/multi_pass_gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/matrix_ops.h"
#include "materials/raster_image.h"
#include "render/float_accum_buffer.h"
#include "render/gl/gl_scene_drawing.h"
#include "tests/render/gl_frame_target.h"
#include "tests/support/gl_driver_pin.h"

namespace {

[[maybe_unused]] auto* const kMultiPassGLRendererDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

// Colour values read back as bytes, compared after 16-bit float sums.
constexpr float kMultiPassTolerance = 2.5f / 255;

// A float image, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<float> rgba;
    const float* at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

Picture pictureOf(const RasterImage& image) {
    Picture p{image.getWidth(), image.getHeight(), {}};
    p.rgba.resize(size_t(p.width) * p.height * 4);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) image.getPixel(x, y, &p.rgba[(size_t(y) * p.width + x) * 4]);
    return p;
}

// The largest difference of any channel over the pixels of rows [y0, y1).
float largestDifference(const Picture& a, const Picture& b, int y0 = 0, int y1 = -1, int step = 1) {
    if (y1 < 0) y1 = a.height;
    float worst = 0;
    for (int y = y0; y < y1; y += step)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 4; ++c) worst = std::max(worst, std::fabs(a.at(x, y)[c] - b.at(x, y)[c]));
    return worst;
}

class MultiPass : public CubeScene {
  protected:
    void SetUp() override {
        CubeScene::SetUp();
        params.clearColor = {0, 0, 0, 1};
        renderer = std::make_unique<MultiPassGLRenderer>();
    }
    void TearDown() override {
        renderer.reset();
        CubeScene::TearDown();
    }

    // The frame through the renderer, as floats.
    Picture render() {
        RasterImage image;
        EXPECT_EQ(renderer->renderToImage(image, &scene, params, false), kFrameDrawn);
        useContext2();
        return pictureOf(image);
    }
    // The frame at a time: the host moved there, one pass.
    Picture renderAt(double frame) {
        ViewRenderParams saved = params;
        params.motionBlurPasses = 1;
        params.fieldMode = 4;
        host.goToSceneFrame(frame);
        Picture p = render();
        params = saved;
        return p;
    }

    // The anti-aliasing passes' checks, on the buffers params ask for.
    void checkAntiAliasPasses(bool framebufferObjects, const std::vector<int>& levels);

    std::unique_ptr<MultiPassGLRenderer> renderer;
};

TEST_F(MultiPass, OnePassShowsWhatTheSceneDrawingShowsTopRowFirst) {
    cube("Cube", 40, {10, 8, 0}, "Red");
    const Picture picture = render();
    EXPECT_EQ(renderer->lastPassCount(), 1);
    EXPECT_TRUE(renderer->getEffects().empty());

    GLFrameTarget target(kWidth, kHeight);
    ASSERT_EQ(drawSceneGL(&scene, params), kFrameDrawn);
    int red = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const auto drawn = target.pixel(x, kHeight - 1 - y);  // GL rows count from the bottom
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(picture.at(x, y)[c], drawn[c], kMultiPassTolerance);
            red += drawn[0] > 0.5f;
        }
    EXPECT_GT(red, 200);
}

TEST_F(MultiPass, MotionBlurIsTheAverageOfTheSubFrameRenders) {
    host.moving = cube("Cube", 20, {0, 0, 0}, "Red");
    host.unitsPerFrame = 12;
    host.goToSceneFrame(1);
    host.visited.clear();
    params.motionBlurPasses = 4;
    params.motionBlurShutter = 1.0;
    params.motionBlurOffset = 0;

    const Picture blurred = render();
    EXPECT_EQ(renderer->lastPassCount(), 4);
    EXPECT_EQ(host.visited, (std::vector<double>{1, 1.25, 1.5, 1.75}));
    EXPECT_EQ(host.currentFrame, 1);  // put back, not evaluated again

    std::vector<float> block(size_t(kWidth) * kHeight * 4);
    FloatAccumBuffer average(kWidth, kHeight, 0, block.data());
    for (double frame : {1.0, 1.25, 1.5, 1.75}) {
        const Picture sub = renderAt(frame);
        std::copy(sub.rgba.begin(), sub.rgba.end(), block.begin());
        average.accumulate(nullptr, FloatAccumBuffer::kAllRows);
    }
    average.resolve(false);
    const Picture expected{kWidth, kHeight, block};
    EXPECT_LE(largestDifference(blurred, expected), kMultiPassTolerance);
    // The blur is real: the sharp frame at the base time differs.
    EXPECT_GT(largestDifference(blurred, renderAt(1)), 0.2f);
}

TEST_F(MultiPass, InterlacedFieldsTakeTheirRowsFromTheTwoFieldTimes) {
    host.moving = cube("Cube", 20, {0, 0, 0}, "Red");
    host.unitsPerFrame = 8;
    const Picture first = renderAt(3);
    const Picture second = renderAt(3.5);
    ASSERT_GT(largestDifference(first, second), 0.5f);
    struct Case {
        int fieldMode;
        int secondFieldParity;
    };
    for (const Case c : {Case{5, 1}, Case{6, 0}}) {
        SCOPED_TRACE(c.fieldMode);
        host.currentFrame = 3;
        host.goToSceneFrame(3);
        params.fieldMode = c.fieldMode;
        const Picture fields = render();
        EXPECT_EQ(host.currentFrame, 3.5);
        EXPECT_LE(largestDifference(fields, first, 1 - c.secondFieldParity, kHeight, 2),
                  kMultiPassTolerance);
        EXPECT_LE(largestDifference(fields, second, c.secondFieldParity, kHeight, 2),
                  kMultiPassTolerance);
    }
}

// Edge contrast: the largest step between neighbouring pixels of a row over columns [x0, x1).
float sharpestStep(const Picture& p, int y, int x0, int x1) {
    float best = 0;
    for (int x = x0; x + 1 < x1; ++x) best = std::max(best, std::fabs(p.at(x + 1, y)[0] - p.at(x, y)[0]) + std::fabs(p.at(x + 1, y)[1] - p.at(x, y)[1]));
    return best;
}

TEST_F(MultiPass, DepthOfFieldKeepsTheFocusTargetSharpAndBlursWhatLiesFarBehind) {
    // An orbit camera with a long lens about a small red cube; a large green cube far behind.
    camera->setMode(Camera::ORBIT);
    camera->setTarget({0, 0, 0});
    camera->setDistance(200);
    camera->setLens(200);
    cube("Target", 10, {-9, 0, 0}, "Red");
    cube("Far", 80, {60, 0, -1200}, "Green");
    params.depthOfFieldLevel = 1;
    const Picture sharp = render();
    params.depthOfFieldLevel = 4;
    const Picture focused = render();
    EXPECT_EQ(renderer->lastPassCount(), 16);
    EXPECT_EQ(camera->getTumbleLeftRight(), 0);  // put back after the passes
    EXPECT_EQ(camera->getTumbleUpDown(), 0);

    const int row = kHeight / 2, middle = kWidth / 2;
    const float targetSharp = sharpestStep(sharp, row, 0, middle);
    const float farSharp = sharpestStep(sharp, row, middle, kWidth);
    ASSERT_GT(targetSharp, 0.9f);
    ASSERT_GT(farSharp, 0.9f);
    EXPECT_GT(sharpestStep(focused, row, 0, middle), 0.85f * targetSharp);
    EXPECT_LT(sharpestStep(focused, row, middle, kWidth), 0.6f * farSharp);
    // The jitter restarts at the same seed: one frame renders the same every time.
    EXPECT_EQ(largestDifference(render(), focused), 0.0f);
}

TEST_F(MultiPass, NestedEffectsMultiplyTheirPassesAndPutTheOffsetsBack) {
    cube("Cube", 40, {0, 0, 0}, "Red");
    host.currentFrame = 2;
    params.motionBlurPasses = 2;
    params.antiAliasLevel = 2;
    const Picture picture = render();
    EXPECT_EQ(renderer->lastPassCount(), 8);
    ASSERT_EQ(renderer->getEffects().size(), 2u);
    EXPECT_EQ(params.subPixelOffsetX, 0);
    EXPECT_EQ(params.subPixelOffsetY, 0);
    // A still cube anti-aliased: the middle is the cube's colour, the corners the background.
    EXPECT_NEAR(picture.at(kWidth / 2, kHeight / 2)[0], 1.0f, kMultiPassTolerance);
    EXPECT_NEAR(picture.at(0, 0)[0], 0.0f, kMultiPassTolerance);
}

// The coverage-weighted centre of the frame's alpha, in pixels.
struct Centre {
    double x = 0, y = 0;
};
Centre alphaCentre(const Picture& p) {
    double sum = 0, sx = 0, sy = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double a = p.at(x, y)[3];
            sum += a;
            sx += a * (x + 0.5);
            sy += a * (y + 0.5);
        }
    return sum > 0 ? Centre{sx / sum, sy / sum} : Centre{};
}

// Anti-aliasing by passes over a transparent background: every pass of an opaque pixel is
// opaque, so their average is exactly opaque whatever the count; the passes' offsets are spread
// evenly about the pixel, so the silhouette stays where a single pass puts it; and a level above
// the driver's multisample count still draws the frame. The same with framebuffer objects and
// with pbuffers, whose 16-bit floats cannot hold the sum.
TEST_F(MultiPass, AntiAliasPassesKeepOpaquePixelsOpaqueAndTheSilhouetteInPlace) {
    params.clearColor = {0, 0, 0, 0};
    // A lit material through the surface programs: their alpha comes a rounding short of 1, which
    // sums of 16-bit floats turned into 254 from 9 passes on.
    params.glShading.DraftGLShaders = params.glShading.FinalGLShaders = true;
    auto* lit = new MaterialX(&scene, "Lit");
    lit->setColor(ColorF{0.3f, 0.5f, 0.7f, 1.0f}.data());
    cube("Cube", 40, {3, -2, 0}, "Lit")->getTransform().setRotate({20, 30, 0});
    for (const uint8_t framebufferObjects : {1, 0}) {
        SCOPED_TRACE(framebufferObjects ? "framebuffer objects" : "pbuffers");
        params.useFramebufferObjects = framebufferObjects;
        params.antiAliasLevel = 1;
        renderer = std::make_unique<MultiPassGLRenderer>();
        // Pbuffers: from 9 passes on a 16-bit sum would show; 36 passes take it past 32.
        const std::vector<int> levels =
            framebufferObjects ? std::vector<int>{2, 3, 4, 6} : std::vector<int>{3, 6};
        checkAntiAliasPasses(framebufferObjects != 0, levels);
    }
}

void MultiPass::checkAntiAliasPasses(bool framebufferObjects, const std::vector<int>& levels) {
    const Picture single = render();
    const Centre sharp = alphaCentre(single);
    ASSERT_GT(sharp.x, 0.0);
    for (const int level : levels) {
        SCOPED_TRACE(level);
        params.antiAliasLevel = level;
        const Picture picture = render();
        EXPECT_EQ(renderer->lastPassCount(), level * level);
        ASSERT_FALSE(renderer->getEffects().empty());
        EXPECT_EQ(renderer->getEffects().front()->accumBuffer->hasPbuffer(), !framebufferObjects);
        int opaque = 0, partial = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const float a = picture.at(x, y)[3];
                // Inside the cube, two pixels from any edge: fully covered by every pass.
                bool inner = true;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        inner = inner && nx >= 0 && ny >= 0 && nx < kWidth && ny < kHeight &&
                                single.at(nx, ny)[3] > 0.5f;
                    }
                if (inner) {
                    EXPECT_EQ(std::lround(a * 255.0f), 255) << x << "," << y;
                    ++opaque;
                }
                partial += a > 0.02f && a < 0.98f;
            }
        EXPECT_GT(opaque, 200) << "the frame is drawn";
        EXPECT_GT(partial, 10) << "and its edges are anti-aliased";
        const Centre centre = alphaCentre(picture);
        EXPECT_NEAR(centre.x, sharp.x, 0.05);
        EXPECT_NEAR(centre.y, sharp.y, 0.05);
    }
}

TEST_F(MultiPass, FinalFramesOfOneSizeKeepTheirBuffersAndAnotherSizeMakesThemAgain) {
    cube("Cube", 40, {10, 8, 0}, "Red");
    params.finalQuality = 1;
    params.antiAliasLevel = 3;
    const Picture first = render();
    const GLOffscreenBuffer* kept = renderer->getMainBuffer();
    ASSERT_NE(kept, nullptr);
    ASSERT_FALSE(renderer->getEffects().empty());
    const MultiPassGL* antiAlias = renderer->getEffects().front();
    EXPECT_LE(largestDifference(render(), first), 0.0f);
    EXPECT_EQ(renderer->getMainBuffer(), kept);
    EXPECT_EQ(renderer->getEffects().front(), antiAlias);
    // Another sample count or size: the buffers go and come again, and the frame is drawn.
    params.antiAliasLevel = 2;
    const Picture fewer = render();
    int red = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) red += fewer.at(x, y)[0] > 0.5f;
    EXPECT_GT(red, 200);
    params.outputWidth = params.frameWidth = kWidth / 2;
    params.outputHeight = params.frameHeight = kHeight / 2;
    render();
    ASSERT_NE(renderer->getMainBuffer(), nullptr);
    EXPECT_EQ(renderer->getMainBuffer()->getWidth(), kWidth / 2);
}

TEST_F(MultiPass, SettingsThatAskForNoExtraPassesRenderOnePlainPass) {
    host.moving = cube("Cube", 20, {0, 0, 0}, "Red");
    host.unitsPerFrame = 6;
    host.currentFrame = 1;
    const Picture plain = renderAt(1);
    struct Case {
        const char* name;
        int32_t motionBlurPasses;
        double shutter;
        int32_t depthOfFieldLevel;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"one motion-blur pass", 1, 0.5, 1},   {"no passes", 0, 0.5, 1},
        {"negative passes", -5, 0.5, 1},       {"zero shutter", 4, 0, 1},
        {"negative shutter", 4, -1, 1},        {"shutter not a number", 4, nan, 1},
        {"depth of field level 0", 1, 0.5, 0}, {"negative depth of field", 1, 0.5, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        params.motionBlurPasses = c.motionBlurPasses;
        params.motionBlurShutter = c.shutter;
        params.depthOfFieldLevel = c.depthOfFieldLevel;
        host.visited.clear();
        EXPECT_LE(largestDifference(render(), plain), kMultiPassTolerance);
        EXPECT_EQ(renderer->lastPassCount(), 1);
        EXPECT_TRUE(host.visited.empty());
    }
}

TEST_F(MultiPass, FocusTargetBehindTheCameraStillRendersFinitePixels) {
    camera->setMode(Camera::ORBIT);
    camera->setTarget({0, 0, 400});
    camera->setDistance(-200);  // the camera looks away from its target
    cube("Cube", 40, {0, 0, 0}, "Red");
    params.depthOfFieldLevel = 3;
    const Picture picture = render();
    EXPECT_EQ(renderer->lastPassCount(), 9);
    for (float v : picture.rgba) ASSERT_TRUE(std::isfinite(v));
}

TEST_F(MultiPass, CancelInTheMiddleEndsTheFrameWithoutAnImageAndPutsTheSettingsBack) {
    cube("Cube", 40, {0, 0, 0}, "Red");
    camera->setMode(Camera::ORBIT);
    params.antiAliasLevel = 3;
    params.depthOfFieldLevel = 2;
    host.cancelAfterPolls = 5;
    RasterImage image(4, 4, RasterImage::kFloatRGBA);
    EXPECT_EQ(renderer->renderToImage(image, &scene, params, false), MultiPassGLRenderer::kNoImage);
    EXPECT_EQ(image.getWidth(), 4);  // untouched
    EXPECT_LT(renderer->lastPassCount(), 36);
    EXPECT_EQ(params.subPixelOffsetX, 0);
    EXPECT_EQ(camera->getTumbleLeftRight(), 0);

    // The next frame renders in full.
    useContext2();
    host.cancelAfterPolls = std::numeric_limits<int>::max();
    setCancelState(false, 0);
    render();
    EXPECT_EQ(renderer->lastPassCount(), 36);
}

// A frame to a picture answers a cancel at whichever of its polls it is raised, the last ones
// after its pass is drawn: no image, the image left as it was. (The polls between passes are
// CancelInTheMiddle's.)
TEST_F(MultiPass, ACancelAtAnyPollOfAFrameToAPictureGivesNoImage) {
    cube("Small", 4, {0, 0, 0}, "Red");
    cube("Large", 40, {10, 8, -20}, "Green");
    host.polls = 0;
    render();
    const int polls = host.polls;
    ASSERT_EQ(renderer->lastPassCount(), 1);
    ASSERT_GT(polls, 2);
    for (int raisedAt = 0; raisedAt < polls; ++raisedAt) {
        SCOPED_TRACE(raisedAt);
        setCancelState(false, 0);
        host.polls = 0;
        host.cancelAfterPolls = raisedAt;
        RasterImage image(4, 4, RasterImage::kFloatRGBA);
        EXPECT_EQ(renderer->renderToImage(image, &scene, params, false),
                  MultiPassGLRenderer::kNoImage);
        EXPECT_EQ(image.getWidth(), 4);
        useContext2();
    }
    host.cancelAfterPolls = std::numeric_limits<int>::max();
    setCancelState(false, 0);
    EXPECT_EQ(render().width, kWidth);
}

TEST_F(MultiPass, BadOutputSizeAndMissingCameraFailClearly) {
    cube("Cube", 40, {0, 0, 0}, "Red");
    RasterImage image;
    params.outputWidth = 0;
    EXPECT_EQ(renderer->renderToImage(image, &scene, params, false),
              MultiPassGLRenderer::kNoOffscreenBuffer);
    params.outputWidth = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(renderer->renderToImage(image, &scene, params, false),
              MultiPassGLRenderer::kNoOffscreenBuffer);
    params.outputWidth = kWidth;
    params.cameraName = "Nobody";
    useContext2();
    EXPECT_EQ(renderer->render(&scene, params), kNoSuchCamera);
}

// ------------------------------------------------------------------- accumulation from OpenGL

TEST_F(MultiPass, AccumulationFromTheReadBufferPutsAlphaFirst) {
    GLFrameTarget target(4, 2);
    glClearColor(0.2f, 0.4f, 0.6f, 0.8f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<float> block(4 * 2 * 4, -1.0f);
    FloatAccumBufferUsingReadPixels accum(4, 2, 0, block.data());
    accum.accumulateFromGL();
    accum.accumulateFromGL();
    accum.resolve(false);
    const float expected[4] = {0.8f, 0.2f, 0.4f, 0.6f};
    for (size_t i = 0; i < block.size(); ++i) EXPECT_NEAR(block[i], expected[i % 4], 1.0f / 255);
}

}  // namespace
