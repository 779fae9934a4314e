// The frame renderer: one scene rendered by the software renderer, OpenGL and the ray tracer
// agrees in coverage and colour; the sampling path's motion blur is the average of the sub-frame
// renders, its interlaced fields take their rows from the two field times, a cancel in the middle
// gives no frame and puts the scene's frame back, and flattening composites on the background.

// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/cube_scene_fixture.h"

#include "render/scene_renderer.h"

#include "render/render_service_bindings.h"

#include <cmath>
#include <vector>

#include "materials/raster_image.h"
#include "tests/support/gl_driver_pin.h"

namespace {

[[maybe_unused]] auto* const kSceneRendererDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

using Pixels = std::vector<float>;

Pixels pixelsOf(const RasterImage& image) {
    Pixels p(size_t(image.getWidth()) * image.getHeight() * 4);
    for (int y = 0; y < image.getHeight(); ++y) image.readRow(y, &p[size_t(y) * image.getWidth() * 4]);
    return p;
}

class FrameRenderer : public CubeScene {
  protected:
    void SetUp() override {
        CubeScene::SetUp();
        params.renderMethod = 1;
    }
    void TearDown() override {
        renderer.deleteGLRenderer();
        CubeScene::TearDown();
    }

    Pixels render() {
        std::unique_ptr<RasterImage> image = renderer.renderFrame(&scene, params);
        EXPECT_TRUE(image);
        if (!image) return {};
        EXPECT_EQ(image->getWidth(), kWidth);
        return pixelsOf(*image);
    }
    Pixels renderAt(double frame) {
        const ViewRenderParams saved = params;
        params.motionBlurPasses = 1;
        params.fieldMode = 4;
        host.goToSceneFrame(frame);
        Pixels p = render();
        params = saved;
        return p;
    }

