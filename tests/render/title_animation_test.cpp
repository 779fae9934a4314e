// The flying title of the end-to-end render benchmark: the track manager carries the characters
// from their scattered start into their line, and the last frame renders exactly as the same
// title standing still.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "materials/raster_image.h"
#include "render/scene_renderer.h"
#include "tests/support/title_animation.h"

namespace {

using rendertest::TitleAnimation;

rendertest::SceneOptions titleOptions() {
    rendertest::SceneOptions options;
    options.text = "Fly In";
    return options;
}

std::vector<float> renderSmall(SceneX& scene) {
    ViewRenderParams params;
    params.renderMethod = 1;
    params.cameraName = "Camera";
    params.outputWidth = params.frameWidth = 64;
    params.outputHeight = params.frameHeight = 36;
    params.fitToCameraAspect = 1;
    params.antiAliasLevel = 1;
    params.finalQuality = 1;
    params.castShadows = 1;
    OrvikSceneRenderer renderer;
    std::unique_ptr<RasterImage> image = renderer.renderFrame(&scene, params);
    EXPECT_TRUE(image);
    std::vector<float> pixels;
    if (!image) return pixels;
    pixels.resize(size_t(64) * 36 * 4);
    for (int y = 0; y < 36; ++y) image->readRow(y, &pixels[size_t(y) * 64 * 4]);
    return pixels;
}

double distance(const Vector3& a, const Vector3& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

double largestDifference(const std::vector<float>& a, const std::vector<float>& b) {
    double worst = a.size() == b.size() ? 0.0 : 1e9;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        worst = std::max(worst, double(std::fabs(a[i] - b[i])));
    return worst;
}

}  // namespace

TEST(TitleAnimation, TheCharactersFlyFromTheirStartIntoTheirLine) {
    std::string whyNot;
    auto title = TitleAnimation::make(titleOptions(), whyNot);
    if (!title) GTEST_SKIP() << whyNot;
    std::vector<ObjectX*>& characters = title->title().characters;
    ASSERT_EQ(characters.size(), 5u);  // "Fly In" draws no space
    std::vector<Vector3> line;
    {
        std::string again;
        auto still = rendertest::RenderTestScene::make(titleOptions(), again);
        ASSERT_TRUE(still);
        for (ObjectX* c : still->characters)
            line.push_back(c->getTransform().getTranslate());
    }
    // Distance of each character from its place in the line, at a frame.
    auto distances = [&](double frame) {
        title->goToFrame(frame);
        std::vector<double> d;
        for (size_t i = 0; i < characters.size(); ++i)
            d.push_back(distance(characters[i]->getTransform().getTranslate(), line[i]));
        return d;
    };
    const std::vector<double> start = distances(0), before = distances(9),
                              middle = distances(75), end = distances(149);
    for (size_t i = 0; i < characters.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(start[i],
                    distance(TitleAnimation::startPlace(int(i), line[i][0]), line[i]), 1e-9);
        EXPECT_DOUBLE_EQ(before[i], start[i]);  // the start pose holds until the transition
        EXPECT_GT(middle[i], 1.0);
        EXPECT_LT(middle[i], start[i]);
        EXPECT_LT(end[i], 1e-9);
    }
    // Scrubbing back gives the frame's placements again.
    EXPECT_EQ(distances(75), middle);
}

TEST(TitleAnimation, TheLastFrameRendersAsTheTitleStandingStill) {
    std::string whyNot;
    auto title = TitleAnimation::make(titleOptions(), whyNot);
    if (!title) GTEST_SKIP() << whyNot;
    auto still = rendertest::RenderTestScene::make(titleOptions(), whyNot);
    ASSERT_TRUE(still);
    title->goToFrame(0);
    const std::vector<float> first = renderSmall(title->scene());
    title->goToFrame(TitleAnimation::kFrames - 1);
    const std::vector<float> last = renderSmall(title->scene());
    const std::vector<float> standing = renderSmall(*still->scene);
    EXPECT_LT(largestDifference(last, standing), 1e-4);
    EXPECT_GT(largestDifference(first, last), 0.25);
}
