// The preparation of a sampling pass, on the interface thread: everything the pixel loops will
// read is made here, so that no shading call in a loop creates a scene member, a sampler, a cache
// entry or a port result.

#include "render/software/sampling_preparation.h"

#include <algorithm>
#include <atomic>

#include "core/output_port.h"
#include "core/parallel_chunks.h"
#include "core/progress.h"
#include "core/scene_x.h"
#include "materials/material_channel.h"
#include "materials/material_services.h"
#include "materials/material_x.h"
#include "materials/shader.h"
#include "materials/shader_block.h"
#include "materials/shading_light.h"
#include "materials/surface_point.h"
#include "objects/base/element_interp.h"
#include "objects/base/object.h"
#include "objects/base/object_ports.h"
#include "objects/cameras/light.h"
#include "render/object_ray_data.h"
#include "render/sampling_scene.h"
#include "render/view_render_params.h"

namespace {

Object* objectAt(SceneX& scene, int index) {
    return Object::fromMember(scene.getMember(kMemberTypeObject, index));
}

bool takesPart(const Object& object) {
    return object.isShownGivenFragments() && !object.isNullObject() && object.isDisplayed();
}

// Whether the object gets ray data: a surface that is shown at all.
bool tracesRays(const Object& object) {
    return !object.isNullObject() && object.isDisplayed() && object.getOpacity() > 0.0;
}

bool passNeedsRays(SceneX& scene, const ViewRenderParams& params, bool force,
                   const std::vector<int>& objects) {
    return force || objectServices().lightShadowSettings().rayTraceShadows ||
           params.ambientOcclusion != 1 || params.renderMethod == 3 ||
           objectsNeedRayTracing(scene, objects);
}

// Brings the ports the ray data read up to date on this thread: the world box at render quality
// first (computing it drops the ray data of an object whose geometry changed), then the render
// geometry and its gradients.
void pullRayGeometry(Object& object) {
    Bounds3D box;
    object.getWorldBounds(box, kQualityRender);
    object.getDynamicGeometry(kQualityRender, nullptr);
    if (OutputPort* gradients = object.getGradientsPort(kQualityRender)) gradients->getOutput();
}

// The objects' ray data, each built once its ports are up to date; the builds run in parallel
// (each object writes only its own data) with the ports frozen.
void buildObjectRayData(const std::vector<Object*>& objects) {
    std::vector<Object*> missing;
    for (Object* object : objects) {
        // Each object's geometry may take long to build: a cancel is heard between them.
        if (isCancelRequested()) return;
        if (!tracesRays(*object)) continue;
        pullRayGeometry(*object);
        if (!ObjectRayData::of(object)) missing.push_back(object);
    }
    PortFreeze frozen;
    std::atomic<int> cancelState{0};
    const int count = int(missing.size());
    forEachChunk(count, ChunkPlan{1, 0, 0}, [&](int64_t i, int64_t) {
        if (cancelState.load(std::memory_order_relaxed) != 0) return;
        missing[size_t(i)]->prepareForRayTracing();
        if (reportProgress(0, 0)) cancelState.store(-1, std::memory_order_relaxed);
    });
}

// The distinct materials the objects' stacks name, with every stack item's name resolved now
// (a rename leaves a handle to forward, which the first lookup does).
std::vector<SceneMember*> collectMaterials(const std::vector<Object*>& objects) {
    std::vector<SceneMember*> materials;
    auto add = [&](SceneMember* m) {
        if (m && std::find(materials.begin(), materials.end(), m) == materials.end())
            materials.push_back(m);
    };
    for (Object* object : objects) {
        for (int side : {int(Object::kFront), int(Object::kBack)}) {
            for (const NameRef& ref : object->collectReferencedMembers(side))
                add(static_cast<SceneMember*>(ref.getValue()));
            if (MaterialStackArray* stacks = object->getStyleMaterialStacks(side))
                for (const MaterialStack& stack : *stacks)
                    for (int i = 0; i < stack.getItemCount(); ++i)
                        add(stack.getItem(i)->getMaterial());
        }
    }
    return materials;
}

// Every shader of every layer of the material evaluated once at the shading's time, each way the
// shading asks (colour and grey, over a footprint and at a point): an image shader binds its map
// and the map's picture gets its cache entry and sampler now.
void warmShaders(const MaterialX& material) {
    const double time = Service<MaterialServices>::get().sceneTimeSeconds();
    for (int c = 0; c < MaterialX::kChannelCount; ++c) {
        const MaterialChannel* channel = material.getChannel(c);
        if (!channel) continue;
        for (const auto& layer : channel->getLayers()) {
            for (const Shader* shader : {layer->getColorShader(), layer->getAlphaShader()}) {
                if (!shader) continue;
                float sample[4];
                for (bool grey : {false, true})
                    for (bool point : {false, true})
                        shader->evaluate(sample, grey, 0.25, 0.25, 0.75, 0.75, time, point, 0, 0);
            }
        }
    }
}

void warmMaterial(SceneMember& member) {
    auto* material = dynamic_cast<Material*>(&member);
    if (!material) return;
    if (auto* x = dynamic_cast<MaterialX*>(material)) warmShaders(*x);
    AttributeRequest request;
    material->requiredAttributes(request);
    SurfacePoint point;
    float colour[4];
    material->shade(colour, point, ShadeOptions{});
}

}  // namespace

