#pragma once
// Ray queries through Intel Embree: the engine of castSceneRay (render/scene_ray_query.h) when the
// program is built with it (render/ray_engine.h).
//
// Every object with ray data keeps an Embree scene over its world triangles (EmbreeFaceScene),
// built with its ray data and dropped with them, so that only what moved or changed is built
// again; a pass's scene puts those scenes in one Embree scene as instances (EmbreeSceneIndex),
// which is cheap to build every pass. Embree finds the nearest triangle and its barycentric
// coordinates; the distance is then taken again in double precision on that triangle's plane and
// the object describes the hit at those coordinates (RayTracedObject::describeRayTriangleHit), so
// that the hit data are those the kd-tree query's face test gives without running it again. The hit rules are the kd-tree query's: both sides of a face are hit, nothing nearer
// than kRayFaceMinDistance, nothing at or beyond the ray's limit, ignored objects are passed while
// they fade.
//
// One Embree device serves the whole process, made when the first scene is built. Built scenes
// are only read by the queries: any number of threads may cast rays at once.

#include <cstdint>
#include <memory>
#include <vector>

#include "render/ray_traced_object.h"
#include "render/trace_ray.h"

struct RTCSceneTy;

// The triangles of one object's ray data in the world.
struct RayTriangles {
    std::vector<float> vertices;    // x, y, z of each vertex
    std::vector<uint32_t> corners;  // three vertex indices per triangle
    std::vector<int> faces;         // the face of the object each triangle belongs to
};

// An Embree scene over one object's world triangles.
class EmbreeFaceScene {
  public:
    // Triangles with a corner outside the vertex list are left out.
    explicit EmbreeFaceScene(const RayTriangles& triangles);
    ~EmbreeFaceScene();
    EmbreeFaceScene(const EmbreeFaceScene&) = delete;
    EmbreeFaceScene& operator=(const EmbreeFaceScene&) = delete;

    RTCSceneTy* handle() const { return scene_; }
    int triangleCount() const { return static_cast<int>(faces_.size()); }
    // The face a triangle of the scene belongs to.
    int faceOf(uint32_t triangle) const { return faces_[triangle]; }
    // A triangle's three corners: indices into the object's vertex list (RayTriangles::vertices).
    const uint32_t* cornersOf(uint32_t triangle) const { return corners_ + 3 * triangle; }
    // The position of a vertex of that list, as Embree holds it (x, y, z).
    const float* vertex(uint32_t index) const { return vertices_ + 3 * index; }

  private:
    RTCSceneTy* scene_ = nullptr;
    std::vector<int> faces_;
    // Embree's own buffers, kept while the scene holds its triangle geometry: the hit is
    // described from them, which the query has just read, rather than from the object's copy.
    const float* vertices_ = nullptr;
    const uint32_t* corners_ = nullptr;
};

// An Embree scene over the objects of a scene, each one an instance of its EmbreeFaceScene.
class EmbreeSceneIndex {
  public:
    // Over the listed objects (indices into the scene's object list) that have an Embree scene.
    EmbreeSceneIndex(RayTracedScene& scene, const int* objectIndices, int count);
    ~EmbreeSceneIndex();
    EmbreeSceneIndex(const EmbreeSceneIndex&) = delete;
    EmbreeSceneIndex& operator=(const EmbreeSceneIndex&) = delete;

    RTCSceneTy* handle() const { return scene_; }
    int objectCount() const { return static_cast<int>(objectOfInstance_.size()); }
    // The scene's object index of an instance.
    int objectOf(uint32_t instance) const { return objectOfInstance_[instance]; }
    // The scene's object index of an Embree hit, from the hit's geometry and its instance
    // (RTCHit::geomID and instID[0]): every query reads hits through this.
    int objectOfHit(uint32_t /*geometry*/, uint32_t instance) const { return objectOf(instance); }

  private:
    RTCSceneTy* scene_ = nullptr;
    std::vector<int> objectOfInstance_;
};

// The object's Embree scene over its ray data's triangles (RayTracedObject::getRayTriangles); null
// when it has none.
std::unique_ptr<EmbreeFaceScene> buildObjectEmbreeScene(const RayTracedObject& object);
// The scene's Embree index over the listed objects; null when none of them has an Embree scene.
std::unique_ptr<EmbreeSceneIndex> buildSceneEmbreeIndex(RayTracedScene& scene,
                                                        const int* objectIndices, int count);

// castSceneRay answered through the scene's Embree index (same contract; the ray depth is checked
// by the caller).
bool castEmbreeSceneRay(TraceRay& ray, RayTracedScene& scene, const EmbreeSceneIndex& index,
                        double maxDistance);
