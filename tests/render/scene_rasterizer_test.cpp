// The software rasterizer's frame set-up: the projection (checked against the camera's own view
// rays, which the ray tracer casts), near-plane clipping, depth and barycentric planes, the tile
// layout, which objects and faces are binned with which flags, the render region, and damaged
// or degenerate input.

#include "render/software/scene_rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "objects/primitives/object_p.h"
#include "render/sampling_scene.h"
#include "render/scene_ray_query.h"
#include "render/software/sampling_preparation.h"
#include "tests/render/raster_fixtures.h"
#include "tests/support/render_test_scene.h"

namespace {

using rastertest::MeshBuilder;

class SceneRasterizerTest : public ::testing::Test {
  protected:
    rastertest::RasterScene s;

    // Every triangle binned, over all active tiles (a triangle reaching two tiles counts twice).
    static std::vector<RasterFace> binnedFaces(const SceneRasterizer& r) {
        std::vector<RasterFace> faces;
        for (int i = 0; i < r.getActiveTileCount(); ++i) {
            const RasterTile* tile = r.getActiveTile(i);
            for (int k = 0; k < tile->getTriangleCount(); ++k)
                faces.push_back(tile->getFace(k));
        }
        return faces;
    }

    // A square of side 2 at the origin facing +z, i.e. towards the camera.
    static PackedObjDB square() { return MeshBuilder().rectangle(-1, -1, 1, 1, 0).build(); }
};

}  // namespace

TEST_F(SceneRasterizerTest, ProjectionMeetsTheCamerasViewRaysAtEveryPixelCentre) {
    struct Case {
        const char* label;
        bool orthographic;
        double pixelAspect;
    } cases[] = {{"perspective", false, 1.0},
                 {"perspective, wide pixels", false, 1.5},
                 {"orthographic", true, 1.0},
                 {"orthographic, tall pixels", true, 0.75}};
    for (const Case& c : cases) {
        s.camera->setProjection(c.orthographic ? Camera::ORTHOGRAPHIC : Camera::PERSPECTIVE);
        s.camera->setOrthoWidth(7.0);
        s.params.pixelAspect = c.pixelAspect;
        for (int n : {1, 3}) {
            s.params.antiAliasLevel = n;
            SceneRasterizer r(s.scene, s.params, nullptr, false, nullptr);
            ASSERT_TRUE(r.hasCamera());
            ASSERT_EQ(r.getSampleWidth(), 64 * n);
            // The ray tracer gives the camera the frame's aspect for the frame.
            s.camera->setAspect(64.0 * c.pixelAspect / 48.0);
            const Matrix4 toCamera = invertMatrix(s.camera->getWorldMatrix());
            for (int y : {0, 11, 47}) {
                for (int x : {0, 30, 63}) {
                    const double u = (x + 0.5) / 64, v = (y + 0.5) / 48;
                    const Camera::Ray ray = s.camera->getWorldRay(u, v);
                    for (const Vector3& world : {ray.nearPoint, ray.farPoint}) {
                        const Vector3 p = transformPoint(toCamera, world);
                        const ScreenPoint q = r.project(p[0], p[1], p[2]);
                        EXPECT_NEAR(q.x, u * 64 * n, 1e-3) << c.label << " x " << x;
                        EXPECT_NEAR(q.y, v * 48 * n, 1e-3) << c.label << " y " << y;
                        EXPECT_NEAR(q.z, -p[2], 1e-3 * std::fabs(p[2]));
                    }
                }
            }
            s.camera->setAspect(1.0);
        }
    }
}

TEST_F(SceneRasterizerTest, NearClippingKeepsWhatLiesInFrontOfTheNearPlane) {
    s.camera->setClip(1.0, 100.0);
    SceneRasterizer r(s.scene, s.params, nullptr, false, nullptr);
    struct Case {
        const char* label;
        Vector3 p[3];
        int count;
    } cases[] = {
        {"all in front", {{0, 0, -2}, {1, 0, -3}, {0, 1, -4}}, 3},
        {"all behind", {{0, 0, -0.5}, {1, 0, 0}, {0, 1, 2}}, 0},
        {"one behind: a quadrilateral", {{0, 0, -0.5}, {1, 0, -3}, {0, 1, -4}}, 4},
        {"two behind: a triangle", {{0, 0, -0.5}, {1, 0, 0.5}, {0, 1, -4}}, 3},
        {"one exactly on the plane", {{0, 0, -1}, {1, 0, -3}, {0, 1, -4}}, 3},
    };
    for (const Case& c : cases) {
        Vector3 out[4];
        const int count = r.clipNear(c.p[0], c.p[1], c.p[2], out);
        ASSERT_EQ(count, c.count) << c.label;
        for (int i = 0; i < count; ++i) {
            EXPECT_GE(-out[i][2], 1.0 - 1e-12) << c.label;
            // New vertices lie on the near plane, exactly where an edge crosses it.
            bool original = false;
            for (const Vector3& p : c.p)
                original = original || p == out[i];
            if (!original) {
                EXPECT_NEAR(-out[i][2], 1.0, 1e-12) << c.label;
            }
        }
    }
}

