// Ambient occlusion through real primitives: a point on an open floor, a point inside a closed box,
// a point on the floor at the foot of a wall and a point under a ceiling, each against the value
// its direction set gives for that set-up (and, at the wall, against the value of the continuous
// hemisphere, within a tolerance stated per set); and the per-vertex values.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "geometry/packed_obj_db.h"
#include "objects/base/object_ports.h"
#include "render/sampling_scene.h"
#include "render/scene_ray_query.h"
#include "tests/render/ray_trace_fixture.h"

namespace {

constexpr int kSetCounts[] = {4, 16, 36, 64, 144, 256};
constexpr double kOffset = 0.01;  // rays start this far off the surface

class Occlusion : public ::testing::Test {
  protected:
    Occlusion() { params = raytrace::frameParams(8, 8); }
    ~Occlusion() override { releaseSamplingPreparation(*stage.scene); }

    // A cube primitive moved so that its box runs from lo to hi.
    ObjectP* box(const char* name, const Vector3& lo, const Vector3& hi) {
        ObjectP* cube = ObjectP::createCubeObject(stage.scene.get(), name, hi[0] - lo[0],
                                                  hi[1] - lo[1], hi[2] - lo[2]);
        Bounds3D made;
        cube->getWorldBounds(made, kQualityRender);
        cube->getTransform().setTranslate(
            {lo[0] - made.minX, lo[1] - made.minY, lo[2] - made.minZ});
        return cube;
    }
    ObjectP* floorAt(double height) {
        ObjectP* floor = ObjectP::createFloorObject(stage.scene.get(), "Floor", 4000, 4000, 0);
        floor->getTransform().setTranslate({0, height, 0});
        return floor;
    }
    void prepare() { prepareSceneForSampling(*stage.scene, params, true); }

    raytrace::Stage stage;
    ViewRenderParams params;
};

// The value a set gives when each of its rays r (turned so that +y is the normal) reaches an
// occluder at distance reach(r) from the point (infinite: none): the mean of min(t, D) / D over the
// rays above the tangent plane, each starting kOffset out, squared.
template <class Reach>
double expectedOcclusion(int count, const Vector3& normal, double limit, Reach&& reach) {
    const Vector3Array& set = occlusionDirectionSet(count);
    double sum = 0.0;
    for (Vector3 r : set) {
        if (normal[1] < 0) r = {-r[0], -r[1], -r[2]};
        double v = 1.0;
        if (dotVector3(normal, r) > 0.0) v = std::min(reach(r) - kOffset, limit) / limit;
        sum += v;
    }
    const double mean = sum / set.count();
    return mean * mean;
}

// The continuous value at the wall's foot for the directions the sets are drawn from: rings at
// equal steps of the angle from the normal, theta in (0, pi/2], each at equal steps around, with the
// ring's height squeezed to 0.9 cos(theta) + 0.1 before the direction is made unit. The mean of
// min(a / -x, D) / D over directions towards the wall (1 for the others), squared. The sets are
// samples of this measure, so their values come nearer it as they grow.
double continuousAtWallFoot(double a, double limit) {
    const int rings = 2000, around = 500;
    double sum = 0.0;
    for (int i = 0; i < rings; ++i) {
        const double theta = (i + 0.5) / rings * (M_PI / 2);
        for (int j = 0; j < around; ++j) {
            const double phi = (j + 0.5) / around * 2 * M_PI;
            const Vector3 d = normalizeVector3({std::sin(phi) * std::sin(theta),
                                                std::cos(theta) * 0.9 + 0.1,
                                                std::cos(phi) * std::sin(theta)});
            sum += d[0] < 0 ? std::min(a / -d[0], limit) / limit : 1.0;
        }
    }
    const double mean = sum / (double(rings) * around);
    return mean * mean;
}

}  // namespace

TEST_F(Occlusion, AnOpenFloorIsFullyOpen) {
    floorAt(0.0);
    prepare();
    Object* floor = Object::fromMember(stage.scene->getMember(kMemberTypeObject, 0));
    for (int count : kSetCounts) {
        for (const Vector3& p : {Vector3{0, 0, 0}, Vector3{300, 0, -200}})
            EXPECT_EQ(sampleOcclusion(count, 50.0, floor, {0, 1, 0}, p, -1), 1.0) << count;
    }
}

TEST_F(Occlusion, APointInsideAClosedBoxIsOccludedEveryWay) {
    // The point off the box's middle, so that no ray of a set runs exactly along an edge of the
    // box's faces (where the object's face test may let a ray slip between two faces).
    ObjectP* cube = box("Box", {-5, -5, -5}, {5, 5, 5});
    prepare();
    const Vector3 p = {0.37, -1.13, 0.71};
    auto reach = [&](const Vector3& r) {
        double t = 1e300;
        for (int k = 0; k < 3; ++k)
            if (r[k] != 0.0) t = std::min(t, ((r[k] > 0 ? 5.0 : -5.0) - p[k]) / r[k]);
        return t;
    };
    for (int count : kSetCounts) {
        SCOPED_TRACE(count);
        // Every ray ends on a wall well within the distance: nearly nothing is open.
        const double value = sampleOcclusion(count, 1000.0, cube, {0, 1, 0}, p, -1);
        EXPECT_LT(value, 1e-4);
        EXPECT_NEAR(value, expectedOcclusion(count, {0, 1, 0}, 1000.0, reach), 1e-9);
        // With a distance shorter than the nearest wall every ray is open.
        EXPECT_EQ(sampleOcclusion(count, 3.8, cube, {0, 1, 0}, p, -1), 1.0);
    }
}

