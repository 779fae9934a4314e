// Bump, reflection and refraction: the height field's tilt of the normal, the environment
// look-up by reflected direction, traced and blurred reflections with their fade, Snell's law
// with total internal reflection, the ray-hit shading, the cancel poll, the depth limit and the
// bound on the rays of a tree.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "core/scene_x.h"
#include "core/vector_ops.h"
#include "materials/material_classes.h"
#include "materials/material_x.h"
#include "materials/pixel_compositing.h"
#include "materials/secondary_rays.h"
#include "materials/shader_block.h"
#include "materials/surface_point.h"
#include "tests/materials/shading_test_support.h"
#include "tests/support/material_x_services.h"

namespace {

class SurfaceEffectsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerMaterialClasses(); }
    ScopedMaterialXServices materialX_;
    void SetUp() override {
        services.scene = &scene;
        point.eye = {0, 0, 10};
        point.normal = {0, 0, 1};
        point.Pu = {1, 0, 0};
        point.Pv = {0, 1, 0};
        point.ua = point.ub = 0.5;
        point.va = point.vb = 0.5;
    }

    // A material named name, Absolute, of one colour, on every part of the wall.
    MaterialX* wallMaterial(const char* name, ColorF colour) {
        auto* m = new MaterialX(&scene, name);
        m->setStyle(MaterialX::kAbsolute);
        m->colorChannel()->setColor(colour);
        wall.stack.clear();
        wall.stack.appendItem()->setMaterialName(scene.getNameTable(), name);
        return m;
    }

    ShadingServices services;
    ScopedService<MaterialServices> installed{services};
    SceneX scene;
    SurfacePoint point;
    FakeSurface wall;
};

// A height field rising along u with the slope.
std::unique_ptr<FunctionShader> ramp(double slope) {
    return std::make_unique<FunctionShader>([slope](double u, double, bool, float out[4]) {
        const float h = float(slope * u);
        out[0] = out[1] = out[2] = h;
        out[3] = 1.0f;
    });
}

}  // namespace

TEST_F(SurfaceEffectsTest, BumpTiltsTheNormalByTheSlope) {
    MaterialChannelBump bump;
    bump.setAmount(1.0);
    float out[4];

    // No layer, amount 0, inactive: the normal untouched bit for bit, nothing returned.
    point.normal = {0.1, 0.2, 0.97};
    const Vector3 before = point.normal;
    bump.evaluate(out, &scene, point, 0, true, 0, 0);
    EXPECT_EQ(point.normal, before);
    bump.addLayer()->setColorShader(ramp(0.5));
    bump.setAmount(0.0);
    bump.evaluate(out, &scene, point, 0, true, 0, 0);
    EXPECT_EQ(point.normal, before);
    EXPECT_EQ(out[3], 0.0f);

    struct Case {
        double slope, amount;
    };
    for (const Case& c : {Case{0.5, 1.0}, Case{0.25, 2.0}, Case{1.0, 0.5}}) {
        bump.setAmount(c.amount);
        bump.getLayer(0)->setColorShader(ramp(c.slope));
        point.normal = {0, 0, 1};
        point.flags = SurfacePoint::kHasCorners;
        for (Vector3& corner : point.cornerNormals)
            corner = {0, 0, 1};
        bump.evaluate(out, &scene, point, 0, true, 0, 0);
        // Height difference over the step, times 15, times 3 x amount, along -u (n x pv = -x).
        const double tilt = double(float(15.0 * c.slope * double(0.002f))) * 3.0 * c.amount;
        SCOPED_TRACE(c.slope);
        EXPECT_NEAR(point.normal[0] / point.normal[2], -tilt, 1e-5);
        EXPECT_NEAR(point.normal[1], 0.0, 1e-12);
        EXPECT_NEAR(std::sqrt(dotVector3(point.normal, point.normal)), 1.0, 1e-12);
        EXPECT_EQ(point.cornerNormals[2], point.normal);
    }

    // A constant height field leaves the normal as it was (normalised).
    bump.getLayer(0)->setColorShader(ramp(0.0));
    point.normal = {0, 0, 2};
    bump.evaluate(out, &scene, point, 0, true, 0, 0);
    EXPECT_EQ(point.normal, (Vector3{0, 0, 1}));

    // The footprint form: no slope factor; a zero footprint shifts by 0.001.
    bump.setAmount(1.0);
    bump.getLayer(0)->setColorShader(ramp(0.5));
    Vector3 d{0, 0, 1};
    bump.perturbNormal(point, 0, d);
    const double shift = double(0.001f) * 0.5 * 3.0;
    EXPECT_NEAR(d[0] / d[2], -shift, 1e-6);
}

