#pragma once
// The lights' traced shadows through the scene's ray trees. A light asks for a shadow ray through
// ObjectServices::traceShadowRay (objects/base/object_services.h); the renderer's implementation of
// that service finds the RayTracedScene it prepared for the light's scene, traces the ray here and,
// for transparent shadows, shades the surface hit for its opacity.

#include "core/vectors.h"
#include "render/ray_traced_object.h"
#include "render/trace_ray.h"

// Traces one shadow ray from the origin along the unit direction, up to maxDistance (no limit when
// it is not above 0), at the bounce depth. With firstHitOnly any hit within the limit answers
// (opaque shadows need no more); without it the nearest hit is found (transparent shadows shade
// it). True on a hit, with the ray record (distance along the direction, object, face and hit
// data) in hit.
bool traceShadowRay(RayTracedScene& scene, const Vector3& origin, const Vector3& direction,
                    double maxDistance, bool firstHitOnly, int depth, TraceRay& hit);
