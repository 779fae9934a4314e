// Material layers shaded by real materials: the layer's footprint and the renderer's options
// reach the material, and stacks composite the materials' own colours.

#include <gtest/gtest.h>

#include <array>

#include "core/scene_x.h"
#include "materials/material_classes.h"
#include "materials/material_layer_shading.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "materials/pixel_compositing.h"
#include "materials/surface_point.h"
#include "tests/materials/shading_test_support.h"

namespace {

class MaterialXLayerShadingTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerMaterialClasses(); }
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
    LayerMaterialShading* bound = setLayerMaterialShading(nullptr);
    expectColour(shadeStack(point, ownStyle()), {0, 0, 0, 0});
    setLayerMaterialShading(bound);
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