    // The ray tracer finds surfaces through the renderer's ray data of the objects.
    RenderObjectServices objectServices;
    ScopedService<ObjectServices> installedObjects{objectServices};
    OrvikSceneRenderer renderer;
};

// What a pixel shows: 0 background, 1 red, 2 green.
int classify(const float* p) {
    if (p[0] > 0.5f && p[1] < 0.5f) return 1;
    if (p[1] > 0.5f && p[0] < 0.5f) return 2;
    return 0;
}

// The three methods agree on every pixel whose 3 x 3 neighbourhood shows one thing in the
// OpenGL frame (edges may round differently), and their mean colours of each object are within
// 0.02 of each other.
TEST_F(FrameRenderer, TheThreeRenderMethodsAgreeInCoverageAndMeanColour) {
    cube("Red cube", 40, {-25, 5, 0}, "Red")->getTransform().setRotate({20, 30, 0});
    cube("Green cube", 30, {30, -5, -40}, "Green");
    Pixels frames[3];
    const int methods[3] = {2, 1, 3};
    for (int m = 0; m < 3; ++m) {
        params.renderMethod = methods[m];
        frames[m] = render();
        ASSERT_EQ(frames[m].size(), size_t(kWidth) * kHeight * 4) << methods[m];
    }
    const Pixels& gl = frames[0];
    for (int m = 1; m < 3; ++m) {
        SCOPED_TRACE(methods[m]);
        int compared = 0, agreeing = 0;
        double sums[2][3][3] = {};  // [method 0 or m][object][channel]
        int counts[3] = {};
        for (int y = 1; y + 1 < kHeight; ++y)
            for (int x = 1; x + 1 < kWidth; ++x) {
                const int shown = classify(&gl[(size_t(y) * kWidth + x) * 4]);
                bool edge = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        edge |= classify(&gl[(size_t(y + dy) * kWidth + x + dx) * 4]) != shown;
                if (edge) continue;
                const float* other = &frames[m][(size_t(y) * kWidth + x) * 4];
                ++compared;
                agreeing += classify(other) == shown;
                ++counts[shown];
                for (int c = 0; c < 3; ++c) {
                    sums[0][shown][c] += gl[(size_t(y) * kWidth + x) * 4 + c];
                    sums[1][shown][c] += other[c];
                }
            }
        EXPECT_GT(counts[1], 150);
        EXPECT_GT(counts[2], 100);
        EXPECT_GE(agreeing, compared * 99 / 100) << agreeing << " of " << compared;
        for (int o = 0; o < 3; ++o)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(sums[1][o][c] / counts[o], sums[0][o][c] / counts[o], 0.02)
                    << "object " << o << " channel " << c;
    }
}

TEST_F(FrameRenderer, SamplingMotionBlurIsTheAverageOfTheSubFrameRenders) {
    host.moving = cube("Cube", 20, {0, 0, 0}, "Red");
    host.unitsPerFrame = 12;
    host.goToSceneFrame(1);
    host.visited.clear();
    params.motionBlurPasses = 4;
    params.motionBlurShutter = 1.0;
    const Pixels blurred = render();
    EXPECT_EQ(host.visited, (std::vector<double>{1.25, 1.5, 1.75}));
    EXPECT_EQ(host.currentFrame, 1);

    Pixels average(blurred.size(), 0.0f);
    for (double frame : {1.0, 1.25, 1.5, 1.75}) {
        const Pixels sub = renderAt(frame);
        for (size_t i = 0; i < sub.size(); ++i) average[i] += sub[i] / 4;
    }
    float worst = 0, blur = 0;
    const Pixels sharp = renderAt(1);
    for (size_t i = 0; i < average.size(); ++i) {
        worst = std::max(worst, std::fabs(blurred[i] - std::min(average[i], 1.0f)));
        blur = std::max(blur, std::fabs(blurred[i] - sharp[i]));
    }
    EXPECT_LE(worst, 1e-5f);
    EXPECT_GT(blur, 0.2f);
}

TEST_F(FrameRenderer, SamplingFieldsTakeTheirRowsFromTheTwoFieldTimes) {
    host.moving = cube("Cube", 20, {0, 0, 0}, "Red");
    host.unitsPerFrame = 8;
    const Pixels first = renderAt(3), second = renderAt(3.5);
    struct Case {
        int fieldMode;
        int firstFieldParity;
    };
    for (const Case c : {Case{5, 0}, Case{6, 1}}) {
        SCOPED_TRACE(c.fieldMode);
        host.goToSceneFrame(3);
        params.fieldMode = c.fieldMode;
        const Pixels fields = render();
        ASSERT_EQ(fields.size(), first.size());
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            const Pixels& from = y % 2 == c.firstFieldParity ? first : second;
            for (int i = 0; i < kWidth * 4; ++i)
                differing += fields[size_t(y) * kWidth * 4 + i] != from[size_t(y) * kWidth * 4 + i];
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(host.currentFrame, 3);  // put back after the render
    }
}

TEST_F(FrameRenderer, CancelInTheSecondMotionBlurPassGivesNoFrameAndPutsTheFrameBack) {
    host.moving = cube("Cube", 20, {0, 0, 0}, "Red");
    for (int method : {1, 3}) {
        SCOPED_TRACE(method);
        params.renderMethod = method;
        host.currentFrame = 10;
        host.cancelAtFrame = 10.5;
        params.motionBlurPasses = 4;
        params.motionBlurShutter = 2.0;
        EXPECT_EQ(renderer.renderFrame(&scene, params), nullptr);
        EXPECT_EQ(host.visited.back(), 10.5);  // no pass after the cancel
        EXPECT_EQ(host.currentFrame, 10);
        setCancelState(false, 0);
        host.visited.clear();
    }
}

TEST_F(FrameRenderer, BadInputGivesNoFrame) {
    cube("Cube", 20, {0, 0, 0}, "Red");
    EXPECT_EQ(renderer.renderFrame(nullptr, params), nullptr);
    for (double width : {0.0, -5.0, std::nan("")}) {
        params.outputWidth = width;
        EXPECT_EQ(renderer.renderFrame(&scene, params), nullptr) << width;
    }
}

TEST_F(FrameRenderer, FlatteningCompositesPremultipliedOverTheBackgroundOpaque) {
    cube("Cube", 400, {0, 0, 0}, "Red");  // fills the frame
    params.flattenOnBackground = 1;
    params.backgroundColor = {0.9f, 0.9f, 0.9f, 1};
    int32_t elapsed = -1;
    std::unique_ptr<RasterImage> image = renderer.renderFrame(&scene, params, &elapsed);
    ASSERT_TRUE(image);
    EXPECT_GE(elapsed, 0);
    float p[4];
    image->getPixel(kWidth / 2, kHeight / 2, p);
    EXPECT_NEAR(p[0], 1.0f, 1e-5);
    EXPECT_NEAR(p[3], 1.0f, 1e-5);

    // Nothing in front: the background colour itself, opaque.
    camera->getTransform().setTranslate({0, 5000, 200});
    image = renderer.renderFrame(&scene, params);
    ASSERT_TRUE(image);
    image->getPixel(0, 0, p);
    EXPECT_NEAR(p[0], 0.9f, 1e-5);
    EXPECT_NEAR(p[1], 0.9f, 1e-5);
    EXPECT_NEAR(p[3], 1.0f, 1e-5);
}

}  // namespace
