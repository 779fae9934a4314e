// The renderer's answers to the objects, lights and materials, through real objects: extruded
// characters of a real font, a sphere and a floor. The ray data the objects keep, the scene's
// tree over them, shadow rays, reflections and refractions reaching the real objects through the
// installed services, the lights the shading loops over, and the material bindings.

#include "render/render_service_bindings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "core/matrix_ops.h"
#include "core/progress.h"
#include "core/vector_ops.h"
#include "geometry/packed_obj_db.h"
#include "materials/material_channel_kinds.h"
#include "materials/ray_directions.h"
#include "materials/shading_interfaces.h"
#include "materials/surface_point.h"
#include "objects/base/object_ports.h"
#include "render/object_ray_data.h"
#include "render/render_services.h"
#include "render/sampling_scene.h"
#include "render/scene_ray_query.h"
#include "render/software/sampling_preparation.h"
#include "tests/render/ray_trace_fixture.h"
#include "tests/support/render_test_scene.h"

namespace {

using rendertest::RenderTestScene;

class Bindings : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        made = RenderTestScene::make(rendertest::SceneOptions{}, why);
        if (!made) GTEST_SKIP() << why;
        params = raytrace::frameParams(64, 64);
    }
    void TearDown() override {
        if (made) releaseSamplingPreparation(*made->scene);
    }

    SceneRayTree* prepare() {
        prepareSceneForSampling(*made->scene, params, false);
        SamplingScene* prepared = findSamplingScene(made->scene.get());
        return prepared ? prepared->rays.get() : nullptr;
    }

    int indexOf(const Object* object) const {
        return made->scene->indexOfMember(object, kMemberTypeObject);
    }

    std::unique_ptr<RenderTestScene> made;
    ViewRenderParams params;
};

Vector3 centreOf(Object& object) {
    Bounds3D box;
    object.getWorldBounds(box, kQualityRender);
    return boxCenter(box);
}

}  // namespace

TEST_F(Bindings, RealObjectsKeepTheRenderersRayDataAndTheSceneTreeLeadsRaysToThem) {
    SceneRayTree* rays = prepare();
    ASSERT_NE(rays, nullptr) << "the ray tracer's pass builds the tree";
    // Every character, the sphere and the floor: each with the renderer's ray data.
    std::vector<Object*> expected(made->characters.begin(), made->characters.end());
    expected.push_back(made->sphere);
    expected.push_back(made->floor);
    ASSERT_EQ(rays->objectIndices().size(), expected.size());
    const raytrace::ReferenceScene reference(*made->scene);
    for (Object* object : expected) {
        SCOPED_TRACE(object->getName());
        ObjectRayData* data = ObjectRayData::of(object);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(rays->objectData(indexOf(object)), data);
        EXPECT_TRUE(data->hasRayIndex(kConfiguredRayEngine));
        EXPECT_EQ(data->getRayFaceCount(),
                  object->getDynamicGeometry(kQualityRender, nullptr)->getFaceCount());

        // A ray from the camera's side through the object's middle hits it first, at the
        // distance the triangles give.
        const Vector3 target = centreOf(*object);
        const Vector3 origin = {target[0] + 3.0, target[1] + 400.0, target[2] + 600.0};
        TraceRay ray;
        ray.origin = origin;
        ray.direction = normalizeVector3(subtractVectors3(target, origin));
        const raytrace::ReferenceScene::Hit want = reference.nearest(ray.origin, ray.direction);
        ASSERT_TRUE(castSceneRay(ray, *rays, 0.0));
        ASSERT_GE(want.objectIndex, 0);
        EXPECT_EQ(int(ray.objectIndex), want.objectIndex);
        EXPECT_NEAR(ray.distance, want.distance, 1e-4 * want.distance);
    }
}

