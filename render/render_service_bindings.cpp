#include "render/render_service_bindings.h"

#include <algorithm>
#include <vector>

#include "core/dag_node.h"
#include "core/progress.h"
#include "materials/material_channel_kinds.h"
#include "materials/material_x.h"
#include "materials/secondary_rays.h"
#include "materials/shading_interfaces.h"
#include "objects/base/object.h"
#include "render/face_pick_index.h"
#include "render/object_ray_data.h"
#include "render/sampling_scene.h"
#include "render/scene_ray_query.h"
#include "render/shadow_rays.h"

namespace {

SceneRayTree* raysOf(Scene* scene) {
    SamplingScene* prepared = findSamplingScene(scene);
    return prepared ? prepared->rays.get() : nullptr;
}

// The ray data a ray must pass through: each excluded object's own and, for an object chopped
// into fragments, its fragments' (a surface hands over the object it was chopped from).
void collectIgnored(const PtrArray<SceneMember*>& exclusions,
                    std::vector<const RayTracedObject*>& out) {
    for (SceneMember* member : exclusions) {
        Object* object = Object::fromMember(member);
        if (!object) continue;
        if (const ObjectRayData* own = ObjectRayData::of(object)) out.push_back(own);
        for (int i = 0; i < object->countChildren(false); ++i) {
            const auto* child = dynamic_cast<const Object*>(object->getChild(i));
            if (child && child->hasStateFlag(Object::kStateIsFragment))
                if (const ObjectRayData* data = ObjectRayData::of(child)) out.push_back(data);
        }
    }
}

}  // namespace

// ------------------------------------------------------------------------------ objects

bool RenderObjectServices::traceShadowRay(Scene* scene, const Vector3& origin,
                                          const Vector3& direction, double maxDistance,
                                          bool firstHitOnly, double& hitDistance,
                                          double* hitOpacity) {
    SceneRayTree* rays = raysOf(scene);
    if (!rays) return false;
    TraceRay hit;
    if (!::traceShadowRay(*rays, origin, direction, maxDistance, firstHitOnly, 0, hit))
        return false;
    hitDistance = hit.distance;
    if (!hitOpacity) return true;
    *hitOpacity = 1.0;
    ObjectRayData* surface = rays->objectData(int(hit.objectIndex));
    if (!surface || firstHitOnly) return true;
    // The surface's own alpha: shaded without shadows, which would trace further rays.
    TracedRay shaded;
    shaded.depth = hit.depth;
    shaded.noShadow = true;
    shaded.origin = origin;
    shaded.direction = direction;
    surface->describeHit(hit, shaded);
    float colour[4] = {0, 0, 0, 1};
    shadeRayHit(shaded, colour);
    *hitOpacity = std::clamp(double(colour[3]), 0.0, 1.0);
    return true;
}

void RenderObjectServices::markTexturesStale(SceneMember& material, int value) {
    if (auto* m = dynamic_cast<MaterialX*>(&material)) m->markTexturesStale(value != 0);
}

void RenderObjectServices::rebuildRayTables(SceneMember& material) {
    auto* m = dynamic_cast<MaterialX*>(&material);
    if (!m) return;
    for (int second = 0; second < 2; ++second) {
        for (RayTracedChannel* channel :
             {static_cast<RayTracedChannel*>(m->transparencyChannel(second)),
              static_cast<RayTracedChannel*>(m->reflectivityChannel(second))})
            if (channel) channel->setSpread(channel->getSpread());
    }
}

std::unique_ptr<ObjectRayTree> RenderObjectServices::buildRayTree(Object& object) {
    return std::make_unique<ObjectRayData>(object);
}

std::unique_ptr<FacePickIndex> RenderObjectServices::buildPickIndex(const PackedObjDB& mesh) {
    return std::make_unique<KdFacePickIndex>(mesh);
}

// ------------------------------------------------------------------------------ materials

int RenderMaterialServices::shadingLightCount(Scene* scene) {
    SamplingScene* prepared = findSamplingScene(scene);
    return prepared ? prepared->lights.count() : 0;
}

const ShadingLight* RenderMaterialServices::shadingLight(Scene* scene, int index) {
    SamplingScene* prepared = findSamplingScene(scene);
    if (!prepared || index < 0 || index >= prepared->lights.count()) return nullptr;
    return prepared->lights[index];
}

bool RenderMaterialServices::castRay(TracedRay& ray, Scene* scene, double maxDistance) {
    SceneRayTree* rays = raysOf(scene);
    if (!rays) return false;
    TraceRay query;
    query.depth = ray.depth;
    query.origin = ray.origin;
    query.direction = ray.direction;
    std::vector<const RayTracedObject*> ignored;
    if (!ray.exclusions.isEmpty()) {
        collectIgnored(ray.exclusions, ignored);
        query.ignoreList = ignored.data();
        query.ignoreCount = int(ignored.size());
    }
    if (!castSceneRay(query, *rays, maxDistance)) return false;
    ObjectRayData* surface = rays->objectData(int(query.objectIndex));
    if (!surface) return false;
    surface->describeHit(query, ray);
    return true;
}

bool RenderMaterialServices::pollCancelled() {
    return reportProgress(0, 0);
}
