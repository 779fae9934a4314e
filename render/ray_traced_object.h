#pragma once
// What the ray queries (render/scene_ray_query.h) need of the scene and of its objects. The scene
// objects and the scene implement these; the queries use nothing else of them.
//
// An object takes part in ray queries through its ray data: its render geometry in world space
// with one world box per face, and its face tree built over those boxes with buildObjectKdTree.
// The object builds them before a ray-traced pass (on one thread, or in a loop over objects) and
// throws them away when its geometry or its world placement changes; while rays are traced they
// are only read, from many threads at once, so every operation here must be safe to call
// concurrently.

#include <array>
#include <cstdint>

#include "core/bounds3d.h"
#include "core/vectors.h"
#include "render/kd_box.h"

class EmbreeFaceScene;
class EmbreeSceneIndex;
class KdTree;
struct RayTriangles;
struct TraceRay;

// A hit on one of an object's ray triangles (RayTracedObject::getRayTriangles), as an engine that
// intersects the triangles itself finds it.
struct RayTriangleHit {
    // The face the triangle belongs to.
    int face = 0;
    // The triangle's three corners: indices into the triangles' vertex list.
    const uint32_t* corners = nullptr;
    // The barycentric weights of those corners at the hit.
    std::array<double, 3> weights{};
    // (corner 1 - corner 0) x (corner 2 - corner 0), not of unit length.
    Vector3 planeNormal{0, 0, 0};
};

class RayTracedObject {
  public:
    // The object's world box at render quality.
    virtual void getRayWorldBounds(Bounds3D& out) const = 0;
    // The number of faces of the ray data (0 without ray data).
    virtual int getRayFaceCount() const = 0;
    // The world box of face i of the ray data.
    virtual const Bounds3D& getRayFaceBounds(int face) const = 0;
    // The world box of the part of face i that lies in clip; false when no part of it lies there.
    // By default the face's box within clip; an object that knows its faces' shapes clips the
    // faces themselves, so that its face tree holds a slanted face only in the cells it crosses.
    virtual bool getRayFaceClippedBounds(int face, const KdBox& clip, KdBox& out) const {
        return boxIntersect(kdBoxFromBounds(getRayFaceBounds(face)), clip, out);
    }
    // The ray-face test: true when face i is hit at a ray parameter below nearest (never at one
    // below 0); it then sets the ray's distance to that parameter, its hit element to the face and
    // fills its hit data (TraceRay::kHit*), which a ray with TraceRay::kFlagFirstHitOnly set may
    // leave out. False otherwise, with the ray unchanged.
    virtual bool intersectRayFace(int face, TraceRay& ray, double nearest) const = 0;
    // Describes a hit an engine found by itself on one of the ray data's triangles: fills the
    // ray's hit data after the point (TraceRay::kHitNormal on) as the face test would at that
    // point; the engine sets the distance, the point and the face. False when the object cannot,
    // and the engine then runs the face test instead.
    virtual bool describeRayTriangleHit(const RayTriangleHit& hit, TraceRay& ray) const {
        (void)hit, (void)ray;
        return false;
    }
    // The face tree the object keeps (built with buildObjectKdTree), null when it has none: such
    // an object is never hit.
    virtual const KdTree* getRayFaceTree() const = 0;
    // The ray data's world triangles (render/embree_ray_query.h), each naming the face whose face
    // test meets it: what an engine that intersects triangles itself reads.
    virtual void getRayTriangles(RayTriangles& out) const = 0;
    // The Embree geometry the object keeps over those triangles (built with
    // buildObjectEmbreeScene), which every pass's Embree scene takes in; null when it has none:
    // the Embree query never hits such an object.
    virtual const EmbreeFaceScene* getRayEmbreeScene() const { return nullptr; }
    // A fragment of a chopped object, and the object it was chopped from (null when none).
    virtual bool isRayFragment() const = 0;
    virtual const RayTracedObject* getRayFragmentParent() const = 0;
    // The object's current fade (visibility amount), 1 when fully shown.
    virtual double getRayFadeValue() const = 0;

  protected:
    ~RayTracedObject() = default;
};

class RayTracedScene {
  public:
    // The scene's object at an index of its object list, null when there is none.
    virtual RayTracedObject* getRayObject(int index) = 0;
    // The tree the scene keeps over its objects (built with buildSceneKdTree), null when none.
    virtual const KdTree* getRayTree() const = 0;
    // The Embree index the scene keeps over its objects (built with buildSceneEmbreeIndex), null
    // when none: the queries then walk the kd-tree.
    virtual const EmbreeSceneIndex* getRayEmbreeIndex() const { return nullptr; }

  protected:
    ~RayTracedScene() = default;
};
