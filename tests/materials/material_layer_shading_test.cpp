// The colour of material layers: layers without a material, the clipped tiling, footprints split
// at tile seams and weighted by area, stacks composited with opaque layers hiding the rest, and
// baking a layer over the unit texture square.

#include "materials/material_layer_shading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <vector>

#include "core/scene_x.h"
#include "materials/material_stack.h"
#include "materials/pixel_compositing.h"
#include "materials/raster_image.h"
#include "tests/support/fake_materials.h"

namespace {

// A material whose colour tells where it was shaded: red 1 left of u = 0.5 of the footprint's
// tile (the footprint's centre below the seam it was cut at), green 1 otherwise; blue the
// footprint's centre u; alpha the material's "shine" (1 when 0).
class ProbeShading : public LayerMaterialShading {
  public:
    void shade(SceneMember& material, float out[4], MappingPoint& point,
               const LayerShadingOptions& options, uint8_t) override {
        const std::lock_guard<std::mutex> lock(mutex);
        footprints.push_back({point.uvMin[0], point.uvMax[0], point.uvMin[1], point.uvMax[1]});
        requests.push_back(options.c);
        const double centre = (point.uvMin[0] + point.uvMax[0]) / 2;
        const double frac = centre - std::floor(centre);
        out[0] = frac >= 0.5 ? 1.0f : 0.0f;
        out[1] = frac >= 0.5 ? 0.0f : 1.0f;
        out[2] = float(centre);
        const double shine = static_cast<FakeMaterial&>(material).shine;
        out[3] = shine > 0.0 ? float(shine) : 1.0f;
    }

    struct Footprint {
        double u0, u1, v0, v1;
    };
    std::mutex mutex;
    std::vector<Footprint> footprints;
    std::vector<int> requests;
};

class LayerShadingTest : public ::testing::Test {
  protected:
    LayerShadingTest() : installed_(probe) {
        new FakeMaterial(&scene, "Ink");
        auto* glass = new FakeMaterial(&scene, "Glass");
        glass->shine = 0.5;
    }

    MaterialStackItem layerOf(const char* material, int tiling = kTilingRepeat) {
        MaterialStackItem layer;
        if (material) layer.setMaterialName(scene.getNameTable(), material);
        layer.mappingStyle = kMappingUV;
        layer.tilingStyle = tiling;
        return layer;
    }

    // The layer shaded over the mesh footprint from u0 to u1 (v 0.2 to 0.3).
    std::array<float, 4> shadeMesh(const MaterialStackItem& layer, double u0, double u1) {
        MappingPoint p;
        p.meshUVMin = {u0, 0.2, 0};
        p.meshUVMax = {u1, 0.3, 0};
        std::array<float, 4> out{};
        shadeMaterialLayer(layer, out.data(), p, {}, true);
        return out;
    }

    ScopedFakeMaterials materials;
    SceneX scene;
    ProbeShading probe;

  private:
    ScopedService<LayerMaterialShading> installed_;
};

}  // namespace

TEST_F(LayerShadingTest, ALayerWithoutMaterialIsTransparentBlackInEveryStyle) {
    for (int style = kMappingUV; style <= kMappingDrawing; ++style) {
        MaterialStackItem layer = layerOf(nullptr);
        layer.mappingStyle = style;
        MappingPoint p;
        p.position = {10, 20, 30};
        float out[4] = {9, 9, 9, 9};
        shadeMaterialLayer(layer, out, p, {}, false);
        for (float c : out)
            EXPECT_EQ(c, 0.0f) << style;
    }
    EXPECT_TRUE(probe.footprints.empty());
}

TEST_F(LayerShadingTest, SeamsSplitTheFootprintAndWeightTheSidesByArea) {
    // Repeat: -0.2 to 0.3 is split at 0 into 0.2 and 0.3 of the width.
    std::array<float, 4> c = shadeMesh(layerOf("Ink"), -0.2, 0.3);
    EXPECT_NEAR(c[0], 0.4f, 1e-6);
    EXPECT_NEAR(c[1], 0.6f, 1e-6);
    ASSERT_EQ(probe.footprints.size(), 2u);
    EXPECT_EQ(probe.footprints[0].u1, 0.0);
    EXPECT_EQ(probe.footprints[1].u0, 0.0);
    // 0.8 to 1.2 is split at 1 into equal halves.
    probe.footprints.clear();
    c = shadeMesh(layerOf("Ink"), 0.8, 1.2);
    EXPECT_NEAR(c[0], 0.5f, 1e-6);
    EXPECT_NEAR(c[1], 0.5f, 1e-6);
    ASSERT_EQ(probe.footprints.size(), 2u);
    EXPECT_EQ(probe.footprints[0].u1, 1.0);
    // Within one tile: one shading of the footprint as it is.
    probe.footprints.clear();
    shadeMesh(layerOf("Ink"), 0.1, 0.3);
    ASSERT_EQ(probe.footprints.size(), 1u);
    EXPECT_EQ(probe.footprints[0].u0, 0.1);
    EXPECT_EQ(probe.footprints[0].u1, 0.3);
}

