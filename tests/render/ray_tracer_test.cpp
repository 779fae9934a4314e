// The ray tracer through real objects: its primary hits against a brute-force search over the
// scene's triangles, its supersampling patterns and their convergence on a straight edge, the same
// picture on one thread and on all, and bad input (an empty scene, no camera, a camera inside an
// object, damaged meshes, the smallest picture, a cancel in the middle of a frame).

#include "render/software/ray_tracer.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <vector>

#include "core/diagnostics.h"
#include "core/errors.h"
#include "core/matrix_ops.h"
#include "core/progress.h"
#include "core/vector_ops.h"
#include "geometry/packed_obj_db.h"
#include "objects/base/object_ports.h"
#include "platform/memory.h"
#include "render/render_services.h"
#include "render/sampling_scene.h"
#include "render/scene_ray_query.h"
#include "render/software/supersampling_patterns.h"
#include "tests/render/ray_trace_fixture.h"
#include "tests/support/render_test_scene.h"

namespace {

using raytrace::Frame;
using raytrace::Stage;
using rendertest::RenderTestScene;

// The camera's world ray through (u, v) as the ray tracer makes it for a frame of that aspect.
TraceRay cameraRay(Camera& camera, double aspect, double u, double v) {
    const double saved = camera.getAspect();
    camera.setAspect(aspect);
    const Camera::Ray view = camera.getViewRay(u, v);
    camera.setAspect(saved);
    const Matrix4& world = camera.getWorldMatrix();
    TraceRay ray;
    ray.origin = transformPoint(world, view.nearPoint);
    ray.direction =
        normalizeVector3(subtractVectors3(transformPoint(world, view.farPoint), ray.origin));
    return ray;
}

// ------------------------------------------------------------------------------ scenes

std::unique_ptr<RenderTestScene> titleScene(rendertest::SceneOptions options = {}) {
    std::string why;
    auto made = RenderTestScene::make(options, why);
    if (!made) std::printf("skipped: %s\n", why.c_str());
    return made;
}

// The area of the unit pixel square at (x, y) on the side of the line through p0 that n points to.
double coveredFraction(double x, double y, const Vector3& p0, const Vector3& n) {
    std::vector<std::array<double, 2>> polygon = {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}};
    std::vector<std::array<double, 2>> clipped;
    auto side = [&](const std::array<double, 2>& p) {
        return (p[0] - p0[0]) * n[0] + (p[1] - p0[1]) * n[1];
    };
    for (size_t i = 0; i < polygon.size(); ++i) {
        const auto& a = polygon[i];
        const auto& b = polygon[(i + 1) % polygon.size()];
        const double sa = side(a), sb = side(b);
        if (sa >= 0) clipped.push_back(a);
        if ((sa >= 0) != (sb >= 0)) {
            const double t = sa / (sa - sb);
            clipped.push_back({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])});
        }
    }
    double area = 0;
    for (size_t i = 0; i < clipped.size(); ++i) {
        const auto& a = clipped[i];
        const auto& b = clipped[(i + 1) % clipped.size()];
        area += a[0] * b[1] - b[0] * a[1];
    }
    return std::fabs(area) / 2;
}

// A flat white half-plane in z = 0 on the side of the line through p0 that n points to.
ObjectP* halfPlane(Stage& stage, const Vector3& p0, const Vector3& n) {
    const Vector3 t = {n[1], -n[0], 0};
    PackedObjDB mesh;
    auto at = [&](double along, double out) {
        return mesh.addPackedVertex(float(p0[0] + along * t[0] + out * n[0]),
                                    float(p0[1] + along * t[1] + out * n[1]), 0.0f, 0, 0, 0, 0, 1);
    };
    const int corners[4] = {at(-1000, 0), at(1000, 0), at(1000, 1000), at(-1000, 1000)};
    mesh.addElement(4, corners, 0, 0, -1);
    mesh.flags = PackedObjDB::kHasNormals;
    auto* object = new ObjectP(stage.scene.get(), "Edge", mesh);
    stage.flatMaterial("White", {1, 1, 1, 1});
    Stage::paint(*object, "White");
    return object;
}

}  // namespace

// ------------------------------------------------------------------------------ primary hits

