#include "render/scene_ray_distances.h"

#include "render/scene_ray_query.h"

#ifdef TOLBRENT_RAY_ENGINE_EMBREE
#include "render/embree_ray_packets.h"
#endif

RayDistance castSceneRayDistance(const TraceRay& like, const Vector3& origin,
                                 const Vector3& direction, RayTracedScene& scene,
                                 double maxDistance) {
    TraceRay ray;
    ray.depth = like.depth;
    ray.flags = like.flags;
    ray.flags[TraceRay::kFlagDistanceOnly] = 1;
    ray.flags[TraceRay::kFlagFirstHitOnly] = 0;
    ray.ignoreList = like.ignoreList;
    ray.ignoreCount = like.ignoreCount;
    ray.origin = origin;
    ray.direction = direction;
    RayDistance answer;
    if (!castSceneRay(ray, scene, maxDistance)) return answer;
    answer.distance = ray.distance;
    answer.object = ray.hitObject;
    answer.objectIndex = ray.objectIndex;
    answer.face = ray.hitElement;
    return answer;
}

void castSceneRayDistances(const TraceRay& like, const Vector3* origins, const Vector3* directions,
                           int count, RayTracedScene& scene, double maxDistance, RayDistance* out) {
#ifdef TOLBRENT_RAY_ENGINE_EMBREE
    if (const EmbreeSceneIndex* index = scene.getRayEmbreeIndex()) {
        castEmbreeRayDistances(like, origins, directions, count, scene, *index, maxDistance, out);
        return;
    }
#endif
    // The kd-trees answer one ray at a time.
    for (int i = 0; i < count; ++i)
        out[i] = castSceneRayDistance(like, origins[i], directions[i], scene, maxDistance);
}
