#pragma once
// ObjectRayData: how a scene object takes part in the ray queries and in the shading of what a
// ray hit. The object keeps its ray data itself (Object::prepareForRayTracing: its render geometry
// carried into the world, one box per face) and asks the renderer for the tree over them
// (ObjectServices::buildRayTree); the renderer answers with this adapter, which the object then
// owns as its ray tree. Through it the queries (render/scene_ray_query.h) see the object as a
// RayTracedObject and the ray-hit shading (materials/secondary_rays.h) sees it as a RayHitSurface.
//
// Lifetime: the object drops it whenever its geometry, placement or bounds change
// (Object::dropRayTracingCaches), so computing the object's bounds after the ray data were built
// throws them away; the sampling preparation asks for the bounds first.
//
// What the shading reads of the object besides its geometry (its fade, its fragment parent, its
// material stacks, its world matrix) is copied here by refreshForPass on the interface thread
// before each pass (the scene's tree does it for every object it takes in), so that the worker
// threads read only this record and the prepared geometry. Until then the record is that of a
// fully shown object without materials.

#include <memory>

#include "core/bounds3d.h"
#include "core/matrix4.h"
#include "materials/material_stack.h"
#include "materials/shading_interfaces.h"
#include "objects/base/object_services.h"
#include "render/kd_tree.h"
#include "render/ray_engine.h"
#include "render/ray_traced_object.h"

class Object;
class PackedObjDB;

class ObjectRayData final : public ObjectRayTree, public RayTracedObject, public RayHitSurface {
  public:
    // Over the face boxes the object has just prepared: the engine's face index (the face tree, or
    // the Embree geometry of the world triangles) is built here. Safe to make for many objects at
    // once: it reads only the object's own ray data.
    explicit ObjectRayData(Object& object, RayEngine engine = kConfiguredRayEngine);
    ~ObjectRayData() override;

    // The renderer's ray data of an object, or null when it has none (not prepared, dropped, or
    // made by another tree builder).
    static ObjectRayData* of(const Object* object);

    Object& object() const { return object_; }
    // Builds the engine's face index when the data have none yet, so that the two engines can be
    // set side by side on the same object (the agreement tests and the benchmarks); never while
    // rays are cast. An engine the program was built without builds nothing.
    void prepareEngine(RayEngine engine);
    // Whether the data hold the engine's face index.
    bool hasRayIndex(RayEngine engine) const;
    // Copies the object's fade, fragment parent, front material stacks and mapping matrices.
    void refreshForPass();
    // The front part index of a face of the ray geometry; 0 for a face outside it.
    int facePart(int face) const;
    // A query's hit on this object as the ray-hit shading reads it: distance, surface, part,
    // point, unit normal, texture coordinate and gradients.
    void describeHit(const TraceRay& hit, TracedRay& out);

    // ObjectRayTree
    void clear() override;

    // RayTracedObject
    void getRayWorldBounds(Bounds3D& out) const override { out = worldBounds_; }
    int getRayFaceCount() const override;
    const Bounds3D& getRayFaceBounds(int face) const override;
    // The union of the face's fan triangles (the triangles its ray test meets) clipped to clip.
    bool getRayFaceClippedBounds(int face, const KdBox& clip, KdBox& out) const override;
    bool intersectRayFace(int face, TraceRay& ray, double nearest) const override;
    bool describeRayTriangleHit(const RayTriangleHit& hit, TraceRay& ray) const override;
    const KdTree* getRayFaceTree() const override { return faces_.get(); }
    // The fan triangles of every face of the ray geometry.
    void getRayTriangles(RayTriangles& out) const override;
    const EmbreeFaceScene* getRayEmbreeScene() const override;
    bool isRayFragment() const override { return fragment_; }
    const RayTracedObject* getRayFragmentParent() const override { return fragmentParent_; }
    double getRayFadeValue() const override { return fade_; }

    // RayHitSurface
    const MaterialStack* elementMaterial(int part) const override;
    double opacity() const override { return fade_; }
    SceneMember* exclusionMember() override;
    Matrix4 positionMappingMatrix() const override { return worldToObject_; }
    Matrix4 normalMappingMatrix() const override { return normalToObject_; }

  private:
    Object& object_;
    const PackedObjDB* geometry_ = nullptr;
    Bounds3D worldBounds_;
    std::unique_ptr<KdTree> faces_;
#ifdef TOLBRENT_RAY_ENGINE_EMBREE
    std::unique_ptr<EmbreeFaceScene> embreeFaces_;
#endif

    bool fragment_ = false;
    const ObjectRayData* fragmentParent_ = nullptr;
    double fade_ = 1.0;
    const MaterialStackArray* frontStacks_ = nullptr;
    Matrix4 worldToObject_;
    Matrix4 normalToObject_;
};
