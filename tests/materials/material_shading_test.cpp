// The material shading at chosen points against values worked out by hand: every lighting model,
// transparency and transmission, the Fresnel blend, and settings that are not numbers.

#include <gtest/gtest.h>

#include <cmath>

#include "core/scene_x.h"
#include "materials/material_classes.h"
#include "materials/material_x.h"
#include "materials/shader_block.h"
#include "materials/shading_helpers.h"
#include "materials/surface_point.h"
#include "tests/materials/shading_test_support.h"
#include "tests/support/material_x_services.h"

namespace {

class MaterialShadingTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerMaterialClasses(); }
    ScopedMaterialXServices materialX_;
    void SetUp() override {
        services.scene = &scene;
        material = new MaterialX(&scene, "M");
        const float red[4] = {1, 0, 0, 1};
        material->setColor(red);
        material->specularChannel()->setActive(false);
        // A point at the origin facing +z, seen from straight above.
        point.eye = {0, 0, 10};
        point.normal = {0, 0, 1};
        point.Pu = {1, 0, 0};
        point.Pv = {0, 1, 0};
    }

    void shade(float out[4], ShadeOptions options = {}) { material->shade(out, point, options); }

    ShadingServices services;
    ScopedService<MaterialServices> installed{services};
    SceneX scene;
    MaterialX* material = nullptr;
    SurfacePoint point;
};

void expectColour(const float* got, std::array<float, 4> want, float tolerance = 1e-5f) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[size_t(i)], tolerance) << "component " << i;
}

}  // namespace

TEST_F(MaterialShadingTest, StandardDiffuseAmbientAndSpecular) {
    float out[4];
    FakeLight strong = directionalLight(2.0);
    services.lights = {&strong};
    shade(out);
    expectColour(out, {1, 0, 0, 1});  // lighting never brightens above the colour

    FakeLight ambient = ambientLight(0.5);
    services.lights = {&ambient};
    shade(out);
    expectColour(out, {0.5f, 0, 0, 1});

    // Two ambient lights: the running sum is multiplied by the colour once per light.
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
    material->setColor(grey);
    FakeLight a1 = ambientLight(0.2), a2 = ambientLight(0.2);
    services.lights = {&a1, &a2};
    shade(out);
    expectColour(out, {0.15f, 0.15f, 0.15f, 1});  // (0.2 x 0.5 + 0.2) x 0.5

    // Diffuse 0.4 and a highlight 0.5 of a white light through the untextured specular channel:
    // L = 0.5 x 0.4 = 0.2; Sp = 0.5 x (1 x C.a) x shadow x brightness (0.2 x 0.8 = 0.16) = 0.08.
    material->specularChannel()->setActive(true);
    material->setSpecular(30, 0.2);
    FakeLight lamp = directionalLight(0.4, 0.8, 0.5f);
    services.lights = {&lamp};
    shade(out);
    EXPECT_EQ(lamp.lastSharpness, 30.0);
    const float L = 0.5f * 0.4f * 0.8f, Sp = 0.5f * 0.8f * 0.2f;
    expectColour(out, {L + Sp, L + Sp, L + Sp, std::min(1.0f, 1 + Sp)});

    // The no-shadow flag skips the shadow test.
    point.noShadow = true;
    lamp.shadowTests = 0;
    shade(out);
    EXPECT_EQ(lamp.shadowTests, 0);
}

TEST_F(MaterialShadingTest, MatteAbsoluteAndUnknownStyles) {
    float out[4];
    material->setStyle(MaterialX::kMatte);
    shade(out);
    expectColour(out, {0, 0, 0, -1});

    material->setStyle(MaterialX::kAbsolute);
    const float colour[4] = {0.8f, 0.6f, 0.4f, 1};
    material->setColor(colour);
    FakeLight lamp = directionalLight(0.1);
    services.lights = {&lamp};
    point.opacity = 0.5;
    shade(out);
    expectColour(out, {0.4f, 0.3f, 0.2f, 0.5f});  // never lit: colour times opacity
    material->setTransparency(0.5);
    point.opacity = 1.0;
    shade(out);
    expectColour(out, {0.4f, 0.3f, 0.2f, 0.5f});  // colour times (1 - transparency)

    ShadeOptions unknown;
    unknown.styleOverride = 12;
    shade(out, unknown);
    expectColour(out, {0, 0, 0, 0});
}

