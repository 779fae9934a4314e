// Pictures of the software renderer compared with reference pictures (tests/data/
// render_references/, refreshed by scripts/refresh_render_references and looked at before they
// are committed): extruded text in a real font with a sphere and a floor under two lights with
// shadows, and the material styles that draw lines, let light through and cut holes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "materials/raster_image.h"
#include "render/software/sampling_pass.h"
#include "tests/render/material_styles_scene.h"
#include "tests/render/reference_images.h"
#include "tests/support/render_test_scene.h"

namespace {

// A premultiplied picture of the parameters' size, cleared to transparent black, as the frame
// renderer hands it to a pass.
std::unique_ptr<RasterImage> render(SceneX& scene, const ViewRenderParams& params) {
    auto image = std::make_unique<RasterImage>(int(params.outputWidth), int(params.outputHeight),
                                               int(RasterImage::kFloatRGBA));
    EXPECT_EQ(renderSamplingPass(image.get(), scene, params), 0);
    return image;
}

ViewRenderParams referenceParams(const char* camera, int width, int height) {
    ViewRenderParams params;
    params.cameraName = camera;
    params.outputWidth = params.frameWidth = width;
    params.outputHeight = params.frameHeight = height;
    params.antiAliasLevel = 3;
    params.finalQuality = 1;
    params.castShadows = 1;
    params.shadowMapSize = 1024;
    return params;
}

// Tolerance: 3 of 255 per channel; a few pixels along outlines may fall the other way.
constexpr int kReferenceTolerance = 3;

}  // namespace

TEST(RenderReferences, ExtrudedTextWithLightsAndShadows) {
    std::string whyNot;
    rendertest::SceneOptions options;
    options.text = "Ab3";
    auto ts = rendertest::RenderTestScene::make(options, whyNot);
    if (!ts) GTEST_SKIP() << whyNot;
    const auto image = render(*ts->scene, referenceParams("Camera", 240, 150));
    EXPECT_TRUE(
        rendertest::matchesReference(*image, "software_text_scene", kReferenceTolerance, 40));
}

TEST(RenderReferences, LinesTransparencyFadeAndCutOuts) {
    rendertest::MaterialStylesScene styles;
    ViewRenderParams params = referenceParams("cam", 256, 96);
    params.castShadows = 0;
    const auto image = render(styles.scene(), params);
    EXPECT_TRUE(
        rendertest::matchesReference(*image, "software_material_styles", kReferenceTolerance, 40));
}