TEST_F(SurfaceEffectsTest, EnvironmentLookUpByReflectedDirection) {
    MaterialChannelReflectivity reflect;
    reflect.setAmount(1.0);
    auto shader = std::make_unique<FunctionShader>([](double, double, bool, float out[4]) {
        out[0] = 0.5f;
        out[1] = 0.25f;
        out[2] = 0;
        out[3] = 1;
    });
    FunctionShader* probe = shader.get();
    reflect.addLayer()->setColorShader(std::move(shader));

    // Straight up: u 0, v 1.
    point.traced = true;
    point.eye = {0, 10, 0};
    point.position = {0, 0, 0};
    point.normal = {0, 1, 0};
    float out[4];
    reflect.evaluate(out, &scene, point, 0, true, 0, 0);
    EXPECT_NEAR(probe->lastU, 0.0, 1e-7);
    EXPECT_NEAR(probe->lastV, 1.0, 1e-6);
    EXPECT_NEAR(out[0], 0.5f, 1e-6);

    // Corners whose reflections straddle the seam of u (just either side of -z) are looked up
    // as two boxes, not as the box across the whole picture.
    point.traced = false;
    point.eye = {0, 0, -10};
    point.position = {0, 0, 0};
    point.normal = {0, 0, -1};
    const double a = 0.15;
    point.cornerPositions[0] = {-a, 0, 0};
    point.cornerPositions[1] = {a, 0, 0};
    point.cornerPositions[2] = {-a, 0.01, 0};
    point.cornerPositions[3] = {a, 0.01, 0};
    for (Vector3& n : point.cornerNormals)
        n = {0, 0, -1};
    probe->calls = 0;
    reflect.evaluate(out, &scene, point, 0, true, 0, 0);
    EXPECT_EQ(probe->calls, 2);
    EXPECT_NEAR(out[0], 0.5f, 1e-5);
}

TEST_F(SurfaceEffectsTest, TracedReflectionsBlurAndFade) {
    MaterialChannelReflectivity reflect;
    reflect.setRaytraceAmount(0.5);
    wallMaterial("Wall", {0, 1, 0, 1});
    services.caster = [&](TracedRay& ray, Scene*, double) { return hitSurface(ray, wall, 4); };
    point.position = {0, 0, 0};
    float out[4];
    reflect.evaluate(out, &scene, point, 0, true, 0, 0);
    ASSERT_EQ(services.casts, 1);
    EXPECT_NEAR(services.rays[0].direction[2], 1.0, 1e-12);  // straight back up
    EXPECT_TRUE(services.rays[0].traced);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(services.rays[0].origin[i], i == 2 ? 0.1 : 0.0, 1e-12);
    EXPECT_FLOAT_EQ(out[1], 0.5f);  // traced alone: no blend with an environment
    EXPECT_FLOAT_EQ(out[3], 0.5f);

    // Sixteen rays without spread: one ray; with spread: sixteen, averaged.
    reflect.setNumRays(16);
    services.casts = 0;
    reflect.evaluate(out, &scene, point, 0, true, 0, 0);
    EXPECT_EQ(services.casts, 1);
    reflect.setSpread(40);
    services.casts = 0;
    reflect.evaluate(out, &scene, point, 0, true, 0, 0);
    EXPECT_EQ(services.casts, 16);
    EXPECT_NEAR(out[1], 0.5f, 1e-6);
    EXPECT_EQ(point.normal, (Vector3{0, 0, 1}));

    // Fading: start 2, end 6, hit at 4: half; the rays are limited to the end.
    reflect.setNumRays(1);
    reflect.setFalloffStart(2);
    reflect.setFalloffEnd(6);
    services.maxDistances.clear();
    reflect.evaluate(out, &scene, point, 0, true, 0, 0);
    EXPECT_NEAR(out[1], 0.25f, 1e-6);
    EXPECT_EQ(services.maxDistances.back(), 6.0);
    reflect.setFalloffStart(6);
    reflect.evaluate(out, &scene, point, 0, true, 0, 0);
    EXPECT_NEAR(out[1], 0.5f, 1e-6);  // start equal to end: no fade
}

