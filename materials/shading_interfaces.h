#pragma once
// What the material shading needs of the renderers, lights and scene objects, as narrow
// interfaces the layers above implement: the record of a traced
// ray and of its hit, and the surface that was hit. The lights of a scene, the ray caster and the
// cancel poll are reached through MaterialServices; a light as the shading sees it is
// ShadingLight (materials/shading_light.h).

#include <cstdint>

#include "core/matrix4.h"
#include "core/ptr_array.h"
#include "core/vectors.h"
#include "materials/shading_light.h"

class MaterialStack;
class Scene;
class SceneMember;

// The surface a traced ray hit: the object as the ray-hit shading asks it.
class RayHitSurface {
  public:
    virtual ~RayHitSurface() = default;
    // The material stack of the part (material group), or null.
    virtual const MaterialStack* elementMaterial(int part) const = 0;
    virtual double opacity() const = 0;
    // What a ray passing through the surface excludes: the object, or a fragment's parent.
    virtual SceneMember* exclusionMember() = 0;
    // World position and world normal to object space, for projected mappings.
    virtual Matrix4 positionMappingMatrix() const = 0;
    virtual Matrix4 normalMappingMatrix() const = 0;
};

// A traced ray and, once cast, its hit.
struct TracedRay {
    int32_t depth = 0;
    bool traced = false;
    bool noShadow = false;
    bool otherFlag = false;
    Vector3 origin{};
    Vector3 direction{};
    // The most the ray's colour can add to the pixel (see SurfacePoint::rayWeight).
    double weight = 1.0;
    // Objects the ray passes through (extended by the ray-hit shading).
    PtrArray<SceneMember*> exclusions;

    // Filled by the caster.
    double distance = 0.0;
    RayHitSurface* surface = nullptr;
    int32_t part = 0;
    Vector3 hitPoint{};
    Vector3 hitNormal{};
    // u, v, w, then the tangents Pu and Pv.
    double texCoords[9] = {};
};
