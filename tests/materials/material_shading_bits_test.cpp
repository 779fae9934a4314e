// The material shading over a seeded sweep of materials (every style, channels with colour,
// grid and procedural layers in every blend mode), lights, surface points and shading options,
// digested bit for bit: a rewrite of the shading must give exactly the same floats. Every result
// must also be finite and premultiplied (a hold-out excepted).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "core/scene_x.h"
#include "materials/material_classes.h"
#include "materials/material_x.h"
#include "materials/pixel_compositing.h"
#include "materials/shader_block.h"
#include "materials/shader_color.h"
#include "materials/shader_grid.h"
#include "materials/surface_point.h"
#include "tests/materials/shading_test_support.h"
#include "tests/support/bit_digest.h"
#include "tests/support/material_x_services.h"

namespace {

constexpr int kCasesPerStyle = 400;

class MaterialShadingBitsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerMaterialClasses(); }
    void SetUp() override {
        services.scene = &scene;
        material = new MaterialX(&scene, "M");
        behind = new MaterialX(&scene, "Behind");
        behind->setStyle(MaterialX::kAbsolute);
        const float green[4] = {0.1f, 0.8f, 0.3f, 0.9f};
        behind->setColor(green);
        wall.stack.appendItem()->setMaterialName(scene.getNameTable(), "Behind");
    }

    // Random layers on a channel: a constant colour, a grid preset or a pattern over (u, v),
    // each with a random blend mode and amount.
    void randomLayers(MaterialChannel* channel, BitSweepRandom& rnd) {
        channel->clearLayers();
        channel->setActive(rnd.chance(0.8));
        const int layers = rnd.below(3);
        for (int i = 0; i < layers; ++i) {
            ShaderBlock* layer = channel->addLayer();
            layer->setBlendingStyle(1 + rnd.below(9));
            layer->setBlendingAmount(rnd.range(0.0, 1.0));
            switch (rnd.below(3)) {
                case 0:
                    layer->setColorShader(std::make_unique<ShaderColor>(randomColour(rnd)));
                    break;
                case 1: {
                    auto grid = std::make_unique<ShaderGrid>();
                    const auto& presets = ShaderGrid::presets();
                    grid->applyPreset(presets[size_t(rnd.below(int(presets.size())))]);
                    layer->setColorShader(std::move(grid));
                    break;
                }
                default: {
                    const double fu = rnd.range(1.0, 7.0), fv = rnd.range(1.0, 7.0);
                    layer->setColorShader(std::make_unique<FunctionShader>(
                        [fu, fv](double u, double v, bool, float out[4]) {
                            out[0] = float(0.5 + 0.5 * std::sin(u * fu));
                            out[1] = float(0.5 + 0.5 * std::cos(v * fv));
                            out[2] = float(u * v - std::floor(u * v));
                            out[3] = float(0.25 + 0.75 * std::fabs(std::sin(u + v)));
                        }));
                    break;
                }
            }
        }
    }

    static ColorF randomColour(BitSweepRandom& rnd) {
        return {float(rnd.unit()), float(rnd.unit()), float(rnd.unit()),
                float(rnd.chance(0.3) ? rnd.unit() : 1.0)};
    }

    static Vector3 randomDirection(BitSweepRandom& rnd) {
        Vector3 d{rnd.range(-1, 1), rnd.range(-1, 1), rnd.range(-1, 1)};
        const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        if (n < 1e-3) return {0, 0, 1};
        return {d[0] / n, d[1] / n, d[2] / n};
    }

    void randomMaterial(int style, BitSweepRandom& rnd) {
        material->setStyle(style);
        material->setNoLighting(rnd.chance(0.1));
        material->setFresnelStart(rnd.chance(0.5) ? 0.0 : rnd.range(0.0, 0.5));
        material->setFresnelEnd(rnd.chance(0.5) ? 1.0 : rnd.range(0.6, 1.5));
        material->setFresnelBlend(rnd.chance(0.3) ? 0.0 : rnd.range(0.0, 1.0));
        material->setHiddenFillColor(randomColour(rnd));
        for (int m = 0; m < 2; ++m) {
            MaterialChannelColor* colour = material->colorChannel(m);
            colour->setColor(randomColour(rnd));
            colour->setUseBaseColor(rnd.chance(0.8));
            randomLayers(colour, rnd);
            colour->setActive(true);
            MaterialChannelSpecular* specular = material->specularChannel(m);
            randomLayers(specular, rnd);
            specular->setSharpness(rnd.range(1.0, 80.0));
            specular->setBrightness(rnd.range(0.0, 1.2));
            MaterialChannelBump* bump = material->bumpChannel(m);
            randomLayers(bump, rnd);
            bump->setAmount(rnd.range(-1.0, 1.0));
            MaterialChannelTransparency* transparency = material->transparencyChannel(m);
            randomLayers(transparency, rnd);
            transparency->setAmount(rnd.chance(0.4) ? 0.0 : rnd.range(0.0, 1.0));
            transparency->setRefraction(rnd.chance(0.5) ? 1.0 : rnd.range(1.0, 1.6));
            transparency->setNumRays(rnd.chance(0.6) ? 1 : 1 + rnd.below(4));
            transparency->setSpread(rnd.chance(0.5) ? 0.0 : rnd.range(0.0, 30.0));
            MaterialChannelReflectivity* reflectivity = material->reflectivityChannel(m);
            randomLayers(reflectivity, rnd);
            reflectivity->setAmount(rnd.chance(0.4) ? 0.0 : rnd.range(0.0, 1.0));
            reflectivity->setRaytraceAmount(rnd.chance(0.6) ? 0.0 : rnd.range(0.0, 1.0));
        }
    }

    void randomLights(BitSweepRandom& rnd) {
        lights.clear();
        services.lights.clear();
        const int count = rnd.below(4);
        for (int i = 0; i < count; ++i) {
            const bool ambient = rnd.chance(0.3);
            // Drawn one by one, last setting first: the order in which the recorded digest drew
            // them (a call's arguments may be evaluated in any order, so each is drawn apart).
            const float highlight = float(rnd.chance(0.5) ? 0.0 : rnd.range(0.0, 0.6));
            const double diffuse = rnd.range(0.0, 1.2);
            const double shadow = rnd.chance(0.5) ? 1.0 : rnd.range(0.0, 1.0);
            const double intensity = rnd.range(0.0, 1.5);
            const ColorF colour = randomColour(rnd);
            const int type = ambient ? int(ShadingLight::kAmbient) : 1 + rnd.below(3);
            lights.push_back(
                std::make_unique<FakeLight>(type, colour, intensity, shadow, diffuse, highlight));
            services.lights.push_back(lights.back().get());
        }
        if (rnd.chance(0.1)) services.lights.push_back(nullptr);  // a light that went away
    }

    SurfacePoint randomPoint(BitSweepRandom& rnd) {
        SurfacePoint p;
        p.position = {rnd.range(-2, 2), rnd.range(-2, 2), rnd.range(-2, 2)};
        const Vector3 view = randomDirection(rnd);
        p.eye = {p.position[0] + 10 * view[0], p.position[1] + 10 * view[1],
                 p.position[2] + 10 * view[2]};
        p.normal = randomDirection(rnd);
        p.objectNormal = p.normal;
        for (Vector3& corner : p.cornerNormals)
            corner = randomDirection(rnd);
        p.Pu = {1, 0, 0};
        p.Pv = {0, 1, 0};
        p.u = rnd.range(-0.2, 1.2);
        p.v = rnd.range(-0.2, 1.2);
        p.ua = p.u;
        p.va = p.v;
        p.ub = p.u + rnd.range(0.0, 0.05);
        p.vb = p.v + rnd.range(0.0, 0.05);
        p.opacity = rnd.chance(0.7) ? 1.0 : rnd.range(0.0, 1.0);
        p.passIndex = rnd.chance(0.15) ? -1 : 0;
        p.traced = rnd.chance(0.2);
        p.noShadow = rnd.chance(0.2);
        p.traceDepth = rnd.below(4);
        return p;
    }

    ShadeOptions randomOptions(BitSweepRandom& rnd) {
        static const int kMasks[] = {0,
                                     ShadeOptions::kAll,
                                     ShadeOptions::kColor,
                                     ShadeOptions::kColor | ShadeOptions::kBump,
                                     ShadeOptions::kSpecular,
                                     ShadeOptions::kReflectivity,
                                     ShadeOptions::kBump,
                                     ShadeOptions::kSecondColor,
                                     ShadeOptions::kSecondReflectivity,
                                     ShadeOptions::kSecondSpecular,
                                     ShadeOptions::kSecondBump};
        ShadeOptions o;
        o.channelMask = kMasks[rnd.below(int(std::size(kMasks)))];
        o.premultiply = rnd.chance(0.5);
        o.staticTime = rnd.chance(0.3);
        o.singleMap = rnd.chance(0.25);
        o.materialIndex = rnd.chance(0.15) ? 1 : 0;
        o.styleOverride = rnd.chance(0.1) ? rnd.below(8) : -1;
        o.passA = rnd.below(2);
        o.passB = rnd.below(2);
        return o;
    }

    // An Absolute material asked for its reflectivity map alone gives the map as it is, not a
    // premultiplied colour.
    static bool isReflectivityMap(int style, const ShadeOptions& o) {
        const int effective = o.styleOverride >= 0 ? o.styleOverride : style;
        const int mask = o.channelMask ? o.channelMask : ShadeOptions::kAll;
        if (effective != MaterialX::kAbsolute) return false;
        if (o.singleMap)
            return mask & (ShadeOptions::kReflectivity | ShadeOptions::kSecondReflectivity);
        return (mask & ShadeOptions::kReflectivity) && mask != ShadeOptions::kAll;
    }

    // The digest of kCasesPerStyle shadings of the style; checks each result on the way.
    uint64_t sweep(int style, uint64_t seed) {
        BitSweepRandom rnd(seed);
        BitDigest digest;
        for (int i = 0; i < kCasesPerStyle; ++i) {
            randomMaterial(style, rnd);
            randomLights(rnd);
            services.sceneTime = rnd.range(0.0, 5.0);
            const bool hits = rnd.chance(0.5);
            const double distance = rnd.range(0.5, 20.0);
            services.caster = [&, hits, distance](TracedRay& ray, Scene*, double) {
                return hits && hitSurface(ray, wall, distance);
            };
            SurfacePoint point = randomPoint(rnd);
            const ShadeOptions options = randomOptions(rnd);
            float out[4] = {0, 0, 0, 0};
            float* returned = material->shade(out, point, options);
            EXPECT_EQ(returned, out);
            for (float c : out)
                digest.add(c);
            for (const Vector3& n : {point.normal, point.objectNormal})
                for (double c : n)
                    digest.add(c);
            if (out[3] == -1.0f) continue;  // a hold-out
            if (isReflectivityMap(style, options)) continue;
            for (int c = 0; c < 4; ++c)
                EXPECT_TRUE(std::isfinite(out[c])) << "case " << i << " component " << c;
            for (int c = 0; c < 3; ++c)
                EXPECT_LE(out[c], out[3]) << "case " << i << " component " << c;
        }
        return digest.value();
    }

    ShadingServices services;
    ScopedService<MaterialServices> installed{services};
    ScopedMaterialXServices materialX;
    SceneX scene;
    MaterialX* material = nullptr;
    MaterialX* behind = nullptr;
    FakeSurface wall;
    std::vector<std::unique_ptr<FakeLight>> lights;
};

}  // namespace

