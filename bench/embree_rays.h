#pragma once
// One nearest-hit query through an Embree scene, as the ray-query benchmarks ask it of Embree
// beside the kd-trees: the ray from the origin along the direction from distance 0 on, in single
// precision.

#include <embree3/rtcore.h>

#include <limits>

#include "core/vectors.h"

namespace embreerays {

// True when the ray hits something; distance then holds the ray parameter of the hit.
inline bool nearest(RTCScene scene, const Vector3& origin, const Vector3& direction,
                    float& distance) {
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRayHit hit;
    hit.ray.org_x = static_cast<float>(origin[0]);
    hit.ray.org_y = static_cast<float>(origin[1]);
    hit.ray.org_z = static_cast<float>(origin[2]);
    hit.ray.dir_x = static_cast<float>(direction[0]);
    hit.ray.dir_y = static_cast<float>(direction[1]);
    hit.ray.dir_z = static_cast<float>(direction[2]);
    hit.ray.tnear = 0.0f;
    hit.ray.tfar = std::numeric_limits<float>::infinity();
    hit.ray.mask = ~0u;
    hit.ray.flags = 0;
    hit.ray.time = 0;
    hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    hit.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
    rtcIntersect1(scene, &context, &hit);
    distance = hit.ray.tfar;
    return hit.hit.geomID != RTC_INVALID_GEOMETRY_ID;
}

}  // namespace embreerays