std::vector<int> collectSamplingObjects(SceneX& scene, const ViewRenderParams& params) {
    std::vector<int> indices;
    auto consider = [&](Object* object, int index) {
        if (object && index >= 0 && takesPart(*object)) indices.push_back(index);
    };
    if (params.objectList.isEmpty()) {
        const int count = scene.getMemberCount(kMemberTypeObject);
        for (int i = 0; i < count; ++i)
            consider(objectAt(scene, i), i);
        return indices;
    }
    for (const NameRef& ref : params.objectList) {
        Object* object = Object::fromMember(static_cast<SceneMember*>(ref.getValue()));
        consider(object, object ? scene.indexOfMember(object, kMemberTypeObject) : -1);
    }
    return indices;
}

std::vector<Object*> samplingObjectsAt(SceneX& scene, const std::vector<int>& objectIndices) {
    std::vector<Object*> objects;
    for (int index : objectIndices)
        if (Object* object = objectAt(scene, index)) objects.push_back(object);
    return objects;
}

int prepareSceneForSampling(SceneX& scene, const ViewRenderParams& params, bool force) {
    SamplingScene& record = samplingSceneFor(scene);
    record.rays.reset();
    const std::vector<int> indices = collectSamplingObjects(scene, params);
    const std::vector<Object*> objects = samplingObjectsAt(scene, indices);
    // Ray data follow the object: built for another placement, they go.
    for (Object* object : objects) {
        if (object->getRayTree() && object->renderWorldMatrix() != object->getWorldMatrix())
            object->dropRayTracingCaches();
    }
    if (passNeedsRays(scene, params, force, indices)) {
        buildObjectRayData(objects);
        if (!isCancelRequested()) record.rays = std::make_unique<SceneRayTree>(scene, indices);
    }
    collectSamplingLights(scene);
    return 0;
}

SceneRayTree* refreshSamplingRays(SceneX& scene, const ViewRenderParams& params) {
    SamplingScene* prepared = findSamplingScene(&scene);
    SceneRayTree* rays = prepared ? prepared->rays.get() : nullptr;
    if (!rays) return nullptr;
    bool current = true;
    for (int index : rays->objectIndices()) {
        Object* object = objectAt(scene, index);
        current = current && object && ObjectRayData::of(object) == rays->objectData(index) &&
                  object->renderWorldMatrix() == object->getWorldMatrix();
    }
    if (current) return rays;
    prepareSceneForSampling(scene, params, true);
    return findSamplingScene(&scene)->rays.get();
}

void collectSamplingLights(SceneX& scene) {
    SamplingScene& record = samplingSceneFor(scene);
    record.lights.removeAll();
    const int count = scene.getMemberCount(kMemberTypeLight);
    for (int i = 0; i < count; ++i)
        if (LightX* light = LightX::fromMember(scene.getMember(kMemberTypeLight, i)))
            light->prepareWorldDirection();
    PtrArray<ShadingLight*> lights;
    collectShadingLights(scene, lights);
    for (ShadingLight* light : lights)
        record.lights.append(light);
    buildLightSampleTables();
}

void releaseSamplingPreparation(SceneX& scene) {
    releaseSamplingScene(&scene);
}

bool objectsNeedRayTracing(SceneX& scene, const std::vector<int>& objectIndices) {
    for (Object* object : samplingObjectsAt(scene, objectIndices)) {
        for (int side : {1, 0}) {
            for (const NameRef& ref : object->collectReferencedMembers(side)) {
                auto* material = dynamic_cast<MaterialX*>(static_cast<SceneMember*>(ref.getValue()));
                if (material && material->needsRayTracing()) return true;
            }
        }
    }
    return false;
}

void warmUpObjectMaterials(const std::vector<Object*>& objects) {
    for (Object* object : objects) {
        object->getDynamicGeometry(kQualityRender, nullptr);
        object->updateWorldCoordinates(kQualityRender);
        // The sample port computes now, not on a worker's first hit.
        ElementHit hit;
        ElementSample sample;
        object->evaluateElementInterp(hit, sample);
    }
    for (SceneMember* material : collectMaterials(objects))
        warmMaterial(*material);
    buildLightSampleTables();
}
