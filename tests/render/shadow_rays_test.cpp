// Shadow rays through the scene's ray trees, alone and as a light's traced shadows.

#include "render/shadow_rays.h"

#include <gtest/gtest.h>

#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "objects/base/object_services.h"
#include "objects/cameras/light.h"
#include "render/scene_ray_query.h"
#include "tests/support/ray_test_meshes.h"

namespace {

// Two grids over [0, 10]^2: an opaque one at z = 5 and one at z = 8.
class TwoGrids : public ::testing::Test {
  protected:
    TwoGrids() {
        rays.add(raytest::gridTriangles(4, 10, 5));
        rays.add(raytest::gridTriangles(3, 10, 8));
        rays.rebuild();
    }
    raytest::RayTestScene rays;
};

// The renderer's side of the lights' shadow rays, over one prepared scene.
class TracedShadows : public ObjectServices {
  public:
    explicit TracedShadows(RayTracedScene& scene) : scene_(scene) {}
    LightShadowSettings lightShadowSettings() override {
        LightShadowSettings settings;
        settings.rayTraceShadows = true;
        return settings;
    }
    bool traceShadowRay(Scene*, const Vector3& origin, const Vector3& direction, double maxDistance,
                        bool firstHitOnly, double& hitDistance, double* hitOpacity) override {
        TraceRay hit;
        if (!::traceShadowRay(scene_, origin, direction, maxDistance, firstHitOnly, 0, hit))
            return false;
        hitDistance = hit.distance;
        if (hitOpacity) *hitOpacity = 1.0;
        return true;
    }

  private:
    RayTracedScene& scene_;
};

}  // namespace

TEST_F(TwoGrids, NearestOrAnyHitWithinTheLimit) {
    TraceRay hit;
    ASSERT_TRUE(traceShadowRay(rays, {3, 3, 0}, {0, 0, 1}, 0, false, 0, hit));
    EXPECT_NEAR(hit.distance, 5.0, 1e-12) << "the nearest grid";
    EXPECT_EQ(hit.objectIndex, 0u);
    EXPECT_EQ(hit.flags[TraceRay::kFlagShadow], 1);

    ASSERT_TRUE(traceShadowRay(rays, {3, 3, 0}, {0, 0, 1}, 0, true, 0, hit));
    EXPECT_TRUE(hit.distance == 5.0 || hit.distance == 8.0) << hit.distance;

    EXPECT_FALSE(traceShadowRay(rays, {3, 3, 0}, {0, 0, 1}, 4.5, true, 0, hit)) << "limit";
    EXPECT_FALSE(traceShadowRay(rays, {3, 3, 0}, {0, 0, -1}, 0, true, 0, hit)) << "away";
    EXPECT_FALSE(traceShadowRay(rays, {3, 3, 0}, {0, 0, 1}, 0, true, getMaxRayDepth() + 1, hit))
        << "deeper than the maximum ray depth";
}

TEST_F(TwoGrids, ALightsTracedShadowsGoThroughTheTrees) {
    TracedShadows service(rays);
    ScopedService<ObjectServices> installed(service);
    SceneX scene;
    LightX light(&scene, "Bulb");
    light.setCastsShadows(true);
    light.setShadowSoftness(1);
    light.getTransform().setMatrix(makeTranslationMatrix(5, 5, 20));
    light.prepareWorldDirection();
    const Vector3 up = {0, 0, 1};
    EXPECT_NEAR(light.computeShadow({5, 5, 0}, up), 0.2, 1e-6) << "under both grids";
    EXPECT_NEAR(light.computeShadow({5, 5, 6}, up), 0.2, 1e-6) << "between them";
    EXPECT_EQ(light.computeShadow({5, 5, 9}, up), 1.0f) << "above both";
    EXPECT_EQ(light.computeShadow({40, 40, 0}, up), 1.0f) << "beside them";

    // The grids beyond the light cast nothing.
    light.getTransform().setMatrix(makeTranslationMatrix(5, 5, 3));
    light.prepareWorldDirection();
    EXPECT_EQ(light.computeShadow({5, 5, 0}, up), 1.0f);

    // Soft shadows over a light of radius 5 at the grids' corner: some samples pass beside them.
    light.getTransform().setMatrix(makeTranslationMatrix(10, 10, 20));
    light.prepareWorldDirection();
    light.setShadowSoftness(2);
    const float soft = light.computeShadow({9, 9, 0}, up);
    EXPECT_GT(soft, 0.2f);
    EXPECT_LT(soft, 1.0f);
}