TEST_F(MaterialShadingTest, CartoonTonesByTotalDiffuse) {
    material->setStyle(MaterialX::kCartoon);
    const float colour[4] = {0.6f, 0.4f, 0.2f, 1};
    material->setColor(colour);
    float dark[4];
    cartoonDarkTone(colour, dark);
    struct Case {
        double diffuse;
        std::array<float, 4> want;
    };
    const Case cases[] = {
        {0.5, {0.6f, 0.4f, 0.2f, 1}},
        {0.3, {dark[0], dark[1], dark[2], 1}},
        {0.9, {0.8f, 0.7f, 0.6f, 1}},
    };
    for (const Case& c : cases) {
        FakeLight lamp = directionalLight(c.diffuse);
        services.lights = {&lamp};
        float out[4];
        shade(out);
        SCOPED_TRACE(c.diffuse);
        expectColour(out, c.want);
    }
    // Unlit, the colour shows its dark tone.
    services.lights.clear();
    point.passIndex = -1;
    float out[4];
    shade(out);
    expectColour(out, {dark[0], dark[1], dark[2], 1});

    // A highlight whose red passes 0.25 is pure white at full brightness.
    point.passIndex = 0;
    material->specularChannel()->setActive(true);
    material->setSpecular(50, 1.0);
    FakeLight shiny = directionalLight(0.5, 1.0, 0.3f);
    services.lights = {&shiny};
    shade(out);
    expectColour(out, {1, 1, 1, 1});
}

TEST_F(MaterialShadingTest, ShadowCatcherShowsShadowsAsAlpha) {
    material->setStyle(MaterialX::kShadowCatcher);
    FakeLight half = directionalLight(1.0, 0.6), more = directionalLight(1.0, 0.3);
    services.lights = {&half};
    float out[4];
    shade(out);
    expectColour(out, {0, 0, 0, 0.4f});
    services.lights = {&half, &more};
    shade(out);
    expectColour(out, {0, 0, 0, 1});  // 0.4 + 0.7, at most 1

    // On a traced ray it shows what lies behind it, darkened by the shadow.
    auto* behind = new MaterialX(&scene, "Behind");
    behind->setStyle(MaterialX::kAbsolute);
    const float green[4] = {0, 1, 0, 1};
    behind->setColor(green);
    FakeSurface wall;
    wall.stack.appendItem()->setMaterialName(scene.getNameTable(), "Behind");
    services.caster = [&](TracedRay& ray, Scene*, double) { return hitSurface(ray, wall, 5); };
    services.lights = {&half};
    point.traced = true;
    shade(out);
    ASSERT_EQ(services.casts, 1);
    expectColour(out, {0, 0.6f, 0, 1});  // black at 0.4 over green
}

TEST_F(MaterialShadingTest, FresnelBlendsTheSecondMaterialWithTheAngle) {
    material->setStyle(MaterialX::kFresnel);
    material->setFresnelBlend(0.0);
    material->colorChannel(1)->setColor({0, 0, 1, 1});
    material->specularChannel(1)->setActive(false);
    FakeLight ambient = ambientLight(1.0);
    services.lights = {&ambient};
    struct Case {
        Vector3 eye;
        float second;
    };
    const double s = std::sqrt(0.5) * 10;
    for (const Case& c : {Case{{0, 0, 10}, 0.0f}, Case{{s, 0, s}, 0.5f}, Case{{10, 0, 0}, 1.0f}}) {
        point.eye = c.eye;
        point.normal = {0, 0, 1};
        float out[4];
        shade(out);
        expectColour(out, {1 - c.second, 0, c.second, 1}, 1e-4f);
    }
    // A range from 0.5 to 1.5 has the scale 1: no mapping of the angle.
    material->setFresnelStart(0.5);
    material->setFresnelEnd(1.5);
    point.eye = {s, 0, s};
    float out[4];
    shade(out);
    expectColour(out, {0.5f, 0, 0.5f, 1}, 1e-4f);
}

