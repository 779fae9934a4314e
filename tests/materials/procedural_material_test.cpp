// A material whose layers hold the gradient and noise shaders, as a project stores it: the block
// reads back into an equal material that writes the same text, and shades the same colours.

#include <gtest/gtest.h>

#include <string>

#include "core/scene_x.h"
#include "materials/material_classes.h"
#include "materials/material_x.h"
#include "materials/shader_block.h"
#include "materials/shader_gradient.h"
#include "materials/shader_noise_perlin.h"
#include "materials/shader_noise_worley.h"
#include "tests/materials/material_test_support.h"
#include "tests/support/keyword_blocks.h"
#include "tests/support/material_x_services.h"

namespace {

class ProceduralMaterialTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerMaterialClasses(); }
    ScopedMaterialXServices materialX_;
    void SetUp() override { services.scene = &scene; }

    TestMaterialServices services;
    ScopedService<MaterialServices> installed{services};
    SceneX scene;
};

std::string withoutNameLine(std::string text) {
    const size_t at = text.find("name ");
    return at == std::string::npos ? text : text.erase(at, text.find('\n', at) - at);
}

}  // namespace

TEST_F(ProceduralMaterialTest, LayersOfEveryProceduralShaderSaveBackUnchanged) {
    auto* m = new MaterialX(&scene, "Marbled");
    auto gradient = std::make_unique<ShaderGradient>();
    gradient->gradientUnit().gradient().Type = Gradient::kRadial;
    ShaderBlock* top = m->colorChannel()->addLayer();
    top->setColorShader(std::move(gradient));
    auto perlin = std::make_unique<ShaderNoisePerlin>();
    perlin->applyPreset(ShaderNoisePerlin::presets()[18]);  // "Torn": marble
    top->setAlphaShader(std::move(perlin));
    auto cells = std::make_unique<ShaderNoiseWorley>();
    cells->applyPreset(ShaderNoiseWorley::presets()[3]);  // "Tile": hard cells with a gamma
    m->bumpChannel()->addLayer()->setColorShader(std::move(cells));

    const std::string text = blockText(*m);
    for (const char* block :
         {"begin ShaderGradient", "begin GradientUnit", "begin Gradient", "begin ColorStop",
          "begin OpacityStop", "begin ShaderNoise", "begin ShaderNoiseWorley"})
        EXPECT_NE(text.find(block), std::string::npos) << block;
    auto* loaded = new MaterialX(&scene, "Loaded");
    const LoadResult r = readBlockInto(text, *loaded);
    EXPECT_EQ(r.failures, 0) << r.errors;
    EXPECT_EQ(r.finalDepth, 1);
    EXPECT_TRUE(loaded->isEqual(*m));
    EXPECT_EQ(withoutNameLine(blockText(*loaded)), withoutNameLine(text));

    // The layers read back shade as the originals do.
    const ShaderBlock* back = loaded->colorChannel()->getLayer(0);
    ASSERT_NE(back, nullptr);
    for (const auto& [u, v] : {std::pair{0.2, 0.7}, {0.9, 0.1}}) {
        float a[4], b[4];
        top->getColorShader()->evaluate(a, false, u, v, u, v, 0, false, 0, 0);
        back->getColorShader()->evaluate(b, false, u, v, u, v, 0, false, 0, 0);
        EXPECT_TRUE(rgbaNearlyEqual(a, b));
        top->getAlphaShader()->evaluate(a, true, u, v, u, v, 0, false, 0, 0);
        back->getAlphaShader()->evaluate(b, true, u, v, u, v, 0, false, 0, 0);
        EXPECT_TRUE(rgbaNearlyEqual(a, b));
    }
}
