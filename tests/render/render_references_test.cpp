// Pictures of the software renderer compared with reference pictures (tests/data/
// render_references/, refreshed by scripts/refresh_render_references and looked at before they
// are committed): extruded text in a real font with a sphere and a floor under two lights with
// shadows, and the material styles that draw lines, let light through and cut holes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/matrix_ops.h"
#include "materials/raster_image.h"
#include "render/render_service_bindings.h"
#include "render/software/sampling_pass.h"
#include "tests/render/raster_fixtures.h"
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
constexpr int kTolerance = 3;

}  // namespace

TEST(RenderReferences, ExtrudedTextWithLightsAndShadows) {
    std::string whyNot;
    rendertest::SceneOptions options;
    options.text = "Ab3";
    auto ts = rendertest::RenderTestScene::make(options, whyNot);
    if (!ts) GTEST_SKIP() << whyNot;
    const auto image = render(*ts->scene, referenceParams("Camera", 240, 150));
    EXPECT_TRUE(rendertest::matchesReference(*image, "software_text_scene", kTolerance, 40));
}

TEST(RenderReferences, LinesTransparencyFadeAndCutOuts) {
    // Four cubes of one quad a side in a row before a wall, lit from the front left: drawn as a
    // wireframe, as hidden lines with their fill colour, as glass, and faded; a matte cube cuts
    // a hole through the glass one.
    rastertest::RasterScene s;
    RenderObjectServices objects;
    RenderMaterialServices materials;
    ScopedService<ObjectServices> installedObjects(objects);
    ScopedService<MaterialServices> installedMaterials(materials);
    registerLightClass();

    auto material = [&](const char* name, float r, float g, float b, int style) {
        auto* m = new MaterialX(&s.scene, name);
        const float rgba[4] = {r, g, b, 1};
        m->setColor(rgba);
        m->setStyle(style);
        return m;
    };
    material("Wire", 0.1f, 0.3f, 0.9f, MaterialX::kWireframe)->setLineWidth(2.0);
    MaterialX* hidden = material("Hidden", 0.9f, 0.2f, 0.1f, MaterialX::kHiddenLine);
    hidden->setLineWidth(2.0);
    hidden->setUseHiddenFillMaterial(true);
    hidden->setHiddenFillColor(ColorF{1.0f, 0.95f, 0.8f, 1.0f});
    material("Glass", 0.3f, 0.9f, 0.4f, MaterialX::kStandard)->setTransparency(0.6);
    material("Solid", 0.9f, 0.8f, 0.2f, MaterialX::kStandard);
    material("Hole", 0, 0, 0, MaterialX::kMatte);
    material("Back", 0.6f, 0.6f, 0.65f, MaterialX::kStandard);

    auto cube = [&](const char* name, const char* materialName, double x, double z, double size) {
        const double h = size / 2;
        ObjectP* o = s.object(name, rastertest::MeshBuilder().box({-h, -h, -h}, {h, h, h}).build(),
                              multiplyMatrices(makeEulerRotationMatrix(25, 35, 0),
                                               makeTranslationMatrix(x, 0, z)));
        o->setPartMaterial(0, materialName, Object::kFront);
        return o;
    };
    cube("WireCube", "Wire", -4.5, 0, 2);
    cube("HiddenCube", "Hidden", -1.5, 0, 2);
    cube("GlassCube", "Glass", 1.5, 0, 2);
    cube("HoleCube", "Hole", 1.5, 0.5, 0.8);
    cube("FadedCube", "Solid", 4.5, 0, 2)->setOpacity(0.5);
    s.object("Wall", rastertest::MeshBuilder().rectangle(-8, -4, 8, 4, -3).build())
        ->setPartMaterial(0, "Back", Object::kFront);

    auto* light = new LightX(&s.scene, "Key");
    light->setType(ShadingLight::kDirectional);
    light->setMode(Camera::LOOKAT);
    light->setEye({-6, 8, 12});
    light->setTarget({0, 0, 0});
    auto* fill = new LightX(&s.scene, "Fill");
    fill->setType(ShadingLight::kAmbient);
    fill->setIntensity(0.25);

    s.placeCamera({0, 0, 22});
    ViewRenderParams params = referenceParams("cam", 256, 96);
    params.castShadows = 0;
    const auto image = render(s.scene, params);
    EXPECT_TRUE(rendertest::matchesReference(*image, "software_material_styles", kTolerance, 40));
}
