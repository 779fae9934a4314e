// Shadow buffers: the light's view over the scene's objects, the soft-shadow filter, and look-ups
// of stored occluder depths, alone and through the light's shadow test.

#include "render/shadow_buffer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "objects/base/object_services.h"
#include "objects/cameras/camera.h"
#include "tests/objects/test_mesh_object.h"
#include "tests/objects/test_meshes.h"
#include "tests/support/fake_materials.h"

namespace {

class ShadowBufferTest : public ::testing::Test {
  protected:
    ShadowBufferTest() { new FakeMaterial(&scene, "defaultMtl"); }

    // A light of the type at the position, shining down -z.
    LightX* light(int type, const Vector3& position, int softness = 6) {
        LightX* l = new LightX(&scene, "Light");
        l->setType(type);
        l->setShadowSoftness(softness);
        l->setCastsShadows(true);
        l->getTransform().setMatrix(makeTranslationMatrix(position[0], position[1], position[2]));
        l->prepareWorldDirection();
        return l;
    }

    // An object of one rectangle at depth z.
    void rectangle(const char* name, double x0, double y0, double w, double h, double z) {
        TestMeshObject* o = new TestMeshObject(&scene, name);
        PackedObjDB mesh;
        addTestRectangle(mesh, x0, y0, w, h, z);
        o->setMesh(mesh);
    }

    ScopedFakeMaterials materials;
    SceneX scene;
};

}  // namespace

TEST_F(ShadowBufferTest, FilterSizesAndWeights) {
    struct Case {
        const char* label;
        int softness;
        int maxSize;
        bool odd;
        int size;
    } cases[] = {
        {"softness 6", 6, -1, false, 11},
        {"softness 6, odd", 6, -1, true, 5},
        {"softness 7, odd", 7, -1, true, 7},
        {"softness 1", 1, -1, false, 1},
        {"softness 20 held to 11", 20, 11, false, 11},
        {"softness 0", 0, -1, false, 1},
        {"a softness no image needs", 1000000000, -1, false, 33},
    };
    for (const Case& k : cases) {
        LightX* l = light(ShadingLight::kSpot, {0, 0, 10}, k.softness);
        ShadowBuffer buffer(*l, 16, 16, k.maxSize, k.odd);
        const int n = buffer.getFilterSize();
        ASSERT_EQ(n, k.size) << k.label;
        EXPECT_EQ(buffer.getFilterRadius(), n / 2) << k.label;
        double sum = 0;
        for (int i = 0; i < n * n; ++i)
            sum += buffer.getFilterWeights()[i];
        EXPECT_NEAR(sum, 1.0, 1e-6) << k.label;
        if (n > 1) {
            // 2^(-2 (u^2 + v^2)) with u, v from -1 to 1: the corner 2^-4 of the centre.
            const float* w = buffer.getFilterWeights();
            EXPECT_NEAR(w[0] / w[(n / 2) * n + n / 2], 1.0 / 16.0, 1e-6) << k.label;
            // One step in from the edge on a row of 11: u = -0.8.
            if (n == 11) {
                EXPECT_NEAR(w[1] / w[0], std::pow(2.0, -2 * (0.64 - 1.0)), 1e-5);
            }
        }
        delete l;
    }
}

TEST_F(ShadowBufferTest, DirectionalViewSpansTheObjects) {
    // Objects over light-space x from -3 to 5 and y from -1 to 3, depths 0 to -6.
    rectangle("A", -3, -1, 2, 2, 0);
    rectangle("B", 3, 1, 2, 2, -6);
    LightX* sun = light(ShadingLight::kDirectional, {0, 0, 10});
    ShadowBuffer buffer(*sun, 32, 32, -1, false);
    EXPECT_TRUE(buffer.isOrthographic());
    // The window is centred on the objects (x 1, y 1), the camera 1 + the pad (0.3) above the
    // nearest of them: the clip range holds depths 1 to 1 + 6 + 2 x 0.3.
    double bounds[6];
    buffer.getProjectionBounds(bounds);
    EXPECT_DOUBLE_EQ(bounds[0], -4.0);
    EXPECT_DOUBLE_EQ(bounds[3], 4.0);
    EXPECT_DOUBLE_EQ(bounds[1], -2.0);
    EXPECT_DOUBLE_EQ(bounds[4], 2.0);
    EXPECT_DOUBLE_EQ(bounds[2], 1.0);
    EXPECT_DOUBLE_EQ(bounds[5], 7.6);
    CameraX* camera = buffer.getLightCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getProjection(), Camera::ORTHOGRAPHIC);
    EXPECT_DOUBLE_EQ(camera->getOrthoWidth(), 8.0);
    EXPECT_DOUBLE_EQ(camera->getAspect(), 2.0);
    EXPECT_DOUBLE_EQ(camera->getNearClip(), 1.0);
    EXPECT_DOUBLE_EQ(camera->getFarClip(), 7.6);
    EXPECT_STREQ(camera->getName(), "shadowmapLight.1");
    // The light camera looks where the light shines, from above the objects' centre.
    const Vector3 top = buffer.toLightSpace({1, 1, 0});
    EXPECT_NEAR(top[0], 0.0, 1e-12);
    EXPECT_NEAR(top[1], 0.0, 1e-12);
    EXPECT_NEAR(top[2], -1.3, 1e-12);
    EXPECT_NEAR(buffer.toLightSpace({1, 1, -6})[2], -7.3, 1e-12);

    // The camera is the buffer's: it leaves the scene with it.
    const int cameras = scene.getMemberCount(kMemberTypeCamera);
    { ShadowBuffer second(*sun, 8, 8, -1, false); }
    EXPECT_EQ(scene.getMemberCount(kMemberTypeCamera), cameras);
}