TEST_F(SurfaceEffectsTest, RefractionFollowsSnellsLawAndReflectsBeyondTheCriticalAngle) {
    const double s = std::sqrt(0.5);
    // Entering glass of 1.33 at 45 degrees.
    Vector3 t = refractDirection({s, 0, -s}, {0, 0, 1}, 1.33);
    EXPECT_NEAR(t[0], s / 1.33, 1e-12);  // sin of the refracted angle
    EXPECT_LT(t[2], 0.0);
    EXPECT_NEAR(dotVector3(t, t), 1.0, 1e-12);

    // Leaving glass of 1.5: the critical angle is asin(1 / 1.5).
    const double critical = std::asin(1.0 / 1.5);
    for (double delta : {-0.01, 0.01}) {
        const double angle = critical + delta;
        // Inside the glass, going up through a surface whose normal faces out (+z).
        const Vector3 d{std::sin(angle), 0, std::cos(angle)};
        const Vector3 out = refractDirection(d, {0, 0, 1}, 1.5);
        if (delta < 0) {
            EXPECT_NEAR(out[0], 1.5 * std::sin(angle), 1e-9);
            EXPECT_GT(out[2], 0.0);  // passes out
        } else {
            EXPECT_NEAR(out[0], d[0], 1e-12);  // reflected back inside
            EXPECT_NEAR(out[2], -d[2], 1e-12);
        }
    }

    // Through the tracer: index 0 and index 1 pass straight through.
    wallMaterial("Wall", {0, 0, 1, 1});
    services.caster = [&](TracedRay& ray, Scene*, double) { return hitSurface(ray, wall, 3); };
    const Vector3 in{s, 0, -s};
    for (double index : {0.0, 1.0, -2.0}) {
        float colour[4];
        services.rays.clear();
        traceSecondaryRays(colour, &scene, point, 0, 1, index, 0, 0, nullptr, &in);
        ASSERT_EQ(services.rays.size(), 1u);
        EXPECT_EQ(services.rays[0].direction, in);
        EXPECT_EQ(colour[2], 1.0f);
    }
}

TEST_F(SurfaceEffectsTest, RayHitShadingBuildsThePointFromTheHit) {
    auto* m = wallMaterial("Wall", {1, 0.5f, 0, 1});
    (void)m;
    TracedRay ray;
    ray.origin = {0, 0, 10};
    ray.direction = {0, 0, -1};
    ray.depth = 2;
    ray.surface = &wall;
    ray.hitPoint = {0, 0, 0};
    ray.hitNormal = {0, 0, -1};  // the back of the face
    float out[4] = {0, 0, 0, 0};
    shadeRayHit(ray, out);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);

    // A part without material leaves the result as it was.
    wall.missingPart = 3;
    ray.part = 3;
    float kept[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    shadeRayHit(ray, kept);
    EXPECT_FLOAT_EQ(kept[3], 0.4f);

    // A half-transparent fragment adds its parent to the ray's exclusions.
    ray.part = 0;
    MaterialX parent(&scene, "Parent");
    wall.surfaceOpacity = 0.5;
    wall.excluded = &parent;
    shadeRayHit(ray, out);
    ASSERT_EQ(ray.exclusions.count(), 1);
    EXPECT_EQ(ray.exclusions[0], &parent);
    EXPECT_FLOAT_EQ(out[3], 0.5f);

    // An opaque first layer laid on normally hides the second...
    auto* second = new MaterialX(&scene, "Second");
    second->setStyle(MaterialX::kAbsolute);
    second->colorChannel()->setColor({0, 0, 1, 1});
    wall.stack.appendItem()->setMaterialName(scene.getNameTable(), "Second");
    wall.surfaceOpacity = 1.0;
    shadeRayHit(ray, out);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
    EXPECT_FLOAT_EQ(out[2], 0.0f);

    // ...and screened over it, the second layer counts.
    wall.stack.getItem(0)->blendingStyle = kBlendScreen;
    shadeRayHit(ray, out);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
    EXPECT_FLOAT_EQ(out[2], 1.0f);
    EXPECT_FLOAT_EQ(out[3], 1.0f);
}