TEST_F(MaterialShadingTest, TransmissionOnlyWhenLightPassesAndBends) {
    float out[4];
    material->setStyle(MaterialX::kAbsolute);
    shade(out);
    EXPECT_EQ(services.casts, 0);  // refraction 1, one ray, opaque colour, rasterized point

    auto* behind = new MaterialX(&scene, "Behind");
    behind->setStyle(MaterialX::kAbsolute);
    behind->colorChannel()->setColor({0, 0, 1, 1});
    FakeSurface wall;
    wall.stack.appendItem()->setMaterialName(scene.getNameTable(), "Behind");
    services.caster = [&](TracedRay& ray, Scene*, double) { return hitSurface(ray, wall, 5); };

    // Half transparent with refraction 1.5: one refracted ray; red at 0.5 over blue.
    material->setTransparency(0.5);
    material->transparencyChannel()->setRefraction(1.5);
    shade(out);
    ASSERT_EQ(services.casts, 1);
    expectColour(out, {0.5f, 0, 0.5f, 1});
    // Straight down through a surface facing the eye: no bending.
    EXPECT_NEAR(services.rays[0].direction[2], -1.0, 1e-12);
    EXPECT_EQ(services.rays[0].depth, 1);

    // Sixteen rays with a spread: sixteen casts, averaged.
    services.casts = 0;
    material->transparencyChannel()->setNumRays(16);
    material->transparencyChannel()->setSpread(30);
    shade(out);
    EXPECT_EQ(services.casts, 16);
    expectColour(out, {0.5f, 0, 0.5f, 1});
}

TEST_F(MaterialShadingTest, SettingsThatAreNotNumbersGiveAFiniteColour) {
    const double nan = std::nan("");
    FakeLight lamp = directionalLight(0.7, 1.0, 0.5f);
    services.lights = {&lamp};
    material->specularChannel()->setActive(true);
    struct Case {
        const char* what;
        std::function<void(MaterialX&)> spoil;
    };
    const Case cases[] = {
        {"transparency NaN", [&](MaterialX& m) { m.setTransparency(nan); }},
        {"transparency negative", [&](MaterialX& m) { m.setTransparency(-3); }},
        {"specular NaN", [&](MaterialX& m) { m.setSpecular(nan, nan); }},
        {"refraction 0", [&](MaterialX& m) {
             m.setTransparency(0.5);
             m.transparencyChannel()->setRefraction(0);
         }},
        {"colour NaN", [&](MaterialX& m) {
             const float c[4] = {float(nan), 0.5f, -1, 1};
             m.setColor(c);
         }},
        {"Fresnel range NaN", [&](MaterialX& m) {
             m.setStyle(MaterialX::kFresnel);
             m.setFresnelStart(nan);
             m.setFresnelBlend(nan);
         }},
    };
    for (const Case& c : cases) {
        auto* m = new MaterialX(&scene, "Spoilt");
        c.spoil(*m);
        for (int style = 0; style <= MaterialX::kFresnel; ++style) {
            if (style == MaterialX::kMatte) continue;
            ShadeOptions options;
            options.styleOverride = style;
            float out[4];
            SurfacePoint p = point;
            m->shade(out, p, options);
            for (float v : out)
                EXPECT_TRUE(std::isfinite(v)) << c.what << ", style " << style;
        }
        deleteSceneMember(m);
    }
}

TEST_F(MaterialShadingTest, SingleMapRequestsReadRawChannels) {
    material->setStyle(MaterialX::kAbsolute);
    material->colorChannel()->setColor({0.2f, 0.4f, 0.6f, 1});
    material->colorChannel(1)->setColor({0.9f, 0.8f, 0.7f, 1});
    ShadeOptions options;
    options.singleMap = true;
    options.channelMask = ShadeOptions::kColor;
    float out[4];
    shade(out, options);
    expectColour(out, {0.2f, 0.4f, 0.6f, 1});
    options.channelMask = ShadeOptions::kSecondColor;
    shade(out, options);
    expectColour(out, {0.9f, 0.8f, 0.7f, 1});
}

namespace {

// A shader that keeps the time it was last evaluated at.
class TimeShader : public FunctionShader {
  public:
    TimeShader() : FunctionShader([](double, double, bool, float out[4]) {
        out[0] = out[1] = out[2] = out[3] = 1.0f;
    }) {}
    void evaluate(float out[4], bool grey, double ua, double va, double ub, double vb, double time,
                  bool pointSample, int passA, int passB) const override {
        lastTime = time;
        FunctionShader::evaluate(out, grey, ua, va, ub, vb, time, pointSample, passA, passB);
    }
    mutable double lastTime = 0.0;
};

}  // namespace

TEST_F(MaterialShadingTest, StaticTimeEvaluatesAtTheFixedTime) {
    auto shader = std::make_unique<TimeShader>();
    TimeShader* probe = shader.get();
    material->colorChannel()->addLayer()->setColorShader(std::move(shader));
    services.sceneTime = 2.5;
    float out[4];
    shade(out);
    EXPECT_EQ(probe->lastTime, 2.5);
    ShadeOptions still;
    still.staticTime = true;
    shade(out, still);
    EXPECT_EQ(probe->lastTime, -10.0);
}
