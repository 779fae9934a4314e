#pragma once
// Many distance-only ray queries at once: the rays a shading point casts together (the
// hemisphere of ambient occlusion) start from one point, so an engine that traces rays in packets
// walks its index once for several of them. Each answer is the one castSceneRay
// (render/scene_ray_query.h) gives the ray alone, whichever way the engine took.

#include "render/ray_traced_object.h"
#include "render/trace_ray.h"

// Casts each of the count rays through the scene as castSceneRay(rays[i], scene, maxDistance)
// does and sets hits[i] to its answer, the ray records filled as it fills them. The rays are set
// up as for castSceneRay (no hit object), normally with TraceRay::kFlagDistanceOnly: those are
// the ones an engine may trace together; any other ray is cast alone.
void castSceneRayDistances(TraceRay* rays, int count, RayTracedScene& scene, double maxDistance,
                           bool* hits);
