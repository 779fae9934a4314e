// A material with each procedural shader (gradient, Perlin noise, cellular noise) rendered by the
// software renderer, the ray tracer and the OpenGL renderer, compared with reference pictures
// (tests/data/render_references/, refreshed by scripts/refresh_render_references and looked at
// before they are committed): an unlit square that fills the picture, mapped once by its texture
// coordinates, so that the picture is the shader's tile. The software renderer and the ray tracer
// shade each sample; the OpenGL renderer draws the layer baked into the channel texture, so its
// picture is the same tile seen through the texture's filtering. The three must agree with each
// other too, within what the filtering and the sample positions move.

// The OpenGL fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/render_gl_materials.h"

#include <functional>
#include <memory>
#include <string>

#include "materials/raster_image.h"
#include "materials/shader_block.h"
#include "materials/shader_gradient.h"
#include "materials/shader_noise_perlin.h"
#include "materials/shader_noise_worley.h"
#include "render/scene_renderer.h"
#include "render/software/sampling_pass.h"
#include "tests/render/cached_material_services.h"
#include "tests/render/ray_trace_fixture.h"
#include "tests/render/reference_images.h"
#include "tests/support/gl_driver_pin.h"

namespace {

[[maybe_unused]] auto* const kProceduralDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

constexpr int kProceduralSize = 64;

std::unique_ptr<Shader> gradientShader() {
    auto s = std::make_unique<ShaderGradient>();
    Gradient& g = s->gradientUnit().gradient();
    g.clear();
    g.Type = Gradient::kCircle;
    g.addStop(g.colorStops(), ColorStop(0.0, 65535, 52000, 0));
    g.addStop(g.colorStops(), ColorStop(0.5, 52000, 0, 20000));
    g.addStop(g.colorStops(), ColorStop(1.0, 0, 10000, 40000));
    return s;
}

std::unique_ptr<Shader> perlinShader() {
    auto s = std::make_unique<ShaderNoisePerlin>();
    s->params().color1 = {0.1f, 0.2f, 0.6f, 1.0f};
    s->params().color2 = {1.0f, 0.95f, 0.8f, 1.0f};
    s->params().Size = 3;
    s->rebuild();
    return s;
}

std::unique_ptr<Shader> cellularShader() {
    auto s = std::make_unique<ShaderNoiseWorley>();
    s->applyPreset(ShaderNoiseWorley::presets()[0]);
    s->params().Size = 4;
    s->params().color1 = {0.0f, 0.3f, 0.1f, 1.0f};
    s->rebuild();
    return s;
}

struct ProceduralCase {
    const char* name;
    std::function<std::unique_ptr<Shader>()> make;
};

const ProceduralCase kProceduralCases[] = {
    {"gradient", gradientShader},
    {"perlin", perlinShader},
    {"cellular", cellularShader},
};

// The stage with the square in an unlit material whose colour is the shader's layer.
void dressStage(raytrace::Stage& stage, std::unique_ptr<Shader> shader) {
    MaterialX* m = stage.flatMaterial("Procedural", {1, 1, 1, 1});
    m->colorChannel()->addLayer()->setColorShader(std::move(shader));
    ObjectP* square = raytrace::texturedSquare(stage, "Square");
    raytrace::Stage::paint(*square, "Procedural");
    stage.camera({0, 0, 24}, {0, 0, 0});
}

ViewRenderParams proceduralParams(int method) {
    ViewRenderParams p;
    p.renderMethod = method;
    p.cameraName = "Camera";
    p.outputWidth = p.frameWidth = kProceduralSize;
    p.outputHeight = p.frameHeight = kProceduralSize;
    p.fitToCameraAspect = 1;
    p.antiAliasLevel = 1;
    p.finalQuality = 1;
    p.showGroundGrid = 0;
    return p;
}

// The mean of each channel's difference between two pictures of one size, of 255.
double meanDifference(const RasterImage& a, const RasterImage& b) {
    double sum = 0.0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x) {
            float pa[4], pb[4];
            a.getPixel(x, y, pa);
            b.getPixel(x, y, pb);
            for (int k = 0; k < 3; ++k)
                sum += std::fabs(double(pa[k]) - double(pb[k]));
        }
    return 255.0 * sum / (3.0 * a.getWidth() * a.getHeight());
}

class ProceduralShaderReferences : public RenderGLMaterials {
  protected:
    void TearDown() override {
        renderer.deleteGLRenderer();
        RenderGLMaterials::TearDown();
    }

    // The software renderer (method 1), or the ray tracer (method 3).
    std::unique_ptr<RasterImage> sampled(SceneX& scene, int method) {
        const ViewRenderParams p = proceduralParams(method);
        auto image = std::make_unique<RasterImage>(kProceduralSize, kProceduralSize,
                                                   int(RasterImage::kFloatRGBA));
        EXPECT_EQ(renderSamplingPass(image.get(), scene, p), 0);
        return image;
    }

    std::unique_ptr<RasterImage> opengl(SceneX& scene) {
        rendertest::CachedMaterialServices materials(cache.get());
        ScopedService<MaterialServices> installed(materials);
        ViewRenderParams p = proceduralParams(2);
        std::unique_ptr<RasterImage> image = renderer.renderFrame(&scene, p);
        EXPECT_TRUE(image);
        return image;
    }

    OrvikSceneRenderer renderer;
};

}  // namespace

TEST_F(ProceduralShaderReferences, EachShaderBySoftwareRayTracerAndOpenGL) {
    for (const ProceduralCase& c : kProceduralCases) {
        SCOPED_TRACE(c.name);
        raytrace::Stage stage;
        dressStage(stage, c.make());
        const auto soft = sampled(*stage.scene, 1);
        const auto traced = sampled(*stage.scene, 3);
        const auto gl = opengl(*stage.scene);
        ASSERT_TRUE(soft && traced && gl);
        EXPECT_TRUE(rendertest::matchesReference(*soft, std::string("software_shader_") + c.name, 3,
                                                 kProceduralSize));
        EXPECT_TRUE(rendertest::matchesReference(*gl, std::string("opengl_shader_") + c.name, 4,
                                                 kProceduralSize));
        EXPECT_LT(meanDifference(*soft, *gl), 12.0);
        // The ray tracer shades through the same material sampling; its samples sit where its rays
        // meet the square, a little off the rasterizer's, which moves fine noise by a few levels.
        EXPECT_LT(meanDifference(*soft, *traced), 6.0);
    }
}