// A sun shines on everything, however far from the light's own axis and on whichever side of the
// light it stands: a roof far off the axis, and one behind the light, shade what lies below them.
TEST_F(ShadowBufferTest, DirectionalWindowCoversWhatTheLightShinesOn) {
    class MapShadows : public ObjectServices {};  // the initial settings: shadow maps
    MapShadows settings;
    ScopedService<ObjectServices> installed(settings);
    rectangle("Floor", -40, -40, 80, 80, 0);
    rectangle("Far roof", 20, 20, 4, 4, 5);
    rectangle("Roof above the light", -30, 10, 4, 4, 20);
    // A sun at the origin's side, turned so that it shines down at a slant.
    LightX* sun = light(ShadingLight::kDirectional, {0, 0, 10}, 1);
    sun->getTransform().setMatrix(multiplyMatrices(makeEulerRotationMatrix(10, 20, 0),
                                                   makeTranslationMatrix(0, 0, 10)));
    sun->prepareWorldDirection();
    ShadowBuffer buffer(*sun, 256, 256, -1, false);
    double bounds[6];
    buffer.getProjectionBounds(bounds);

    // Every corner of every object lies in the window and within the clip range.
    for (const char* name : {"Floor", "Far roof", "Roof above the light"}) {
        auto* o = static_cast<TestMeshObject*>(scene.findMember(kMemberTypeObject, name));
        Bounds3D box;
        o->computeBounds(box, kQualityRender);
        for (const Vector3& corner : getBoxCorners(box)) {
            const Vector3 q = buffer.toLightSpace(transformPoint(o->getWorldMatrix(), corner));
            EXPECT_GE(q[0], bounds[0] - 1e-9) << name;
            EXPECT_LE(q[0], bounds[3] + 1e-9) << name;
            EXPECT_GE(q[1], bounds[1] - 1e-9) << name;
            EXPECT_LE(q[1], bounds[4] + 1e-9) << name;
            EXPECT_GE(-q[2], bounds[2]) << name;
            EXPECT_LE(-q[2], bounds[5]) << name;
        }
    }

    // The roofs drawn into the buffer as the shadow pass does (their pixels at their depths):
    // the floor below each is in shadow, the floor beside them lit.
    sun->setShadowBuffer(&buffer);
    auto pixelOf = [&](const Vector3& world, double& depth) {
        const Vector3 q = buffer.toLightSpace(world);
        depth = -q[2];
        return std::pair<int, int>{
            int(std::trunc(256 * (q[0] - bounds[0]) / (bounds[3] - bounds[0]) + 0.5)),
            int(std::trunc(256 * (q[1] - bounds[1]) / (bounds[4] - bounds[1]) + 0.5))};
    };
    for (const Vector3& roofPoint : {Vector3{22, 22, 5}, Vector3{-28, 12, 20}}) {
        double depth = 0;
        const auto [x, y] = pixelOf(roofPoint, depth);
        buffer.setOccluder(x, y, depth, 1.0);
        // The floor point on the light's line through the roof point.
        const Vector3 d = sun->getWorldDirection();
        const double t = -roofPoint[2] / d[2];
        const Vector3 below = {roofPoint[0] + t * d[0], roofPoint[1] + t * d[1], 0.0};
        EXPECT_LT(sun->computeShadow(below, {0, 0, 1}), 0.5f) << roofPoint[0];
        EXPECT_EQ(sun->computeShadow({below[0] + 3, below[1] + 3, 0}, {0, 0, 1}), 1.0f)
            << roofPoint[0];
    }
    sun->setShadowBuffer(nullptr);
}

