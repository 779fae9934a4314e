#pragma once
// Distance-only ray queries answered in packets through the scene's Embree index
// (render/embree_ray_query.h): the engine of castSceneRayDistances (render/scene_ray_distances.h)
// when the program is built with Embree.
//
// A packet's rays are traced together by Embree's packet kernel, under the one-ray query's hit
// rules (both sides of a face are hit, nothing nearer than kRayFaceMinDistance, nothing at or
// beyond the limit), and each answer is taken from the hit as the one-ray query takes a
// distance-only hit: Embree's single-precision distance, the object and face of the triangle hit.
// Rays the packets cannot answer alike (an ignore list, which needs the one-ray query's filter;
// deeper than the maximum ray depth) are cast one by one through castSceneRay.

#include "core/vectors.h"
#include "render/embree_ray_query.h"
#include "render/ray_traced_object.h"
#include "render/scene_ray_distances.h"
#include "render/trace_ray.h"

// castSceneRayDistances answered through the scene's Embree index.
void castEmbreeRayDistances(const TraceRay& like, const Vector3* origins, const Vector3* directions,
                            int count, RayTracedScene& scene, const EmbreeSceneIndex& index,
                            double maxDistance, RayDistance* out);