TEST(RayTracer, PrimaryHitsAreTheNearestOfAllTriangles) {
    auto made = titleScene();
    if (!made) GTEST_SKIP();
    SceneX& scene = *made->scene;
    // Flat colours name what a pixel shows: red the text, green the sphere, blue the floor.
    for (MaterialX* m : {made->textMaterial, made->sphereMaterial, made->floorMaterial})
        m->setStyle(MaterialX::kAbsolute);
    const float red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1}, blue[4] = {0, 0, 1, 1};
    made->textMaterial->setColor(red);
    made->sphereMaterial->setColor(green);
    made->floorMaterial->setColor(blue);
    const int width = 96, height = 60;
    const ViewRenderParams params = raytrace::frameParams(width, height);
    const Frame frame = raytrace::rayTrace(scene, params);
    ASSERT_EQ(frame.result, 0);

    auto classOf = [&](int objectIndex) {
        if (objectIndex < 0) return 3;
        Object* object = Object::fromMember(scene.getMember(kMemberTypeObject, objectIndex));
        return object == made->sphere ? 1 : object == made->floor ? 2 : 0;
    };
    auto classShown = [](const float* c) {
        if (c[3] == 0.0f) return 3;
        return c[0] > 0.5f ? 0 : c[1] > 0.5f ? 1 : 2;
    };

    prepareSceneForSampling(scene, params, true);
    SceneRayTree& rays = *findSamplingScene(&scene)->rays;
    const raytrace::ReferenceScene reference(scene);
    // Rays within a hair of a triangle's edge may go either way in single precision.
    constexpr double kNearEdge = 1e-4;
    int compared = 0, skipped = 0, classes[4] = {};
    for (int y = 1; y < height; y += 4) {
        for (int x = 1; x < width; x += 4) {
            TraceRay ray = cameraRay(*made->camera, double(width) / height, (x + 0.5) / width,
                                     (y + 0.5) / height);
            const raytrace::ReferenceScene::Hit want = reference.nearest(ray.origin, ray.direction);
            const TraceRay query = ray;
            const bool hit = castSceneRay(ray, rays, 0.0);
            const bool nearEdge =
                (want.objectIndex >= 0 && want.edgeWeight < kNearEdge) ||
                (hit && std::fabs(reference.edgeWeight(int(ray.objectIndex), int(ray.hitElement),
                                                       query.origin, query.direction)) <
                            kNearEdge);
            if (nearEdge) {
                ++skipped;
                continue;
            }
            ++compared;
            ++classes[classOf(want.objectIndex)];
            EXPECT_EQ(classShown(frame.pixel(x, height - 1 - y)), classOf(want.objectIndex))
                << "pixel " << x << ", " << y;
            ASSERT_EQ(hit, want.objectIndex >= 0) << x << ", " << y;
            if (!hit) continue;
            EXPECT_EQ(int(ray.objectIndex), want.objectIndex) << x << ", " << y;
            EXPECT_NEAR(ray.distance, want.distance, 1e-4 * want.distance) << x << ", " << y;
        }
    }
    releaseSamplingPreparation(scene);
    EXPECT_LT(skipped, compared / 50);
    std::printf("compared %d pixels (text %d, sphere %d, floor %d, nothing %d), skipped %d\n",
                compared, classes[0], classes[1], classes[2], classes[3], skipped);
    for (int c = 0; c < 3; ++c)
        EXPECT_GT(classes[c], 5) << "text, sphere and floor each seen; class " << c;
}

// ------------------------------------------------------------------------------ anti-aliasing

TEST(RayTracer, PatternWeightsSumToOneInsideThePixel) {
    for (int level : {2, 3, 4, 5, 6, 8}) {
        const std::vector<SupersampleTap> taps = supersamplingPattern(level);
        ASSERT_FALSE(taps.empty()) << level;
        double sum = 0.0;
        for (const SupersampleTap& tap : taps) {
            sum += tap.weight;
            EXPECT_TRUE(tap.x >= 0 && tap.x < 1 && tap.y >= 0 && tap.y < 1) << level;
        }
        EXPECT_NEAR(sum, 1.0, level <= 3 ? 2e-7 : 1e-9) << level;
    }
    EXPECT_EQ(supersamplingPattern(2).size(), 5u);
    EXPECT_EQ(supersamplingPattern(5).size(), 16u);
    EXPECT_TRUE(supersamplingPattern(1).empty());
}