TEST_F(ShadowBufferTest, SpotViewAndNoViewForPointLights) {
    rectangle("Floor", -5, -5, 10, 10, 0);
    LightX* spot = light(ShadingLight::kSpot, {0, 0, 10});
    ShadowBuffer buffer(*spot, 16, 16, -1, false);
    EXPECT_FALSE(buffer.isOrthographic());
    EXPECT_NEAR(buffer.getConeAngle(), 30.0, 1e-6);
    EXPECT_NEAR(buffer.getFocalValue(), 0.5 / std::tan(30.0 * M_PI / 180.0), 1e-6);
    EXPECT_NEAR(buffer.getLightCamera()->getFarClip(), 10.5, 1e-9);
    double bounds[6];
    buffer.getProjectionBounds(bounds);
    for (double b : bounds)
        EXPECT_EQ(b, 0.0);

    // A cone of 90 degrees still gives a view.
    spot->setSpotAngles(90, 90);
    ShadowBuffer wide(*spot, 16, 16, -1, false);
    EXPECT_GT(wide.getFocalValue(), 0.0);
    EXPECT_LT(wide.getFocalValue(), 0.01);

    LightX* bulb = light(ShadingLight::kPoint, {0, 0, 10});
    ShadowBuffer none(*bulb, 16, 16, -1, false);
    EXPECT_EQ(none.getLightCamera(), nullptr);
    EXPECT_EQ(none.getWidth(), 16);
    EXPECT_EQ(none.shadowFactor(3, 3, 5.0), 1.0);
}

TEST_F(ShadowBufferTest, LookupsAgainstStoredDepths) {
    LightX* spot = light(ShadingLight::kSpot, {0, 0, 10}, 1);
    ShadowBuffer buffer(*spot, 16, 16, -1, false);
    EXPECT_EQ(buffer.shadowFactor(5, 5, 3.0), 1.0) << "nothing drawn: outside the pixel bounds";

    buffer.setOccluder(5, 5, 2.0, 1.0);
    buffer.setOccluder(9, 9, 8.0, 0.5);  // extends the bounds; nothing drawn in between
    struct Case {
        const char* label;
        int x, y;
        double depth;
        double lit;
    } cases[] = {
        {"behind the occluder", 5, 5, 3.0, 0.0},
        {"in front of the occluder", 5, 5, 1.0, 1.0},
        {"within the bias", 5, 5, 2.0005, 1.0},
        {"just beyond the bias", 5, 5, 2.0011, 0.0},
        {"half-strength occluder", 9, 9, 9.0, 0.5},
        {"an empty pixel inside the bounds", 7, 7, 9.0, 1.0},
        {"outside the bounds", 10, 5, 9.0, 1.0},
    };
    for (const Case& k : cases)
        EXPECT_NEAR(buffer.shadowFactor(k.x, k.y, k.depth), k.lit, 1e-6) << k.label;

    // A wider filter spreads one occluder's weight over the taps around it.
    LightX* soft = light(ShadingLight::kSpot, {0, 0, 10}, 2);
    ShadowBuffer blurred(*soft, 16, 16, -1, false);
    ASSERT_EQ(blurred.getFilterSize(), 3);
    blurred.setOccluder(5, 5, 2.0, 1.0);
    blurred.extendPixelBounds(0, 0);
    const float* w = blurred.getFilterWeights();
    EXPECT_NEAR(blurred.shadowFactor(5, 5, 3.0), 1.0 - w[4], 1e-6);
    EXPECT_NEAR(blurred.shadowFactor(4, 5, 3.0), 1.0 - w[1 * 3 + 2], 1e-6);
    EXPECT_NEAR(blurred.shadowFactor(3, 5, 3.0), 1.0, 1e-6) << "beyond the filter's reach";
}

TEST_F(ShadowBufferTest, TheLightsShadowTestReadsTheBuffer) {
    class MapShadows : public ObjectServices {};  // the initial settings: shadow maps
    MapShadows settings;
    ScopedService<ObjectServices> installed(settings);

    LightX* spot = light(ShadingLight::kSpot, {0, 0, 10}, 1);
    ShadowBuffer buffer(*spot, 64, 64, -1, false);
    spot->setShadowBuffer(&buffer);
    // The point (1, 0, 0) is 10 in front of the light and lands on pixel (38, 32):
    // 64 x 1 x (0.5 / tan 30 degrees) / 10 + 32.5 = 38.04.
    buffer.setOccluder(38, 32, 4.0, 1.0);
    EXPECT_NEAR(spot->computeShadow({1, 0, 0}, {0, 0, 1}), 1.0 - 0.8, 1e-6);
    // On the same ray from the light, nearer than the occluder.
    EXPECT_EQ(spot->computeShadow({0.35, 0, 6.5}, {0, 0, 1}), 1.0f);
    EXPECT_EQ(spot->computeShadow({-1, 0, 0}, {0, 0, 1}), 1.0f) << "another pixel";
    spot->setShadowBuffer(nullptr);
    EXPECT_EQ(spot->computeShadow({1, 0, 0}, {0, 0, 1}), 1.0f);
}
