// Whole frames from the two ray-query engines: the title over its floor, with traced shadows,
// occlusion per shaded sample and a reflecting text material, ray traced once on the kd-trees
// (the reference) and once on Embree. The engines agree ray by ray within single precision
// (ray_engine_agreement_test.cpp); here that agreement is held through everything a frame does
// with the hits: shading, shadow and occlusion rays, reflections. Pixels may differ where a ray
// grazes an edge or a silhouette and one engine's rounding takes the neighbouring face, so the
// frames are compared by how many pixels differ visibly and by how little the rest do.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "render/ray_engine.h"
#include "tests/render/ray_trace_fixture.h"
#include "tests/support/render_test_scene.h"

namespace {

constexpr int kFrameWidth = 192;
constexpr int kFrameHeight = 108;

// One frame of the scene traced on the engine, its pixels.
std::vector<float> traceFrame(SceneX& scene, RayEngine engine) {
    ViewRenderParams params = raytrace::frameParams(kFrameWidth, kFrameHeight);
    params.ambientOcclusion = 3;  // occlusion per shaded sample
    const raytrace::Frame frame = raytrace::rayTrace(scene, params, nullptr, nullptr, engine);
    EXPECT_EQ(frame.result, 0);
    const float* pixels = frame.pixel(0, 0);
    return std::vector<float>(pixels, pixels + size_t(kFrameWidth) * kFrameHeight * 4);
}

TEST(RayEngineFrames, TheTitleWithShadowsOcclusionAndReflectionsLooksTheSameOnBothEngines) {
    if (!kEmbreeRayEngineBuilt) GTEST_SKIP() << "the program is built without Embree";
    rendertest::SceneOptions options;
    options.text = "Title 24";
    options.reflectiveText = true;
    std::string whyNot;
    auto title = rendertest::RenderTestScene::make(options, whyNot);
    if (!title) GTEST_SKIP() << whyNot;
    title->objectServices.shadowSettings.rayTraceShadows = true;

    const std::vector<float> reference = traceFrame(*title->scene, RayEngine::kdTree);
    const std::vector<float> embree = traceFrame(*title->scene, RayEngine::embree);
    ASSERT_EQ(reference.size(), embree.size());

    // A pixel differs visibly when a channel is off by more than one step of eight bits.
    const int pixels = kFrameWidth * kFrameHeight;
    int visible = 0, lit = 0;
    double restSum = 0.0;
    for (int p = 0; p < pixels; ++p) {
        float difference = 0.0f;
        for (int c = 0; c < 4; ++c)
            difference = std::max(difference, std::fabs(reference[size_t(4 * p + c)] -
                                                         embree[size_t(4 * p + c)]));
        if (reference[size_t(4 * p + 3)] > 0.0f) ++lit;
        if (difference > 1.0f / 255.0f)
            ++visible;
        else
            restSum += difference;
    }
    // The frame shows the scene, and both engines shade it nearly everywhere alike.
    EXPECT_GT(lit, pixels / 2);
    EXPECT_LE(visible, pixels / 1000) << visible << " of " << pixels << " pixels differ visibly";
    EXPECT_LT(restSum / std::max(1, pixels - visible), 1e-5);
}

}  // namespace