TEST(RayTracer, AnEdgesPixelsConvergeOnTheCoveredFraction) {
    Stage stage;
    // An orthographic camera one unit per pixel over [0, 32] x [0, 32], and a half-plane whose edge
    // runs through the middle at 20 degrees.
    const int size = 32;
    CameraX* camera = stage.camera({16, 16, 100}, {16, 16, 0});
    camera->setProjection(Camera::ORTHOGRAPHIC);
    camera->setOrthoWidth(size);
    const double angle = 20.0 * M_PI / 180.0;
    const Vector3 p0 = {16.0, 16.3, 0}, n = {-std::sin(angle), std::cos(angle), 0};
    halfPlane(stage, p0, n);

    ViewRenderParams params = raytrace::frameParams(size, size);
    double previous = 1.0;
    for (int level : {1, 3, 5, 8}) {
        SCOPED_TRACE(level);
        params.antiAliasLevel = level;
        RayTraceCounts counts;
        const Frame frame = raytrace::rayTrace(*stage.scene, params, nullptr, &counts);
        ASSERT_EQ(frame.result, 0);
        double error = 0.0;
        int edgePixels = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const double covered = coveredFraction(x, y, p0, n);
                const float* c = frame.pixel(x, size - 1 - y);
                if (covered == 0.0 || covered == 1.0) {
                    // Away from the edge the corners agree: exactly the colour, no extra rays.
                    if (level > 1) {
                        EXPECT_EQ(c[0], float(covered)) << x << ", " << y;
                    }
                    continue;
                }
                ++edgePixels;
                error += std::fabs(c[0] - covered);
            }
        }
        error /= edgePixels;
        std::printf("level %d: mean error %.4f over %d edge pixels\n", level, error, edgePixels);
        // One ray per pixel centre, or per corner and then only the edge's pixels supersampled
        // (every tap of their pattern but the one on a corner).
        if (level == 1) {
            EXPECT_EQ(counts.cameraRays, size * size);
        } else {
            const long taps = long(supersamplingPattern(level).size()) - (level <= 5 ? 1 : 0);
            EXPECT_GE(counts.supersampledPixels, edgePixels);
            EXPECT_LE(counts.supersampledPixels, 3 * edgePixels);
            EXPECT_EQ(counts.cameraRays, (size + 1) * (size + 1) + counts.supersampledPixels * taps);
        }
        EXPECT_LT(error, previous);
        previous = error;
    }
    EXPECT_LT(previous, 0.02) << "the 8 x 8 grid";
}

// ------------------------------------------------------------------------------ determinism

TEST(RayTracer, OneThreadAndAllThreadsGiveTheSamePicture) {
    rendertest::SceneOptions options;
    options.reflectiveText = true;
    auto made = titleScene(options);
    if (!made) GTEST_SKIP();
    made->objectServices.shadowSettings.rayTraceShadows = true;
    made->objectServices.shadowSettings.numShadowRays = 4;
    made->sun->setShadowSoftness(2);
    ViewRenderParams params = raytrace::frameParams(64, 40);
    params.antiAliasLevel = 3;
    params.ambientOcclusion = 3;
    params.ambientRays = 16;
    params.ambientDistance = 30.0;

    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    const Frame one = raytrace::rayTrace(*made->scene, params);
    omp_set_num_threads(std::max(threads, 4));
    const Frame all = raytrace::rayTrace(*made->scene, params);
    omp_set_num_threads(threads);
    ASSERT_EQ(one.result, 0);
    ASSERT_EQ(all.result, 0);
    EXPECT_EQ(std::memcmp(one.image->getPixelData(), all.image->getPixelData(),
                          size_t(64) * 40 * 4 * sizeof(float)),
              0);
    EXPECT_EQ(one.image->hasAlpha(), all.image->hasAlpha());
}

// ------------------------------------------------------------------------------ bad input

