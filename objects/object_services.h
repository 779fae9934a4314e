#pragma once
// What objects use of the subsystems above them: the spring simulation that can be attached to an
// object (the dynamics' cloth and cage), the warp deformation of the dynamic geometry (the
// dynamics' warp evaluation), and the ray-tracing acceleration that a render keeps with an object
// (the renderer's kd-tree). Those subsystems implement these interfaces and install the warp
// deformer at start-up; objects only call through them.

#include <cstdint>

#include "core/matrix4.h"
#include "core/vectors.h"

class PackedObjDB;
class SceneMember;
class WarpInstance;
class WarpUnit;

// A simulation attached to an object. While one is attached the object's geometry is already in
// world space (its world matrix is the identity) and its dynamic geometry is deformed by it.
class AttachedSimulation {
  public:
    virtual ~AttachedSimulation() = default;

    // A counter that changes whenever the simulation moves the geometry (a step, a cage moved):
    // the dynamic geometry recomputes when it differs from the value its settings were made with.
    virtual uint32_t getChangeCounter() const = 0;
    // Runs the simulation from its cached state to the frame (frame 0 takes it back to its start).
    virtual void simulateToFrame(int frame, int mode, int flag, int extra) = 0;
    // Binds to a reseeded mesh (a cage takes the box of its vertices); nothing for a cloth.
    virtual void computeBounds(PackedObjDB& mesh) = 0;
    // Moves the mesh's vertices to the simulated positions.
    virtual void deformVertices(PackedObjDB& mesh) = 0;
};

// The ray-tracing acceleration built for an object's render geometry; the object owns it and
// drops it whenever its bounds are recomputed.
class ObjectRayTree {
  public:
    virtual ~ObjectRayTree() = default;
    virtual void clear() = 0;
};

// Deforms target by one warp, reading the positions of reference, with the warp layer's values,
// the matrix handed with the warps, the object's world and local matrices and its pivot.
using WarpDeformer = void (*)(const WarpUnit& layer, const WarpInstance& warp, PackedObjDB& target,
                              const PackedObjDB& reference, const Matrix4& warpMatrix,
                              const Matrix4& worldMatrix, const Matrix4& localMatrix,
                              const Vector3& pivot);

// Installs the deformer (null removes it); the previous one. Without one, warps listed on an
// object leave its geometry as it is.
WarpDeformer setWarpDeformer(WarpDeformer deformer);
WarpDeformer getWarpDeformer();

// What extrusion styles ask of the materials their stacks name: the cached textures and the
// sampling-ray tables a material keeps. The material class installs its answers at start-up;
// until then a material keeps no such caches and both calls leave it as it is.
class MaterialCacheServices {
  public:
    virtual ~MaterialCacheServices() = default;
    // Marks the material's cached textures stale with the value (1: rebuild at the next use).
    virtual void markTexturesStale(SceneMember& material, int value) = 0;
    // Rebuilds the material's sampling-ray tables.
    virtual void rebuildRayTables(SceneMember& material) = 0;
};

// Installs the services (null restores the plain answers); the previous services.
MaterialCacheServices* setMaterialCacheServices(MaterialCacheServices* services);
// The installed services, never null.
MaterialCacheServices& materialCacheServices();
