#pragma once
// Many distance-only ray queries at once: the rays a shading point casts together (the
// hemisphere of ambient occlusion) start from about one point, so an engine that traces rays in
// packets walks its index once for several of them. Each answer is the one castSceneRay
// (render/scene_ray_query.h) gives the ray alone with TraceRay::kFlagDistanceOnly, whichever way
// the engine took.

#include <cstdint>

#include "core/vectors.h"
#include "render/ray_traced_object.h"
#include "render/trace_ray.h"

// The answer to one distance-only query: the nearest hit's distance, object and face.
struct RayDistance {
    double distance = 0;
    // Null when nothing was hit.
    RayTracedObject* object = nullptr;
    uint32_t objectIndex = 0;
    uint32_t face = 0;
};

// Casts count rays, from origins[i] along directions[i], through the scene: out[i] is what
// castSceneRay(ray, scene, maxDistance) finds for a ray set up as `like` (its depth and ignore
// list; no hit object) with that origin and direction and TraceRay::kFlagDistanceOnly.
void castSceneRayDistances(const TraceRay& like, const Vector3* origins, const Vector3* directions,
                           int count, RayTracedScene& scene, double maxDistance, RayDistance* out);

// One of those queries through castSceneRay itself: the engines' way for rays they cannot trace
// together.
RayDistance castSceneRayDistance(const TraceRay& like, const Vector3& origin,
                                 const Vector3& direction, RayTracedScene& scene,
                                 double maxDistance);