TEST(RayTracer, BadInput) {
    const ColorF grey = {0.25f, 0.25f, 0.25f, 1.0f};
    struct Case {
        const char* label;
        std::function<void(Stage&)> build;
        int antiAlias;
        int size;
        int result;
        // What every pixel must show: untouched (the grey), clear, or something hit.
        enum { kUntouched, kClear, kHit, kSomeHit } pixels;
    };
    auto sphereAt = [](Stage& stage, const Vector3& centre) {
        ObjectP* ball = ObjectP::createSphereObject(stage.scene.get(), "Ball", 10.0);
        ball->getTransform().setTranslate(centre);
        stage.flatMaterial("Red", {1, 0, 0, 1});
        Stage::paint(*ball, "Red");
    };
    auto damagedMesh = [](Stage& stage) {
        stage.camera({0, 0, 50}, {0, 0, 0});
        const float nan = std::numeric_limits<float>::quiet_NaN();
        PackedObjDB mesh;
        auto v = [&](float x, float y, float z) {
            return mesh.addPackedVertex(x, y, z, 0, 0, 0, 0, 1);
        };
        const int quad[4] = {v(-15, -15, 0), v(15, -15, 0), v(15, 15, 0), v(-15, 15, 0)};
        const int flat[3] = {v(0, 0, 1), v(5, 5, 1), v(10, 10, 1)};  // collinear
        const int point[3] = {v(3, 3, 2), v(3, 3, 2), v(3, 3, 2)};   // one point
        const int broken[3] = {v(nan, 0, 3), v(5, nan, 3), v(-5, -5, nan)};
        const int mixed[3] = {v(-20, -20, 4), v(nan, nan, nan), v(20, -20, 4)};
        for (const int* face : {quad, flat, point, broken, mixed})
            mesh.addElement(face == quad ? 4 : 3, face, 0, 0, -1);
        mesh.flags = PackedObjDB::kHasNormals;
        auto* object = new ObjectP(stage.scene.get(), "Damaged", mesh);
        stage.flatMaterial("Red", {1, 0, 0, 1});
        Stage::paint(*object, "Red");
    };
    const Case cases[] = {
        {"empty scene", [](Stage& s) { s.camera({0, 0, 50}, {0, 0, 0}); }, 1, 8, 0,
         Case::kUntouched},
        {"empty scene, anti-aliased", [](Stage& s) { s.camera({0, 0, 50}, {0, 0, 0}); }, 3, 8, 0,
         Case::kClear},
        {"no camera", [&](Stage& s) { sphereAt(s, {0, 0, 0}); }, 3, 8, -1, Case::kUntouched},
        {"camera inside a sphere",
         [&](Stage& s) {
             sphereAt(s, {0, 0, 0});
             s.camera({1, 2, 3}, {0, 0, -10});
         },
         3, 8, 0, Case::kHit},
        {"degenerate triangles and values that are not numbers", damagedMesh, 3, 16, 0,
         Case::kSomeHit},
        // Near enough for the picture's corners to meet the sphere too.
        {"one pixel", [&](Stage& s) {
             sphereAt(s, {0, 0, 0});
             s.camera({0, 0, 20}, {0, 0, 0});
         }, 1, 1, 0, Case::kHit},
        {"one pixel, anti-aliased", [&](Stage& s) {
             sphereAt(s, {0, 0, 0});
             s.camera({0, 0, 20}, {0, 0, 0});
         }, 3, 1, 0, Case::kHit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Stage stage;
        c.build(stage);
        ViewRenderParams params = raytrace::frameParams(c.size, c.size);
        params.antiAliasLevel = c.antiAlias;
        params.ambientOcclusion = 3;
        const Frame frame =
            raytrace::rayTrace(*stage.scene, params, raytrace::filledImage(params, grey));
        ASSERT_EQ(frame.result, c.result);
        int hits = 0;
        for (int y = 0; y < c.size; ++y) {
            for (int x = 0; x < c.size; ++x) {
                const float* p = frame.pixel(x, y);
                for (int k = 0; k < 4; ++k)
                    ASSERT_TRUE(std::isfinite(p[k])) << x << ", " << y;
                if (c.pixels == Case::kUntouched) {
                    EXPECT_EQ(p[0], grey[0]) << x << ", " << y;
                }
                if (c.pixels == Case::kClear) {
                    EXPECT_EQ(p[3], 0.0f) << x << ", " << y;
                }
                const bool red = p[3] == 1.0f && p[0] > 0.0f && p[1] == 0.0f;
                if (c.pixels == Case::kHit) {
                    EXPECT_TRUE(red) << x << ", " << y;
                }
                hits += red;
            }
        }
        if (c.pixels == Case::kSomeHit) {
            EXPECT_GT(hits, c.size * c.size / 4) << "the sound quad still shows";
        }
    }
}

TEST(RayTracer, ACancelInTheMiddleStopsTheFrame) {
    Stage stage;
    ObjectP* ball = ObjectP::createSphereObject(stage.scene.get(), "Ball", 10.0);
    stage.flatMaterial("Red", {1, 0, 0, 1});
    Stage::paint(*ball, "Red");
    CameraX* camera = stage.camera({0, 0, 30}, {0, 0, 0});
    camera->setAspect(1.25);
    ViewRenderParams params = raytrace::frameParams(40, 40);
    params.antiAliasLevel = 3;

    // The user presses Escape while row 5 is reported.
    struct Progress {
        static void callback(void* argument, int, int) {
            if (++static_cast<Progress*>(argument)->calls == 5) setCancelState(true, 0);
        }
        int calls = 0;
    } progress;
    std::optional<ProgressSession> reporting(std::in_place, &Progress::callback, &progress);
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    const Frame frame =
        raytrace::rayTrace(*stage.scene, params, raytrace::filledImage(params, {0, 0, 0, 0}));
    omp_set_num_threads(threads);
    reporting.reset();

    EXPECT_EQ(frame.result, -1);
    // No row after the cancel was traced, and the second pass did not start: nothing written.
    EXPECT_LE(progress.calls, 6);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(frame.pixel(x, y)[3], 0.0f);
    EXPECT_EQ(camera->getAspect(), 1.25) << "the camera's own aspect back";
}

TEST(RayTracer, ATreeOutdatedBeforeTheLoopsIsMadeAgain) {
    // The scene changes between the pass's preparation and its loops (the driver re-evaluates the
    // scene at its frame in between): the ray tracer traces what the scene is then.
    Stage stage;
    ObjectP* ball = ObjectP::createSphereObject(stage.scene.get(), "Ball", 5.0);
    stage.flatMaterial("Red", {1, 0, 0, 1});
    Stage::paint(*ball, "Red");
    stage.camera({0, 0, 60}, {0, 0, 0});
    ViewRenderParams params = raytrace::frameParams(16, 16);
    params.ambientOcclusion = 2;  // the per-vertex rays go through the tree as well
    auto render = [&](const std::function<void()>& change) {
        raytrace::Frame frame;
        frame.image = raytrace::filledImage(params, {0, 0, 0, 0});
        prepareSceneForSampling(*stage.scene, params, false);
        warmUpObjectMaterials({ball});
        change();
        SamplingJob job;
        job.image = frame.image.get();
        job.scene = stage.scene.get();
        job.params = std::make_unique<ViewRenderParams>(params);
        frame.result = rayTraceFrame(job);
        releaseSamplingPreparation(*stage.scene);
        return frame;
    };
    const raytrace::Frame dropped = render([&] { ball->dropRayTracingCaches(); });
    ASSERT_EQ(dropped.result, 0);
    EXPECT_EQ(dropped.pixel(8, 8)[0], 1.0f) << "the ball, its ray data made again";
    const raytrace::Frame moved = render([&] { ball->getTransform().setTranslate({14, 0, 0}); });
    ASSERT_EQ(moved.result, 0);
    EXPECT_EQ(moved.pixel(8, 8)[3], 0.0f) << "no longer in the middle";
    EXPECT_EQ(moved.pixel(14, 8)[0], 1.0f) << "but on the right";
}

TEST(RayTracer, AFrameBeyondThisMachinesMemoryIsRefused) {
    // A picture kept in byte tiles on disk (4 bytes a pixel) whose ray tracer's corner grid and
    // hit ids (20 bytes a corner) exceed this machine's memory: the frame is refused before it
    // starts. The side follows the machine, so the tile file stays a quarter of its memory.
    const int64_t memory = platform::physicalMemoryBytes();
    if (memory <= 0) GTEST_SKIP() << "this machine does not tell its memory";
    const int side = int(std::sqrt(double(memory) / 16.0)) + 1;
    Stage stage;
    CameraX* camera = stage.camera({0, 0, 50}, {0, 0, 0});
    camera->setAspect(0.75);
    std::unique_ptr<RasterImage> image;
    DiagnosticsRecorder said;
    try {
        image = std::make_unique<RasterImage>(side, side, RasterImage::kByteRGBA, nullptr,
                                              int64_t(4) << 20);
    } catch (const AllocationFailure&) {
        const std::string why = said.text();
        GTEST_SKIP() << "the temporary disk cannot hold the tiles of the target: " << why;
    }
    ViewRenderParams params = raytrace::frameParams(side, side);
    params.antiAliasLevel = 3;
    SamplingJob job;
    job.image = image.get();
    job.scene = stage.scene.get();
    job.params = std::make_unique<ViewRenderParams>(params);
    EXPECT_THROW(rayTraceFrame(job), AllocationFailure);
    EXPECT_NE(said.text().find("more than this computer's memory"), std::string::npos);
    EXPECT_EQ(camera->getAspect(), 0.75);
}