TEST_F(LayerShadingTest, ClippedTilingShadesOnlyWithinTheSquare) {
    std::array<float, 4> c = shadeMesh(layerOf("Ink", kTilingNoneClip), 1.2, 1.5);
    EXPECT_EQ(c, (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(probe.footprints.empty());
    // Cut to 0.8 .. 1.0; the empty piece past the seam at 1 has no weight.
    c = shadeMesh(layerOf("Ink", kTilingNoneClip), 0.8, 1.5);
    ASSERT_GE(probe.footprints.size(), 1u);
    EXPECT_EQ(probe.footprints[0].u0, 0.8);
    EXPECT_EQ(probe.footprints[0].u1, 1.0);
    EXPECT_EQ(c[0], 1.0f);
    EXPECT_FLOAT_EQ(c[2], 0.9f);
    // None clamps.
    probe.footprints.clear();
    shadeMesh(layerOf("Ink", kTilingNone), -0.5, 0.4);
    ASSERT_EQ(probe.footprints.size(), 1u);
    EXPECT_EQ(probe.footprints[0].u0, 0.0);
}

TEST_F(LayerShadingTest, StacksCompositeFromTheBottomAndStopUnderAnOpaqueLayer) {
    MaterialStack stack;
    stack.appendItem(layerOf("Ink"));
    stack.appendItem(layerOf("Glass"));
    MappingPoint p;
    p.meshUVMin = p.meshUVMax = {0.2, 0.2, 0};
    float out[4];
    shadeMaterialStack(stack, out, p, {});
    // The opaque Normal top layer alone: the layer below is never shaded.
    EXPECT_EQ(probe.footprints.size(), 1u);
    EXPECT_EQ(out[1], 1.0f);
    EXPECT_EQ(out[3], 1.0f);
    // Its amount halves the alpha.
    stack.getItem(0)->blendingAmount = 0.5;
    shadeMaterialStack(stack, out, p, {});
    EXPECT_FLOAT_EQ(out[3], 0.5f);
    // A translucent top goes over the layer below it.
    MaterialStack glassOverInk;
    glassOverInk.appendItem(layerOf("Glass"));
    glassOverInk.appendItem(layerOf("Ink"));
    probe.footprints.clear();
    shadeMaterialStack(glassOverInk, out, p, {});
    EXPECT_EQ(probe.footprints.size(), 2u);
    float expected[4] = {0, 1, 0.2f, 1};
    const float glass[4] = {0, 1, 0.2f, 0.5f};
    blendPixel(glass, 1, expected, true);
    for (int k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(out[k], expected[k]) << k;
    // Inactive layers are skipped.
    glassOverInk.getItem(0)->active = 0;
    probe.footprints.clear();
    shadeMaterialStack(glassOverInk, out, p, {});
    EXPECT_EQ(probe.footprints.size(), 1u);
}

TEST_F(LayerShadingTest, BakingSamplesTheUnitSquareToItsEdges) {
    std::unique_ptr<RasterImage> image = bakeMaterialLayer(layerOf("Ink"), 2, 3, 5);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_EQ(image->getHeight(), 3);
    // One preparing shading, then one per pixel, all with the channel's request value.
    EXPECT_EQ(probe.footprints.size(), 7u);
    for (int r : probe.requests)
        EXPECT_EQ(r, 2304);
    double largest = 0.0;
    for (const auto& f : probe.footprints)
        largest = std::max(largest, f.u0);
    EXPECT_EQ(largest, 1.0);
    float pixel[4];
    image->getPixel(1, 2, pixel);
    EXPECT_NEAR(pixel[2], 1.0f, 1.0f / 255);
    image->getPixel(0, 0, pixel);
    EXPECT_NEAR(pixel[2], 0.0f, 1.0f / 255);
    EXPECT_FALSE(image->hasTransparency());
    // A translucent material marks the image transparent.
    EXPECT_TRUE(bakeMaterialLayer(layerOf("Glass"), 4, 4, 0)->hasTransparency());
    EXPECT_EQ(bakeMaterialLayer(layerOf("Ink"), 1, 4, 0), nullptr);
}