TEST_F(SceneRasterizerTest, DepthAndBarycentricPlanesArePerspectiveCorrect) {
    for (bool orthographic : {false, true}) {
        s.camera->setProjection(orthographic ? Camera::ORTHOGRAPHIC : Camera::PERSPECTIVE);
        s.camera->setOrthoWidth(9.0);
        SceneRasterizer r(s.scene, s.params, nullptr, false, nullptr);
        r.updateInverseProjection();
        const Vector3 p[3] = {{-1.5, -0.5, -4}, {2.0, -1.0, -9}, {0.25, 1.75, -6}};
        Plane plane;
        ASSERT_EQ(plane.setFromPoints(p[0], p[1], p[2]), 0);
        float depth[3], sPlane[3], tPlane[3];
        ASSERT_EQ(r.depthPlaneFromPlane(plane, depth), 0);
        const ScreenPoint q[3] = {r.project(p[0][0], p[0][1], p[0][2]),
                                  r.project(p[1][0], p[1][1], p[1][2]),
                                  r.project(p[2][0], p[2][1], p[2][2])};
        ASSERT_EQ(r.baryPlanes(q[0], q[1], q[2], depth, sPlane, tPlane), 0);
        auto at = [](const float k[3], double x, double y) { return k[0] * x + k[1] * y + k[2]; };
        // Points of the triangle with known weights: the corners and two inner points.
        const double weights[][2] = {{1, 0}, {0, 1}, {0, 0}, {0.2, 0.3}, {0.6, 0.1}};
        for (const auto& w : weights) {
            Vector3 point;
            for (int k = 0; k < 3; ++k)
                point[k] = w[0] * p[0][k] + w[1] * p[1][k] + (1 - w[0] - w[1]) * p[2][k];
            const ScreenPoint sp = r.project(point[0], point[1], point[2]);
            const double plane = at(depth, sp.x, sp.y);
            const double zPrime = -point[2];
            const double divisor = orthographic ? 1.0 : plane;
            EXPECT_NEAR(orthographic ? plane : 1.0 / plane, zPrime, 1e-4 * zPrime);
            EXPECT_NEAR(at(sPlane, sp.x, sp.y) / divisor, w[0], 1e-4) << orthographic;
            EXPECT_NEAR(at(tPlane, sp.x, sp.y) / divisor, w[1], 1e-4) << orthographic;
        }
        // A plane through the eye (perspective) or seen edge-on (orthographic) has no depth
        // plane; collinear screen points have no barycentric planes.
        EXPECT_EQ(r.depthPlaneFromPlane(Plane{1, 0, 0, 0}, depth), -1);
        EXPECT_EQ(r.baryPlanes({1, 5, 5}, {3, 5, 6}, {7, 5, 7}, depth, sPlane, tPlane), -1);
    }
}

TEST_F(SceneRasterizerTest, TilesPartitionTheSampleImageColumnByColumn) {
    s.params.outputWidth = 1000;
    s.params.outputHeight = 17;
    for (int n : {1, 2}) {
        s.params.antiAliasLevel = n;
        SceneRasterizer r(s.scene, s.params, nullptr, false, nullptr);
        ASSERT_EQ(r.getTileCount(), 4) << n;
        // Index = column x rows + row; the last column 488 pixels wide, the last row 1 high.
        const int expected[4][4] = {{0, 511, 0, 15}, {0, 511, 16, 16}, {512, 999, 0, 15},
                                    {512, 999, 16, 16}};
        for (int i = 0; i < 4; ++i) {
            const RasterTile* t = r.getTile(i);
            EXPECT_EQ(t->pixelX0(), expected[i][0]) << i;
            EXPECT_EQ(t->pixelX1(), expected[i][1]) << i;
            EXPECT_EQ(t->pixelY0(), expected[i][2]) << i;
            EXPECT_EQ(t->pixelY1(), expected[i][3]) << i;
            EXPECT_EQ(t->sampleX0(), expected[i][0] * n);
            EXPECT_EQ(t->sampleX1(), expected[i][1] * n + n - 1);
            EXPECT_EQ(t->sampleY1(), expected[i][3] * n + n - 1);
        }
        EXPECT_EQ(r.getActiveTileCount(), 0);  // an empty scene bins nothing
    }
}

