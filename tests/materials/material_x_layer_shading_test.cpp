// Material layers shaded by real materials: the layer's footprint and the renderer's options
// reach the material, and stacks composite the materials' own colours.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "core/scene_x.h"
#include "materials/material_classes.h"
#include "materials/material_layer_shading.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "materials/pixel_compositing.h"
#include "materials/surface_point.h"
#include "tests/materials/shading_test_support.h"
#include "tests/support/material_x_services.h"

namespace {

class MaterialXLayerShadingTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerMaterialClasses(); }
    ScopedMaterialXServices materialX_;
    void SetUp() override { services.scene = &scene; }

    // An unlit material of one colour on a new top-down layer of the stack.
    MaterialStackItem* addLayer(const char* name, ColorF colour) {
        auto* m = new MaterialX(&scene, name);
        m->setStyle(MaterialX::kAbsolute);
        m->colorChannel()->setColor(colour);
        MaterialStackItem* item = stack.appendItem();
        item->setMaterialName(scene.getNameTable(), name);
        item->mappingStyle = kMappingUV;
        return item;
    }

    std::array<float, 4> shadeStack(MappingPoint& point, LayerShadingOptions options) {
        std::array<float, 4> out{9, 9, 9, 9};
        shadeMaterialStack(stack, out.data(), point, options);
        return out;
    }

    static LayerShadingOptions ownStyle() {
        LayerShadingOptions options;
        options.b = -1;
        return options;
    }

    ShadingServices services;
    ScopedService<MaterialServices> installed{services};
    SceneX scene;
    MaterialStack stack;
};

// A white shader that keeps every footprint and time it was evaluated at.
class FootprintShader : public FunctionShader {
  public:
    FootprintShader() : FunctionShader([](double, double, bool, float out[4]) {
        out[0] = out[1] = out[2] = out[3] = 1.0f;
    }) {}
    void evaluate(float out[4], bool grey, double ua, double va, double ub, double vb, double time,
                  bool pointSample, int passA, int passB) const override {
        footprints.push_back({ua, va, ub, vb});
        times.push_back(time);
        FunctionShader::evaluate(out, grey, ua, va, ub, vb, time, pointSample, passA, passB);
    }
    mutable std::vector<std::array<double, 4>> footprints;
    mutable std::vector<double> times;
};

void expectColour(const std::array<float, 4>& got, std::array<float, 4> want) {
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-5f) << "component " << i;
}

}  // namespace

TEST_F(MaterialXLayerShadingTest, OneLayerShadesToItsMaterialsColour) {
    addLayer("Red", {1, 0.25f, 0, 1});
    MappingPoint point;
    point.meshUVMin = {0.2, 0.2, 0};
    point.meshUVMax = {0.3, 0.3, 0};
    expectColour(shadeStack(point, ownStyle()), {1, 0.25f, 0, 1});

    // The style passed through overrides the material's: Matte marks a hold-out.
    LayerShadingOptions matte = ownStyle();
    matte.b = MaterialX::kMatte;
    EXPECT_EQ(shadeStack(point, matte)[3], -1.0f);

    // Nothing installed: transparent black again.
    {
        LayerMaterialShading none;
        ScopedService<LayerMaterialShading> unbound(none);
        expectColour(shadeStack(point, ownStyle()), {0, 0, 0, 0});
    }
    expectColour(shadeStack(point, ownStyle()), {1, 0.25f, 0, 1});
}

TEST_F(MaterialXLayerShadingTest, TwoLayersCompositeAsTheirBlendSays) {
    MaterialStackItem* top = addLayer("Blue", {0, 0, 1, 1});
    addLayer("Red", {1, 0, 0, 1});
    MappingPoint point;

    // An opaque Normal layer on top hides the one below.
    expectColour(shadeStack(point, ownStyle()), {0, 0, 1, 1});

    // The hiding goes by the material's own alpha: at half amount the red stays hidden and only
    // the blue's alpha is halved.
    top->blendingAmount = 0.5;
    expectColour(shadeStack(point, ownStyle()), {0, 0, 1, 0.5f});

    // Multiplied, blue over red leaves nothing but the alpha.
    top->blendingAmount = 1.0;
    top->blendingStyle = kBlendMultiply;
    expectColour(shadeStack(point, ownStyle()), {0, 0, 0, 1});

    // Screened, the two add up.
    top->blendingStyle = kBlendScreen;
    expectColour(shadeStack(point, ownStyle()), {1, 0, 1, 1});

    // An inactive top layer takes no part.
    top->active = 0;
    expectColour(shadeStack(point, ownStyle()), {1, 0, 0, 1});
}

TEST_F(MaterialXLayerShadingTest, TheLayersFootprintAndOptionsReachTheMaterial) {
    MaterialStackItem* layer = addLayer("Probe", {1, 1, 1, 1});
    auto shader = std::make_unique<FootprintShader>();
    FootprintShader* probe = shader.get();
    auto* material = dynamic_cast<MaterialX*>(layer->getMaterial());
    ASSERT_NE(material, nullptr);
    material->colorChannel()->addLayer()->setColorShader(std::move(shader));
    services.sceneTime = 2.5;

    MappingPoint point;
    point.meshUVMin = {0.2, 0.6, 0};
    point.meshUVMax = {0.3, 0.7, 0};
    shadeStack(point, ownStyle());
    ASSERT_FALSE(probe->footprints.empty());
    const std::array<double, 4> want{0.2, 0.6, 0.3, 0.7};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(probe->footprints.back()[i], want[i], 1e-12) << "corner value " << i;
    EXPECT_EQ(probe->times.back(), 2.5);

    // The static-time option passes through to the material.
    LayerShadingOptions still = ownStyle();
    still.a = 1;
    shadeStack(point, still);
    EXPECT_EQ(probe->times.back(), -10.0);
}
