// Pictures of the OpenGL renderer compared with reference pictures (tests/data/
// render_references/, refreshed by scripts/refresh_render_references and looked at before they
// are committed): the scenes of the software renderer's references, drawn by the frame renderer
// with the OpenGL method: extruded text in a real font with a sphere and a floor under two
// lights with the sun's shadow map, and the material styles that draw lines, blend glass and
// faded objects and cut holes.
//
// The scenes' first light is an ambient one, as in a document's light rig: the surface program
// takes GL light 0 for the ambient light. Channel textures are built in the fixture's image
// cache, which the material services hand out as the document's does.
//
// The pictures come from Mesa's llvmpipe, the driver of the headless display here and on the
// test machines; its rasterization is exact, but its shader arithmetic may round differently
// from one build to the next, so a channel may move by a few levels and an outline pixel may
// fall the other way.

// The OpenGL fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/render_gl_materials.h"

#include <memory>
#include <string>

#include "materials/raster_image.h"
#include "render/scene_renderer.h"
#include "tests/render/cached_material_services.h"
#include "tests/render/material_styles_scene.h"
#include "tests/render/reference_images.h"
#include "tests/support/gl_driver_pin.h"
#include "tests/support/render_test_scene.h"

namespace {

[[maybe_unused]] auto* const kGLReferencesDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

// Four levels of 255 per channel; at most 0.5% of the pixels beyond it (outlines).
constexpr int kTolerance = 4;

class GLReferences : public RenderGLMaterials {
  protected:
    void TearDown() override {
        renderer.deleteGLRenderer();
        RenderGLMaterials::TearDown();
    }

    static ViewRenderParams params(const char* camera, int width, int height) {
        ViewRenderParams p;
        p.renderMethod = 2;
        p.cameraName = camera;
        p.outputWidth = p.frameWidth = width;
        p.outputHeight = p.frameHeight = height;
        p.fitToCameraAspect = 1;
        p.antiAliasLevel = 1;
        p.finalQuality = 1;
        p.showGroundGrid = 0;
        return p;
    }

    // Renders with the material services of the scene's renderer, and the fixture's cache.
    std::unique_ptr<RasterImage> render(SceneX& scene, const ViewRenderParams& p) {
        rendertest::CachedMaterialServices materials(cache.get());
        ScopedService<MaterialServices> installed(materials);
        ViewRenderParams used = p;
        std::unique_ptr<RasterImage> image = renderer.renderFrame(&scene, used);
        EXPECT_TRUE(image);
        return image;
    }

    static int allowedOff(const ViewRenderParams& p) {
        return int(p.outputWidth * p.outputHeight / 200);
    }

    OrvikSceneRenderer renderer;
};

}  // namespace

TEST_F(GLReferences, ExtrudedTextWithLightsAndShadowMap) {
    std::string whyNot;
    rendertest::SceneOptions options;
    options.text = "Ab3";
    options.ambientFirst = true;
    auto ts = rendertest::RenderTestScene::make(options, whyNot);
    if (!ts) GTEST_SKIP() << whyNot;
    ViewRenderParams p = params("Camera", 240, 150);
    p.castShadows = 1;
    p.shadowMapSize = 1024;
    const auto image = render(*ts->scene, p);
    ASSERT_TRUE(image);
    EXPECT_TRUE(rendertest::matchesReference(*image, "opengl_text_scene", kTolerance, allowedOff(p)));
}

TEST_F(GLReferences, LinesBlendedGlassFadeAndCutOuts) {
    rendertest::MaterialStylesScene styles;
    const ViewRenderParams p = params("cam", 256, 96);
    const auto image = render(styles.scene(), p);
    ASSERT_TRUE(image);
    EXPECT_TRUE(
        rendertest::matchesReference(*image, "opengl_material_styles", kTolerance, allowedOff(p)));
}

TEST_F(GLReferences, FixedFunctionLightingWithoutTheSurfaceProgram) {
    // The same styles lit by the fixed-function pipeline, as on a card without shaders.
    rendertest::MaterialStylesScene styles;
    ViewRenderParams p = params("cam", 256, 96);
    p.glShading.FinalGLShaders = false;
    const auto image = render(styles.scene(), p);
    ASSERT_TRUE(image);
    EXPECT_TRUE(rendertest::matchesReference(*image, "opengl_material_styles_fixed_function",
                                             kTolerance, allowedOff(p)));
}

