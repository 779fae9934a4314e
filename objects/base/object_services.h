#pragma once
// What objects use of the subsystems above them: the spring simulation that can be attached to an
// object (the dynamics' cloth and cage), the warp deformation of the dynamic geometry (the
// dynamics' warp evaluation), and the ray-tracing acceleration that a render keeps with an object
// (the renderer's kd-tree). Those subsystems implement these interfaces and the start-up installs
// them (core/services.h); objects only call through them.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/matrix4.h"
#include "core/services.h"
#include "core/vectors.h"
#include "objects/flags/flag_simulation.h"

class FlagUnit;
class Object;
class PackedObjDB;
class Scene;
class SceneMember;
class WarpInstance;
class WarpUnit;

// What the editing views show of an attached spring simulation: its particles' world positions,
// which of them are pinned (as the simulation counts them), and its springs' particle pairs.
struct SimulationDisplay {
    std::vector<Vector3> particles;
    std::vector<uint8_t> pinned;
    std::vector<std::array<int32_t, 2>> springs;
};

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
    // The particles and springs to show; false (nothing written) for a simulation without any.
    virtual bool describeForDisplay(SimulationDisplay& /*out*/) const { return false; }
};

// The ray-tracing acceleration built for an object's render geometry; the object owns it and
// drops it whenever its bounds are recomputed.
class ObjectRayTree {
  public:
    virtual ~ObjectRayTree() = default;
    virtual void clear() = 0;
};

// Picking index: what picking asks instead of testing every face of a mesh
// (Object::hitTestRayDetailed); the renderer builds it over its kd-tree, once per mesh state.
class FacePickIndex {
  public:
    virtual ~FacePickIndex() = default;
    // Appends every face whose box (in the mesh's own frame) the segment from start to end may
    // meet, in no order and possibly more than once: never fewer faces than a box test of every
    // face would keep. False, nothing appended, when it cannot answer for this segment (a
    // coordinate that is not finite, no length, far outside the mesh): the caller tests every
    // face.
    virtual bool collectFaces(const Vector3& start, const Vector3& end,
                              std::vector<int>& out) const = 0;
};

// The warp deformation of the dynamic geometry, which the dynamics' warp evaluation implements,
// reached through Service<WarpDeformer>.
class WarpDeformer {
  public:
    virtual ~WarpDeformer() = default;
    // Deforms target by one warp, reading the positions of reference, with the warp layer's
    // values, the matrix handed with the warps, the object's world and local matrices and its
    // pivot. The warps of one list share elementMatrices (one per vertex, empty before the first
    // warp), through which local warps accumulate. True when it deformed; false, target as it
    // was, without the dynamics: warps listed on an object then leave its geometry as it is.
    virtual bool deform(const WarpUnit& /*layer*/, const WarpInstance& /*warp*/,
                        PackedObjDB& /*target*/, const PackedObjDB& /*reference*/,
                        Matrix4Array& /*elementMatrices*/, const Matrix4& /*warpMatrix*/,
                        const Matrix4& /*worldMatrix*/, const Matrix4& /*localMatrix*/,
                        const Vector3& /*pivot*/) {
        return false;
    }
};

// The render-wide shadow settings every light reads when it shades a point: kept by the project's
// scene settings ("RenderShadows", "NumShadowRays", "RayTraceShadows", "ShadowsHaveTransparency")
// and set by the lighting panel.
struct LightShadowSettings {
    bool renderShadows = true;
    // The soft-shadow sample count: 1, 4, 16, 36, 64, 144 or 256 (any other count takes 36).
    int numShadowRays = 36;
    // Shadow rays through the scene's ray tree instead of the lights' shadow buffers.
    bool rayTraceShadows = false;
    // Shadow rays let light through the surfaces they hit, by the surfaces' opacity.
    bool shadowsHaveTransparency = false;
};

// What objects and lights ask of the layers above them while a frame renders (the services
// pattern of core/services.h). The bodies are the answers while nothing is installed.
class ObjectServices {
  public:
    virtual ~ObjectServices() = default;

    // The render-wide shadow settings: the initial ones.
    virtual LightShadowSettings lightShadowSettings() { return {}; }

    // One shadow ray through the scene's ray tree, from the origin along the unit direction, up
    // to maxDistance (no limit when it is not above 0); with firstHitOnly any hit within the
    // limit answers. True on a hit, with the distance along the direction and, when hitOpacity is
    // given, the opacity (the alpha of the shaded surface) of the surface hit. Called from many
    // threads at once. None: without a ray tree nothing is ever hit.
    virtual bool traceShadowRay(Scene* /*scene*/, const Vector3& /*origin*/,
                                const Vector3& /*direction*/, double /*maxDistance*/,
                                bool /*firstHitOnly*/, double& /*hitDistance*/,
                                double* /*hitOpacity*/) {
        return false;
    }

    // What extrusion styles ask of the materials their stacks name, whose class answers here once
    // it keeps such caches. Marks the material's cached textures stale with the value (1: rebuild
    // at the next use): nothing.
    virtual void markTexturesStale(SceneMember& /*material*/, int /*value*/) {}
    // Rebuilds the material's sampling-ray tables: nothing.
    virtual void rebuildRayTables(SceneMember& /*material*/) {}

    // The ray tree over an object's prepared ray data (its face boxes and world-space render
    // geometry, Object::prepareForRayTracing), which the renderer builds: none.
    virtual std::unique_ptr<ObjectRayTree> buildRayTree(Object& /*object*/) { return nullptr; }

    // Picking index: the index over the faces of a mesh as it is now (the index keeps no
    // reference to it): none, and picking tests every face.
    virtual std::unique_ptr<FacePickIndex> buildPickIndex(const PackedObjDB& /*mesh*/) {
        return nullptr;
    }

    // ---------------------------------------------------------------- flag clusters
    // The cloth of a flag unit, built by the dynamics (the unit must outlive it): none.
    virtual std::unique_ptr<FlagSimulation> makeFlagSimulation(FlagUnit& /*unit*/) {
        return nullptr;
    }
    // The flag-unit manager's current unit and cloth (what its panel edits): nothing.
    virtual void setCurrentFlag(FlagUnit* /*unit*/, FlagSimulation* /*simulation*/) {}
    // The animation manager, as a flag cluster records its motion: the timeline row that animates
    // the node (-1: none); the scene's current frame and frame range (end excluded); the scene
    // evaluated at a frame for the simulation through the row; the scene taken to a frame; the
    // simulation switch. None: no row, frame 0, an empty range, the switch on.
    virtual int findTrackRowForNode(SceneMember* /*node*/) { return -1; }
    virtual int sceneCurrentFrame(Scene* /*scene*/) { return 0; }
    virtual int sceneFrameStart(Scene* /*scene*/) { return 0; }
    virtual int sceneFrameEnd(Scene* /*scene*/) { return 0; }
    virtual void evaluateForSimulation(Scene* /*scene*/, int /*frame*/, int /*row*/) {}
    virtual void goToFrame(Scene* /*scene*/, int /*frame*/) {}
    virtual bool isSimulationOn() { return true; }
    // The forces manager: the wind speed at a frame, the wind heading and elevation in degrees,
    // and the gravity. None: still air, gravity 9.8.
    virtual double windSpeedAt(int /*frame*/) { return 0.0; }
    virtual double windDirectionAngle() { return 0.0; }
    virtual double windDirectionElevation() { return 0.0; }
    virtual double gravity() { return 9.8; }
};

inline ObjectServices& objectServices() {
    return Service<ObjectServices>::get();
}
