#pragma once
// TraceRay: the record of one ray query through the scene (render/scene_ray_query.h). The caller
// fills depth, flags, origin, direction and the ignore list and starts with no hit object; the
// query fills the hit.

#include <array>
#include <cstdint>

#include "core/vectors.h"

class RayTracedObject;

struct TraceRay {
    // The flag bytes.
    // Set in the record that is traced through one object's face tree.
    static constexpr int kFlagInObject = 0;
    // A shadow ray (copied into the object's record; the object's face test may read it).
    static constexpr int kFlagShadow = 1;
    // Any hit answers the query: the walk ends at the first hit found within the limit, which
    // need not be the nearest. Shadow rays without transparent shadows set it.
    static constexpr int kFlagFirstHitOnly = 2;
    // The nearest hit's distance, object and face answer the query: the hit data (the face
    // test's description of the hit) may be left out. Ambient occlusion sets it.
    static constexpr int kFlagDistanceOnly = 3;

    // Places in hitData, as the objects' face tests fill it: the world hit point, the normal,
    // the texture coordinate (u, v, 0), the unit gradients of u and v, and the interpolated
    // per-vertex value (-1 when the mesh has none).
    static constexpr int kHitPoint = 0;
    static constexpr int kHitNormal = 3;
    static constexpr int kHitTexCoord = 6;
    static constexpr int kHitGradientU = 9;
    static constexpr int kHitGradientV = 12;
    static constexpr int kHitValue = 15;

    // Bounce depth; a ray deeper than the maximum ray depth finds nothing.
    int32_t depth = 0;
    std::array<uint8_t, 4> flags = {0, 0, 0, 0};
    // World space; the direction's length sets the scale of the distances.
    Vector3 origin = {0, 0, 0};
    Vector3 direction = {0, 0, 0};
    // Ray parameter of the nearest hit.
    double distance = 0;
    // The object hit, null while nothing was hit.
    RayTracedObject* hitObject = nullptr;
    // The hit object's index in the scene's object list.
    uint32_t objectIndex = 0;
    // The face hit, as the object's face test reports it.
    uint32_t hitElement = 0;
    std::array<double, 16> hitData = {};
    // Objects not to be hit while their fade value is below 1 (a fragment also when its parent
    // is listed); not owned.
    const RayTracedObject* const* ignoreList = nullptr;
    int ignoreCount = 0;
};