TEST_F(Bindings, RayDataFollowTheObjectsPlacementAndGeometry) {
    prepare();
    ObjectX* first = made->characters[0];
    const ObjectRayData* before = ObjectRayData::of(first);
    ASSERT_NE(before, nullptr);
    // The same placement keeps the ray data from pass to pass.
    prepare();
    EXPECT_EQ(ObjectRayData::of(first), before);
    // A moved object gets them anew, at its new place.
    first->getTransform().setTranslate({-500.0, 0.0, 0.0});
    SceneRayTree* rays = prepare();
    const ObjectRayData* moved = ObjectRayData::of(first);
    ASSERT_NE(moved, nullptr);
    Bounds3D box;
    moved->getRayWorldBounds(box);
    EXPECT_LT(box.maxX, -400.0);
    EXPECT_EQ(rays->objectData(indexOf(first)), moved);
}

TEST_F(Bindings, APassThatNeedsNoRaysBuildsNoTree) {
    struct Case {
        const char* label;
        int method, occlusion;
        bool traceShadows, force, reflective;
        bool wantsRays;
    };
    const Case cases[] = {
        {"software renderer, nothing traced", 1, 1, false, false, false, false},
        {"ray tracer", 3, 1, false, false, false, true},
        {"occlusion per vertex", 1, 2, false, false, false, true},
        {"occlusion per sample", 1, 3, false, false, false, true},
        {"traced shadows", 1, 1, true, false, false, true},
        {"forced", 1, 1, false, true, false, true},
        {"a material traces reflections", 1, 1, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        params.renderMethod = c.method;
        params.ambientOcclusion = c.occlusion;
        made->objectServices.shadowSettings.rayTraceShadows = c.traceShadows;
        made->textMaterial->reflectivityChannel()->setRaytraceAmount(c.reflective ? 0.5 : 0.0);
        prepareSceneForSampling(*made->scene, params, c.force);
        SamplingScene* prepared = findSamplingScene(made->scene.get());
        ASSERT_NE(prepared, nullptr);
        EXPECT_EQ(prepared->rays != nullptr, c.wantsRays);
        EXPECT_EQ(prepared->lights.count(), 2) << "the lights are collected in every case";
    }
}

TEST_F(Bindings, ShadowRaysReachRealObjects) {
    made->objectServices.shadowSettings.rayTraceShadows = true;
    prepare();
    // Straight under the sphere, with the sun straight above.
    const Vector3 ball = made->sphereCentre();
    made->sun->setEye({ball[0], 1000.0, ball[2]});
    made->sun->setTarget({ball[0], 0.0, ball[2]});
    made->sun->prepareWorldDirection();
    const Vector3 up = {0, 1, 0};
    const Vector3 underBall = {ball[0], 0.0, ball[2]};
    const Vector3 open = {made->textWidth + 300.0, 0.0, 300.0};
    const float shadowed = float(1.0 - made->sun->getShadowDarkness());
    EXPECT_NEAR(made->sun->computeShadow(underBall, up), shadowed, 1e-6);
    EXPECT_EQ(made->sun->computeShadow(open, up), 1.0f);

    // A point light between the floor and the sphere's underside lights the floor below it, and
    // the sphere hides it from a point above the sphere.
    made->bulb->setEye({ball[0], 5.0, ball[2]});
    made->bulb->setTarget({ball[0], -100.0, ball[2]});
    made->bulb->prepareWorldDirection();
    EXPECT_EQ(made->bulb->computeShadow({ball[0] + 30.0, 0.0, ball[2]}, up), 1.0f);
    EXPECT_LT(made->bulb->computeShadow({ball[0], 80.0, ball[2]}, up), 1.0f);

    // Transparent shadows see the opacity of the surface hit: a half-faded sphere lets half the
    // light through.
    made->objectServices.shadowSettings.shadowsHaveTransparency = true;
    double distance = 0.0, opacity = 0.0;
    const Vector3 start = {ball[0], 0.1, ball[2]};
    ASSERT_TRUE(made->objectServices.traceShadowRay(made->scene.get(), start, up, 0.0, false,
                                                    distance, &opacity));
    EXPECT_NEAR(distance, 9.9, 0.05) << "the sphere's underside at y = 10";
    EXPECT_NEAR(opacity, 1.0, 1e-6);
    made->sphere->setOpacity(0.5);
    prepare();
    ASSERT_TRUE(made->objectServices.traceShadowRay(made->scene.get(), start, up, 0.0, false,
                                                    distance, &opacity));
    EXPECT_GT(opacity, 0.4) << "about half: the shaded alpha, highlights included";
    EXPECT_LT(opacity, 0.7);
    // Without the pass's tree the light is never blocked.
    releaseSamplingPreparation(*made->scene);
    EXPECT_EQ(made->sun->computeShadow(underBall, up), 1.0f);
}

TEST_F(Bindings, ReflectionsAndRefractionsReachRealObjects) {
    prepare();
    collectSamplingLights(*made->scene);
    // A mirror-like floor point in front of the sphere, seen from where the reflected ray runs
    // into the sphere's middle.
    const Vector3 ball = made->sphereCentre();
    const Vector3 onFloor = {ball[0], 0.0, ball[2] + 60.0};
    // The mirror image of the sphere's centre lies at -30: the eye on the line from it through
    // the floor point, as far again.
    const Vector3 eye = {ball[0], ball[1], onFloor[2] + 60.0};
    MaterialX* mirror = made->floorMaterial;
    const float black[4] = {0, 0, 0, 1};
    mirror->setColor(black);
    mirror->specularChannel()->setActive(true);
    mirror->setReflectivity(1.0);
    mirror->reflectivityChannel()->setRaytraceAmount(1.0);

    SurfacePoint point;
    point.eye = eye;
    point.position = onFloor;
    point.normal = {0, 1, 0};
    point.Pu = {1, 0, 0};
    point.Pv = {0, 0, 1};
    float seen[4];
    mirror->shade(seen, point, ShadeOptions{});
    EXPECT_GT(seen[0], 0.05f) << "the red sphere shows in the floor";
    EXPECT_GT(seen[0], 2.0f * seen[2]);

    // The same ray cast directly: it reaches the sphere's ray data with its material's part.
    TracedRay ray;
    ray.origin = onFloor;
    ray.direction = normalizeVector3(subtractVectors3(ball, onFloor));
    ASSERT_TRUE(made->materialServices.castRay(ray, made->scene.get(), 0.0));
    EXPECT_EQ(ray.surface, ObjectRayData::of(made->sphere));
    EXPECT_NEAR(ray.distance, std::sqrt(30.0 * 30 + 60.0 * 60) - 20.0, 0.5);
    ASSERT_NE(ray.surface->elementMaterial(ray.part), nullptr);
    EXPECT_EQ(ray.surface->elementMaterial(ray.part)->getFirstMaterial(), made->sphereMaterial);
    EXPECT_NEAR(dotVector3(ray.hitNormal, ray.direction), -1.0, 0.01) << "facing the ray";

    // A clear pane in front of the sphere (refraction 1: straight through) shows the sphere.
    MaterialX* glass = made->textMaterial;
    glass->setColor(black);
    glass->specularChannel()->setActive(false);
    glass->setTransparency(1.0);
    glass->transparencyChannel()->setActive(true);
    glass->transparencyChannel()->setRefraction(1.0);
    SurfacePoint pane;
    pane.eye = {ball[0], ball[1], ball[2] + 200.0};
    pane.position = {ball[0], ball[1], ball[2] + 50.0};
    pane.normal = {0, 0, 1};
    pane.traced = true;
    float through[4];
    glass->shade(through, pane, ShadeOptions{});
    EXPECT_GT(through[0], 0.05f) << "the red sphere behind the pane";
    EXPECT_GT(through[0], 2.0f * through[2]);
    // Refracted by a glass index, the ray still reaches the sphere head-on.
    glass->transparencyChannel()->setRefraction(1.5);
    glass->shade(through, pane, ShadeOptions{});
    EXPECT_GT(through[0], 2.0f * through[2]);

    // An excluded object is passed through while it is faded: the ray then finds the floor.
    TracedRay down;
    down.origin = {ball[0], 100.0, ball[2]};
    down.direction = {0, -1, 0};
    down.exclusions.append(made->sphere);
    ASSERT_TRUE(made->materialServices.castRay(down, made->scene.get(), 0.0));
    EXPECT_EQ(down.surface, ObjectRayData::of(made->sphere)) << "not faded: still hit";
    made->sphere->setOpacity(0.5);
    prepare();  // the fade is read per pass
    TracedRay faded = down;
    faded.surface = nullptr;
    ASSERT_TRUE(made->materialServices.castRay(faded, made->scene.get(), 0.0));
    EXPECT_EQ(faded.surface, ObjectRayData::of(made->floor));
}

TEST_F(Bindings, ShadingLightsCancelAndMaterialUpkeep) {
    prepare();
    RenderMaterialServices& services = made->materialServices;
    ASSERT_EQ(services.shadingLightCount(made->scene.get()), 2);
    EXPECT_EQ(services.shadingLight(made->scene.get(), 0),
              static_cast<const ShadingLight*>(made->sun));
    EXPECT_EQ(services.shadingLight(made->scene.get(), 2), nullptr);
    // A hidden light does not shine.
    made->bulb->setVisible(false);
    collectSamplingLights(*made->scene);
    EXPECT_EQ(services.shadingLightCount(made->scene.get()), 1);
    releaseSamplingPreparation(*made->scene);
    EXPECT_EQ(services.shadingLightCount(made->scene.get()), 0);

    // The cancel poll is the render's progress report.
    struct Progress {
        static void count(void* argument, int, int) { ++static_cast<Progress*>(argument)->calls; }
        int calls = 0;
    } progress;
    {
        ProgressSession reporting(&Progress::count, &progress);
        EXPECT_FALSE(services.pollCancelled());
        setCancelState(true, -1);
        EXPECT_TRUE(services.pollCancelled());
    }
    EXPECT_FALSE(services.pollCancelled()) << "the session ended cleared";
    EXPECT_EQ(progress.calls, 2);

    // Naming a material on a part marks its textures for rebuilding; the ray tables follow the
    // ray counts.
    MaterialX* gold = made->textMaterial;
    gold->markTexturesStale(false);
    auto* style = dynamic_cast<ObjectXStyle*>(
        made->scene->findMember(kMemberTypeObjectXStyle, ObjectXStyle::kDefaultStyleName));
    ASSERT_NE(style, nullptr);
    style->setPartMaterial(0, "Gold", Object::kFront);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_TRUE(gold->isSlotStale(slot, true)) << slot;
    RayTracedChannel* reflect = gold->reflectivityChannel();
    reflect->setSpread(30.0);
    reflect->setNumRays(16);
    style->rebuildRayTables();
    Vector3Array fresh;
    makeRayDirections(fresh, 16, true, 30.0);
    ASSERT_EQ(reflect->getRayDirections().count(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(reflect->getRayDirections()[i], fresh[i]);
}

TEST_F(Bindings, AFadedFragmentIsPassedThroughWhenItsWholeIsExcluded) {
    // A chopped object: the whole animates its fragments (so only they take part), one fragment
    // floating over the floor, half faded.
    ObjectP* whole = ObjectP::createSphereObject(made->scene.get(), "Whole", 5.0);
    whole->setStateFlag(Object::kStateHasFragments, true);
    whole->setStateFlag(Object::kStateAnimateFragments, true);
    ObjectP* piece = ObjectP::createCubeObject(made->scene.get(), "Piece", 10, 10, 10);
    piece->setStateFlag(Object::kStateIsFragment, true);
    ASSERT_TRUE(piece->linkParent(whole));
    piece->getTransform().setTranslate({-300, 40, 200});
    piece->setOpacity(0.5);
    SceneRayTree* rays = prepare();
    ASSERT_EQ(ObjectRayData::of(whole), nullptr) << "the whole is shown by its fragments";
    ObjectRayData* fragment = ObjectRayData::of(piece);
    ASSERT_NE(fragment, nullptr);
    EXPECT_TRUE(fragment->isRayFragment());
    EXPECT_EQ(rays->objectData(indexOf(piece)), fragment);
    EXPECT_EQ(fragment->exclusionMember(), whole) << "a ray passing through excludes the whole";

    Bounds3D box;
    fragment->getRayWorldBounds(box);
    TracedRay down;
    down.origin = {(box.minX + box.maxX) / 2, 200.0, (box.minZ + box.maxZ) / 2};
    down.direction = {0, -1, 0};
    TracedRay through = down;
    ASSERT_TRUE(made->materialServices.castRay(down, made->scene.get(), 0.0));
    EXPECT_EQ(down.surface, fragment);
    through.exclusions.append(whole);
    ASSERT_TRUE(made->materialServices.castRay(through, made->scene.get(), 0.0));
    EXPECT_EQ(through.surface, ObjectRayData::of(made->floor));
}

TEST_F(Bindings, RealObjectsFaceTreesAnswerAsTestingEveryFace) {
    // The face trees hold each face only where its fan triangles pass: every ray, also through
    // the faces' corners, must still find what testing every face finds.
    ASSERT_NE(prepare(), nullptr);
    std::vector<Object*> objects(made->characters.begin(), made->characters.end());
    objects.push_back(made->sphere);
    objects.push_back(made->floor);
    std::mt19937 random(5);
    KdStack stack;
    for (Object* object : objects) {
        SCOPED_TRACE(object->getName());
        ObjectRayData* data = ObjectRayData::of(object);
        ASSERT_NE(data, nullptr);
        // The face tree is the reference engine's, built beside the configured engine's index.
        data->prepareEngine(RayEngine::kdTree);
        const KdTree* tree = data->getRayFaceTree();
        ASSERT_NE(tree, nullptr);
        const PackedObjDB* mesh = object->getDynamicGeometry(kQualityRender, nullptr);
        ASSERT_GT(mesh->worldVertices.count(), 0);
        Bounds3D box;
        data->getRayWorldBounds(box);
        const double reach =
            2.0 * std::max({box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ}) + 1.0;
        std::uniform_real_distribution<double> spread(-reach, reach);
        int hits = 0;
        for (int r = 0; r < 40; ++r) {
            const Vector3F& corner =
                mesh->worldVertices[int(random() % unsigned(mesh->worldVertices.count()))];
            const Vector3 target = {corner[0], corner[1], corner[2]};
            const Vector3 origin = {target[0] + spread(random), target[1] + spread(random),
                                    target[2] + spread(random)};
            TraceRay viaTree;
            viaTree.origin = origin;
            viaTree.direction = subtractVectors3(target, origin);
            TraceRay everyFace = viaTree;
            const bool treeHit = tree->traverseObjects(&viaTree, stack, origin, viaTree.direction,
                                                       intersectFaceCallback, 0, false);
            double nearest = std::numeric_limits<double>::max();
            for (int f = 0; f < data->getRayFaceCount(); ++f)
                if (data->intersectRayFace(f, everyFace, nearest)) nearest = everyFace.distance;
            const bool faceHit = nearest < std::numeric_limits<double>::max();
            ASSERT_EQ(treeHit, faceHit) << "ray " << r;
            if (!faceHit) continue;
            ++hits;
            ASSERT_EQ(viaTree.distance, everyFace.distance) << "ray " << r;
        }
        EXPECT_GT(hits, 10);
    }
}
