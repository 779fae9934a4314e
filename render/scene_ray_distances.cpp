#include "render/scene_ray_distances.h"

#include "render/scene_ray_query.h"

#ifdef TOLBRENT_RAY_ENGINE_EMBREE
#include "render/embree_ray_packets.h"
#endif

void castSceneRayDistances(TraceRay* rays, int count, RayTracedScene& scene, double maxDistance,
                           bool* hits) {
#ifdef TOLBRENT_RAY_ENGINE_EMBREE
    if (const EmbreeSceneIndex* index = scene.getRayEmbreeIndex()) {
        castEmbreeRayDistances(rays, count, scene, *index, maxDistance, hits);
        return;
    }
#endif
    // The kd-trees answer one ray at a time.
    for (int i = 0; i < count; ++i)
        hits[i] = castSceneRay(rays[i], scene, maxDistance);
}