TEST_F(SceneRasterizerTest, ObjectsAreBinnedByVisibilityFadeAndCulling) {
    ObjectP* shown = s.object("Shown", square());
    ObjectP* faded = s.object("Faded", square());
    faded->setOpacity(0.0);
    ObjectP* hidden = s.object("Hidden", square());
    hidden->setVisible(false);
    ObjectP* culled = s.object("CulledBothSides", square());
    culled->setStateFlag(Object::kStateCullFront | Object::kStateCullBack, true);
    ObjectP* half = s.object("HalfFaded", square(), makeTranslationMatrix(0, 0, 1));
    half->setOpacity(0.5);
    ObjectP* behind = s.object("BehindCamera", square(), makeTranslationMatrix(0, 0, 20));

    for (bool occluder : {false, true}) {
        std::vector<Object*> binned;
        SceneRasterizer r(s.scene, s.params, nullptr, occluder, &binned);
        std::vector<Object*> expected = {shown};
        // Culled on both sides: left out of the picture but still casting its shadow.
        if (occluder) expected.push_back(culled);
        expected.push_back(half);
        EXPECT_EQ(binned, expected) << occluder;
        for (const RasterFace& f : binnedFaces(r)) {
            EXPECT_NE(f.objectIndex, 1);
            EXPECT_NE(f.objectIndex, 2);
            EXPECT_NE(f.objectIndex, 5);
            EXPECT_TRUE(f.flags & RasterFace::kCameraOnPositiveSide);
        }
        // The occluder pass keeps no barycentric planes.
        for (int i = 0; i < r.getActiveTileCount(); ++i)
            EXPECT_EQ(r.getActiveTile(i)->getBaryPlanes(0) == nullptr, occluder);
    }
    (void)behind;

    // Only the first selected object, when asked for.
    s.scene.addToSelection(half, 0);
    s.params.selectedOnly = 1;
    std::vector<Object*> binned;
    SceneRasterizer r(s.scene, s.params, nullptr, false, &binned);
    EXPECT_EQ(binned, std::vector<Object*>{half});
}

TEST_F(SceneRasterizerTest, FacesAreOpaqueOnlyForOpaqueFullyShownObjectsWhenAsked) {
    MaterialX* glass = s.flatMaterial("Glass", 1, 1, 1);
    glass->setTransparency(0.5);
    ObjectP* solid = s.object("Solid", square());
    solid->setPartMaterial(0, "defaultMtl", Object::kFront);
    ObjectP* clear = s.object("Clear", square());
    clear->setPartMaterial(0, "Glass", Object::kFront);
    ObjectP* faded = s.object("Faded", square());
    faded->setPartMaterial(0, "defaultMtl", Object::kFront);
    faded->setOpacity(0.9);
    for (uint8_t useOpaqueFaces : {0, 1}) {
        s.params.useOpaqueFaces = useOpaqueFaces;
        SceneRasterizer r(s.scene, s.params, nullptr, false, nullptr);
        const std::vector<RasterFace> faces = binnedFaces(r);
        ASSERT_FALSE(faces.empty());
        for (const RasterFace& f : faces) {
            const bool opaque = (f.flags & RasterFace::kOpaque) != 0;
            EXPECT_EQ(opaque, useOpaqueFaces && f.objectIndex == 0) << int(f.objectIndex);
            EXPECT_FALSE(f.flags & RasterFace::kPerObject);
        }
    }
}

TEST_F(SceneRasterizerTest, CullingRemovesPolygonsBySide) {
    // Two squares, one facing the camera and one facing away; a quad whose first corner repeats
    // is judged by its corners 1, 2 and 3.
    PackedObjDB mesh = MeshBuilder()
                           .rectangle(-3, -1, -1, 1, 0)
                           .polygon({{1, -1, 0}, {1, 1, 0}, {3, 1, 0}, {3, -1, 0}})
                           .build();
    const int repeated[4] = {0, 0, 1, 2};
    mesh.addElement(4, repeated, 0, 0, -1);
    ObjectP* o = s.object("Both", mesh);
    struct Case {
        const char* label;
        uint32_t flags;
        std::vector<uint32_t> polygons;
    } cases[] = {{"no culling", 0, {0, 1, 2}},
                 {"cull back", Object::kStateCullBack, {0, 2}},
                 {"cull front", Object::kStateCullFront, {1}}};
    for (const Case& c : cases) {
        o->setStateFlag(Object::kStateCullFront | Object::kStateCullBack, false);
        o->setStateFlag(c.flags, true);
        SceneRasterizer r(s.scene, s.params, nullptr, false, nullptr);
        std::set<uint32_t> polygons;
        for (const RasterFace& f : binnedFaces(r))
            polygons.insert(f.polygon);
        EXPECT_EQ(std::vector<uint32_t>(polygons.begin(), polygons.end()), c.polygons) << c.label;
    }
}