// The digests were taken of the shading as it stood before it was split into its phases; the
// floating-point operations of each phase keep their order, so they stay exact. They were taken
// again when secondary rays too faint to show stopped being cast: 133 of the 3200 results moved,
// none by more than 0.0013 in any channel.
TEST_F(MaterialShadingBitsTest, EveryStyleGivesTheRecordedBits) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the digests were recorded on x86-64 (SSE, no fused multiply-add)";
#endif
    struct Case {
        int style;
        uint64_t digest;
    };
    const Case cases[] = {
        {MaterialX::kStandard, 0x733f0ea63158741full},
        {MaterialX::kAbsolute, 0x0078dc84cb941b07ull},
        {MaterialX::kCartoon, 0x691b7893189a96eaull},
        {MaterialX::kMatte, 0x5b9c0abf6faee4a9ull},
        {MaterialX::kShadowCatcher, 0x10a1eac194ba4f75ull},
        {MaterialX::kWireframe, 0x2ebf48d7b464857eull},
        {MaterialX::kHiddenLine, 0xba0847e24100df72ull},
        {MaterialX::kFresnel, 0x966aa75d03664d5dull},
    };
    for (const Case& c : cases) {
        const uint64_t got = sweep(c.style, 0x5EED0000u + uint64_t(c.style));
        EXPECT_EQ(got, c.digest) << MaterialX::styleName(c.style) << ": 0x" << std::hex << got;
    }
}