TEST_F(SurfaceEffectsTest, CancelAndDepthLimitStopTracingAtOnce) {
    wallMaterial("Wall", {0, 1, 0, 1});
    services.caster = [&](TracedRay& ray, Scene*, double) { return hitSurface(ray, wall, 3); };
    float out[4];
    services.cancelled = true;
    // The tracer polls at least every 200 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    traceSecondaryRays(out, &scene, point, 1, 1, 1.5, 0, 0, nullptr, nullptr);
    EXPECT_EQ(services.casts, 0);
    EXPECT_EQ(out[3], 0.0f);
    traceSecondaryRays(out, &scene, point, 1, 1, 1.5, 0, 0, nullptr, nullptr);
    EXPECT_EQ(services.casts, 0);  // every later call is refused too
    services.cancelled = false;
    traceSecondaryRays(out, &scene, point, 1, 0, 1.5, 0, 0, nullptr, nullptr);
    EXPECT_EQ(services.casts, 1);  // cleared: the next call traces again

    point.traceDepth = kMaxSecondaryRayDepth;
    traceSecondaryRays(out, &scene, point, 1, 1, 1.5, 0, 0, nullptr, nullptr);
    EXPECT_EQ(services.casts, 1);
    EXPECT_EQ(out[3], 0.0f);

    // A caster that always hits a mirror: the depth limit ends the recursion.
    auto* mirror = new MaterialX(&scene, "Mirror");
    mirror->reflectivityChannel()->setRaytraceAmount(1.0);
    wall.stack.clear();
    wall.stack.appendItem()->setMaterialName(scene.getNameTable(), "Mirror");
    point.traceDepth = 0;
    services.casts = 0;
    traceSecondaryRays(out, &scene, point, 1, 0, 1, 0, 0, nullptr, nullptr);
    EXPECT_EQ(services.casts, kMaxSecondaryRayDepth);
    for (float c : out)
        EXPECT_TRUE(std::isfinite(c));
}

// Glass that also mirrors, between two such panes, with the editors' blur counts: every hit
// would trace its sixteen reflected and four transmitted rays again, twenty times more rays at
// each bounce. Only the point seen directly spreads its rays; deeper hits trace one of each, and a
// branch too faint to show is not traced at all.
TEST_F(SurfaceEffectsTest, ARayTreeOfGlassMirrorsStaysSmall) {
    struct Case {
        const char* name;
        double transparency, reflectivity;
        int deepest;  // the caster's bounce limit; 0 for none (the tracer's own)
    };
    constexpr int kRunaway = 200000;  // a cast count that only a runaway ray tree reaches
    for (const Case c : {Case{"faint glass and mirror", 0.237, 0.333, 0},
                         Case{"clear glass, full mirror", 1.0, 1.0, 3}}) {
        SCOPED_TRACE(c.name);
        auto* glass = wallMaterial(c.name, {0.5f, 0.5f, 0.5f, 1});
        glass->setStyle(MaterialX::kStandard);
        MaterialChannelTransparency& see = *glass->transparencyChannel();
        see.setActive(true);
        see.setAmount(c.transparency);
        see.setRefraction(1.52);
        see.setNumRays(4);
        see.setSpread(7.7);
        MaterialChannelReflectivity& mirror = *glass->reflectivityChannel();
        mirror.setRaytraceAmount(c.reflectivity);
        mirror.setNumRays(16);
        mirror.setSpread(5.5);
        std::vector<int> raysAtDepth(kMaxSecondaryRayDepth + 2, 0);
        services.rays.clear();
        services.casts = 0;
        services.caster = [&](TracedRay& ray, Scene*, double) {
            if (services.casts > kRunaway || (c.deepest > 0 && ray.depth > c.deepest)) return false;
            ++raysAtDepth[size_t(ray.depth)];
            return hitSurface(ray, wall, 4);
        };
        TracedRay seen;
        seen.origin = {0, 0, 10};
        seen.direction = {0, 0, -1};
        hitSurface(seen, wall, 10);
        float colour[4] = {0, 0, 0, 0};
        shadeRayHit(seen, colour);

        ASSERT_LT(services.casts, 2000);
        EXPECT_EQ(raysAtDepth[1], 16 + 4) << "the point seen directly spreads its rays";
        for (int depth = 2; depth <= kMaxSecondaryRayDepth; ++depth)
            EXPECT_LE(raysAtDepth[size_t(depth)], 2 * raysAtDepth[size_t(depth) - 1]) << depth;
        for (const TracedRay& ray : services.rays)
            EXPECT_GE(ray.weight, kMinSecondaryRayWeight);
        for (float v : colour)
            EXPECT_TRUE(std::isfinite(v));
        if (c.deepest > 0) {
            // Nothing fades: the caster's limit ends the tree, one reflected and one transmitted
            // ray per hit below the first.
            EXPECT_EQ(raysAtDepth[2], 2 * 20);
            EXPECT_EQ(raysAtDepth[3], 4 * 20);
        } else {
            // A reflection carries a third, a transmission a quarter: faint branches end soon.
            EXPECT_EQ(raysAtDepth[8], 0);
        }
    }
}