TEST_F(SceneRasterizerTest, RegionKeepsTrianglesThatReachIt) {
    // The region in picture pixels, rows from the top: columns 32 to 47, rows 10 to 19.
    s.params.useRegion = 1;
    s.params.region = vqRect(32, 10, 48, 20);
    // At z = 0 one unit is 64 / 35 / 10 x 50 = 9.14 pixels from the centre (32, 24).
    s.object("Left", MeshBuilder().rectangle(-3, -0.5, -0.5, 0.5, 0).build());
    s.object("Straddling", MeshBuilder().rectangle(-0.5, -0.5, 0.5, 0.5, 0).build());
    s.object("Below", MeshBuilder().rectangle(0.5, -2.5, 1.5, -1.5, 0).build());
    std::vector<Object*> binned;
    SceneRasterizer r(s.scene, s.params, nullptr, false, &binned);
    ASSERT_EQ(binned.size(), 3u);  // an object counts when it survives clipping
    std::vector<int> objects;
    for (const RasterFace& f : binnedFaces(r))
        objects.push_back(f.objectIndex);
    EXPECT_EQ(std::count(objects.begin(), objects.end(), 0), 0);
    EXPECT_GT(std::count(objects.begin(), objects.end(), 1), 0);
    EXPECT_EQ(std::count(objects.begin(), objects.end(), 2), 0);
}

TEST_F(SceneRasterizerTest, DamagedAndDegenerateGeometryIsLeftOut) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    PackedObjDB mesh = MeshBuilder()
                           .polygon({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}})       // collinear
                           .polygon({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}})       // a point
                           .polygon({{nan, 0, 0}, {1, 0, 0}, {1, 1, 0}})     // not a number
                           .polygon({{1e30, 0, 0}, {-1e30, 1, 0}, {0, -1e30, 0}})  // huge
                           .polygon({{0, 0, 0}, {0, 1, 0}, {0, 0, 1}})       // seen edge-on
                           .rectangle(-1, -1, 1, 1, 0)                       // a good one
                           .build();
    s.object("Damaged", mesh);
    std::vector<Object*> binned;
    SceneRasterizer r(s.scene, s.params, nullptr, false, &binned);
    ASSERT_EQ(binned.size(), 1u);
    for (const RasterFace& f : binnedFaces(r))
        EXPECT_TRUE(f.polygon == 3 || f.polygon == 5) << f.polygon;
    for (int i = 0; i < r.getActiveTileCount(); ++i) r.prepareTile(i);
}

TEST_F(SceneRasterizerTest, SizesAndCamerasThatMakeNoImage) {
    s.object("Square", square());
    struct Case {
        const char* label;
        double width, height;
        const char* cameraName;
        bool hasCamera;
        int tiles;
    } cases[] = {
        {"one pixel", 1, 1, "cam", true, 1},
        {"no width", 0, 10, "cam", true, 0},
        {"not a number", std::nan(""), 10, "cam", true, 0},
        {"beyond an int", 1e12, 10, "cam", true, 0},
        {"no such camera", 64, 48, "nowhere", false, 0},
    };
    for (const Case& c : cases) {
        s.params.outputWidth = c.width;
        s.params.outputHeight = c.height;
        s.params.cameraName = c.cameraName;
        SceneRasterizer r(s.scene, s.params, nullptr, false, nullptr);
        EXPECT_EQ(r.hasCamera(), c.hasCamera) << c.label;
        EXPECT_EQ(r.getTileCount(), c.tiles) << c.label;
    }
    // Without the named camera the default one is taken.
    new CameraX(&s.scene, "dflt_cam");
    SceneRasterizer r(s.scene, s.params, nullptr, false, nullptr);
    EXPECT_TRUE(r.hasCamera());
}