TEST_F(Occlusion, AtTheFootOfAWallTheSetGivesTheAnalyticValue) {
    // A wall whose face is the plane x = 0, rising from the floor; the point 5 units from it.
    floorAt(0.0);
    box("Wall", {-10, 0, -2000}, {0, 2000, 2000});
    prepare();
    Object* floor = Object::fromMember(stage.scene->getMember(kMemberTypeObject, 0));
    const double a = 5.0, limit = 20.0;
    const double continuous = continuousAtWallFoot(a, limit);
    // How far each set's value may lie from the continuous one: the error of sampling the measure
    // with so few rings, each at the outer end of its step (0.7018 for 256 rays, 0.0146 below it;
    // 0.0886 below it for 16). The 4-ray set is a fixed one of its own.
    const double tolerance[] = {0.05, 0.10, 0.05, 0.04, 0.02, 0.02};
    for (size_t i = 0; i < std::size(kSetCounts); ++i) {
        const int count = kSetCounts[i];
        SCOPED_TRACE(count);
        const double value = sampleOcclusion(count, limit, floor, {0, 1, 0}, {a, 0, 0.37}, -1);
        const double exact = expectedOcclusion(count, {0, 1, 0}, limit, [&](const Vector3& r) {
            return r[0] < 0 ? a / -r[0] : 1e300;
        });
        EXPECT_NEAR(value, exact, 1e-5) << "the set's own value";
        EXPECT_LT(value, 1.0);
        EXPECT_NEAR(value, continuous, tolerance[i]) << "the continuous " << continuous;
    }
}

TEST_F(Occlusion, UnderACeilingAndOverAFloorTheSetsMirror) {
    // A ceiling at height 4 above a point facing up; a floor 4 below a point facing down.
    Object* ceiling = floorAt(4.0);
    prepare();
    const double limit = 10.0;
    for (int count : kSetCounts) {
        SCOPED_TRACE(count);
        const double up = sampleOcclusion(count, limit, ceiling, {0, 1, 0}, {0, 0, 0}, -1);
        EXPECT_NEAR(up, expectedOcclusion(count, {0, 1, 0}, limit,
                                          [](const Vector3& r) { return 4.0 / r[1]; }),
                    1e-5);
        const double down = sampleOcclusion(count, limit, ceiling, {0, -1, 0}, {0, 8, 0}, -1);
        EXPECT_NEAR(down, up, 1e-5) << "the negated set, without a rotation";
    }
    // A count that names no set takes the 16-ray set.
    EXPECT_EQ(sampleOcclusion(10, limit, ceiling, {0, 1, 0}, {0, 0, 0}, -1),
              sampleOcclusion(16, limit, ceiling, {0, 1, 0}, {0, 0, 0}, -1));
    // A tilted normal turns the set: half of it now meets the ceiling less steeply.
    const double tilted =
        sampleOcclusion(64, limit, ceiling, normalizeVector3({1, 1, 0}), {0, 0, 0}, -1);
    EXPECT_GT(tilted, sampleOcclusion(64, limit, ceiling, {0, 1, 0}, {0, 0, 0}, -1));
    EXPECT_LT(tilted, 1.0);
    // With the render-wide shadows off nothing is occluded; without an object the answer is 0.
    stage.objectServices.shadowSettings.renderShadows = false;
    EXPECT_EQ(sampleOcclusion(64, limit, ceiling, {0, 1, 0}, {0, 0, 0}, -1), 1.0);
    stage.objectServices.shadowSettings.renderShadows = true;
    EXPECT_EQ(sampleOcclusion(64, limit, nullptr, {0, 1, 0}, {0, 0, 0}, -1), 0.0);
}

TEST_F(Occlusion, PerVertexValuesDarkenTheFloorNearTheWall) {
    ObjectP* floor = ObjectP::createFloorObject(stage.scene.get(), "Floor", 40, 40, 0);
    box("Wall", {-60, 0, -50}, {-22, 50, 50});
    prepare();
    computeVertexOcclusion(true, floor, 36, 15.0);
    const PackedObjDB* mesh = floor->getDynamicGeometry(kQualityRender, nullptr);
    ASSERT_EQ(mesh->vertexValues.count(), mesh->getVertexCount());
    const Matrix4 world = floor->getWorldMatrix();
    for (int i = 0; i < mesh->getVertexCount(); ++i) {
        const PackedVertex& v = mesh->vertices[i];
        const Vector3 p = transformPoint(world, {v.x, v.y, v.z});
        // Each value is the sample at the vertex; near the wall it is darker than far from it.
        EXPECT_NEAR(mesh->vertexValues[i], sampleOcclusion(36, 15.0, floor, {0, 1, 0}, p, -1),
                    1e-12);
        if (p[0] < -15) {
            EXPECT_LT(mesh->vertexValues[i], 0.9) << p[0];
        }
        if (p[0] > 5) {
            EXPECT_EQ(mesh->vertexValues[i], 1.0) << p[0];
        }
    }
    // The traced hits interpolate them.
    SamplingScene* prepared = findSamplingScene(stage.scene.get());
    TraceRay ray;
    ray.origin = {-17.5, 10, 3};
    ray.direction = {0, -1, 0};
    ASSERT_TRUE(castSceneRay(ray, *prepared->rays, 0.0));
    EXPECT_GT(ray.hitData[TraceRay::kHitValue], 0.0);
    EXPECT_LT(ray.hitData[TraceRay::kHitValue], 0.9);
    // Cleared without the compute flag.
    computeVertexOcclusion(false, floor, 36, 15.0);
    EXPECT_EQ(mesh->vertexValues.count(), 0);
}