// The rasterizer and the ray tracer's camera rays through the scene's ray tree see the same
// surface at every pixel centre of a scene of extruded text, a sphere and a floor: the same
// object, at the same depth, except where an object's outline crosses the pixel.
TEST(SceneRasterizerAgreement, SeesWhatTheRayTracerSeesAtEveryPixelCentre) {
    std::string whyNot;
    auto ts = rendertest::RenderTestScene::make(rendertest::SceneOptions{}, whyNot);
    if (!ts) GTEST_SKIP() << whyNot;
    SceneX& scene = *ts->scene;
    const int width = 160, height = 100;
    ViewRenderParams params;
    params.cameraName = "Camera";
    params.outputWidth = params.frameWidth = width;
    params.outputHeight = params.frameHeight = height;
    params.antiAliasLevel = 1;
    params.finalQuality = 1;

    // The rasterizer's nearest fragment per pixel.
    SceneRasterizer r(scene, params, ts->camera, false, nullptr);
    ASSERT_GT(r.getActiveTileCount(), 0);
    std::vector<int> rasterObject(size_t(width * height), -1);
    std::vector<double> rasterDepth(size_t(width * height), 0.0);
    for (int i = 0; i < r.getActiveTileCount(); ++i) {
        RasterTile* tile = r.prepareTile(i);
        for (int y = tile->sampleY0(); y <= tile->sampleY1(); ++y)
            for (int x = tile->sampleX0(); x <= tile->sampleX1(); ++x)
                if (const RasterFragment* f = tile->getSampleList(x, y)) {
                    rasterObject[size_t(y * width + x)] = f->objectIndex;
                    rasterDepth[size_t(y * width + x)] = f->depth;
                }
        r.releaseTile(i);
    }

    // The ray tracer's camera rays: from the near point through the far one, the camera given
    // the frame's aspect.
    ASSERT_EQ(prepareSceneForSampling(scene, params, true), 0);
    SamplingScene* prepared = findSamplingScene(&scene);
    ASSERT_TRUE(prepared && prepared->rays);
    const double savedAspect = ts->camera->getAspect();
    ts->camera->setAspect(double(width) / height);
    const Matrix4 world = ts->camera->getWorldMatrix();
    const Matrix4 toCamera = invertMatrix(world);
    std::vector<int> rayObject(size_t(width * height), -1);
    std::vector<double> rayDepth(size_t(width * height), 0.0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Camera::Ray view = ts->camera->getViewRay((x + 0.5) / width, (y + 0.5) / height);
            const Vector3 a = transformPoint(world, view.nearPoint);
            const Vector3 b = transformPoint(world, view.farPoint);
            TraceRay ray;
            ray.origin = a;
            ray.direction = normalizeVector3({b[0] - a[0], b[1] - a[1], b[2] - a[2]});
            if (!castSceneRay(ray, *prepared->rays, 0.0)) continue;
            const Vector3 hit = {a[0] + ray.distance * ray.direction[0],
                                 a[1] + ray.distance * ray.direction[1],
                                 a[2] + ray.distance * ray.direction[2]};
            rayObject[size_t(y * width + x)] = int(ray.objectIndex);
            rayDepth[size_t(y * width + x)] = -transformPoint(toCamera, hit)[2];
        }
    }
    ts->camera->setAspect(savedAspect);
    releaseSamplingPreparation(scene);

    // Silhouette pixels: a neighbour sees another object by either method.
    auto silhouette = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = std::clamp(x + dx, 0, width - 1), ny = std::clamp(y + dy, 0, height - 1);
                const size_t i = size_t(y * width + x), j = size_t(ny * width + nx);
                if (rasterObject[j] != rasterObject[i] || rayObject[j] != rayObject[i]) return true;
            }
        return false;
    };
    int covered = 0, agreeing = 0, objectsSeen = 0;
    double worstDepth = 0.0;
    std::set<int> seen;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y * width + x);
            if (rasterObject[i] < 0 && rayObject[i] < 0) continue;
            if (silhouette(x, y)) continue;
            ++covered;
            if (rasterObject[i] != rayObject[i]) continue;
            ++agreeing;
            seen.insert(rayObject[i]);
            worstDepth = std::max(worstDepth, std::fabs(rasterDepth[i] - rayDepth[i]) / rayDepth[i]);
        }
    }
    objectsSeen = int(seen.size());
    EXPECT_GT(covered, width * height / 2);
    EXPECT_GE(agreeing, 0.995 * covered) << agreeing << " of " << covered;
    EXPECT_LT(worstDepth, 1e-4);
    // The three characters, the sphere and the floor.
    EXPECT_EQ(objectsSeen, 5);
}
