#pragma once
// Ray queries through Intel Embree: the engine of castSceneRay (render/scene_ray_query.h) when the
// program is built with it (render/ray_engine.h).
//
// Every object with ray data keeps its triangles as one Embree geometry (EmbreeFaceScene), built
// with its ray data and dropped with them. A pass's scene (EmbreeSceneIndex) attaches the
// objects' geometries themselves, so that Embree builds one tree over all the pass's triangles and
// a ray walks it without an instance level; only an object with many triangles goes in as an
// instance of a scene of its own, built once for as long as its geometry lasts, so that a pass
// does not build its triangles again. Embree finds the nearest triangle and its barycentric
// coordinates; the distance is then taken again in double precision on that triangle's plane and
// the object describes the hit at those coordinates (RayTracedObject::describeRayTriangleHit), so
// that the hit data are those the kd-tree query's face test gives without running it again. The
// hit rules are the kd-tree query's: both sides of a face are hit, nothing nearer than
// kRayFaceMinDistance, nothing at or beyond the ray's limit, ignored objects are passed while
// they fade, and a tie at the nearest distance goes by the tie rule (render/ray_hit_ties.h). Embree
// cannot be made to choose among tied hits while it walks (its filter can only pass a hit or take
// it as the new nearest), so where a hit may tie with another object's (embreeHitMayTie: the
// pass's index maps, when it is built, where each object's surface comes near another's) the query
// walks again over a short window of the ray around it, gathering and passing every hit there,
// and the rule chooses among them.
//
// One Embree device serves the whole process, made when the first scene is built. Built scenes
// are only read by the queries: any number of threads may cast rays at once.

#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/vectors.h"
#include "render/ray_contact_map.h"
#include "render/ray_traced_object.h"
#include "render/trace_ray.h"

struct RTCGeometryTy;
struct RTCSceneTy;

// The triangles of one object's ray data in the world.
struct RayTriangles {
    std::vector<float> vertices;    // x, y, z of each vertex
    std::vector<uint32_t> corners;  // three vertex indices per triangle
    std::vector<int> faces;         // the face of the object each triangle belongs to
};

// Objects with more triangles than this go in a pass's scene as an instance of their own scene,
// which they keep while their geometry lasts; the others have their triangles built into every
// pass's tree. Building a triangle into the pass's tree costs 0.22 us on one core (the 180,000-
// triangle torus: 39 ms); the instance level costs each ray that meets the object 12 to 17 ns
// (coherent rays) and 12 to 70 ns (random rays, which vary most from run to run) on one core. A
// large object's own scene thus pays once a pass casts some 0.3 to 1.8 million rays that meet it
// for every 100,000 of its triangles: a 1920 x 1080 frame of the title casts 5.3 million rays
// besides the occlusion rays, a preview far fewer, so only objects whose triangles would cost a
// pass more than some 20 ms of building go in as instances.
inline constexpr int kEmbreeInstancedTriangles = 100000;

// One object's world triangles as an Embree geometry, committed once and then only read: any
// number of pass scenes may hold it at once.
class EmbreeFaceScene {
  public:
    // Triangles with a corner outside the vertex list are left out.
    explicit EmbreeFaceScene(const RayTriangles& triangles);
    ~EmbreeFaceScene();
    EmbreeFaceScene(const EmbreeFaceScene&) = delete;
    EmbreeFaceScene& operator=(const EmbreeFaceScene&) = delete;

    // Null when Embree could not make it.
    RTCGeometryTy* geometry() const { return geometry_; }
    // A scene of the geometry alone (its geometry ID 0), built the first time it is asked for
    // and kept with the geometry: what a pass places as an instance, or traces itself when the
    // object is all it holds. Null when Embree could not build it.
    RTCSceneTy* ownScene() const;
    int triangleCount() const { return static_cast<int>(faces_.size()); }
    // The face a triangle of the scene belongs to.
    int faceOf(uint32_t triangle) const { return faces_[triangle]; }
    // A triangle's three corners: indices into the object's vertex list (RayTriangles::vertices).
    const uint32_t* cornersOf(uint32_t triangle) const { return corners_ + 3 * triangle; }
    // The position of a vertex of that list, as Embree holds it (x, y, z).
    const float* vertex(uint32_t index) const { return vertices_ + 3 * index; }

  private:
    RTCGeometryTy* geometry_ = nullptr;
    std::vector<int> faces_;
    // Embree's own buffers, kept with the geometry: the hit is described from them, which the
    // query has just read, rather than from the object's copy.
    const float* vertices_ = nullptr;
    const uint32_t* corners_ = nullptr;
    mutable std::once_flag ownSceneMade_;
    mutable RTCSceneTy* ownScene_ = nullptr;
};

// An Embree scene over the objects of a pass: each object's geometry attached as it is, or an
// instance of its own scene when it has many triangles (kEmbreeInstancedTriangles). Each object
// takes the geometry ID (flat) or instance ID (instanced) of its position in the index's list.
class EmbreeSceneIndex {
  public:
    // An Embree hit's instance when the triangle was met outside any instance.
    static constexpr uint32_t kNoInstance = 0xFFFFFFFFu;

    // Over the listed objects (indices into the scene's object list) that have an Embree scene;
    // those with more triangles than instancedAbove go in as instances.
    EmbreeSceneIndex(RayTracedScene& scene, const int* objectIndices, int count,
                     int instancedAbove = kEmbreeInstancedTriangles);
    ~EmbreeSceneIndex();
    EmbreeSceneIndex(const EmbreeSceneIndex&) = delete;
    EmbreeSceneIndex& operator=(const EmbreeSceneIndex&) = delete;

    RTCSceneTy* handle() const { return scene_; }
    int objectCount() const { return static_cast<int>(objects_.size()); }
    // How many of the objects are held as instances.
    int instancedCount() const { return instanced_; }
    // The scene's object index at a position of the index's list.
    int objectOf(uint32_t position) const { return objects_[position]; }
    // The scene's object index of an Embree hit, from the hit's geometry and its instance
    // (RTCHit::geomID and instID[0]): every query reads hits through this.
    int objectOfHit(uint32_t geometry, uint32_t instance) const {
        return objectOf(positionOfHit(geometry, instance));
    }
    // The position in the index's list of an Embree hit's object.
    static uint32_t positionOfHit(uint32_t geometry, uint32_t instance) {
        return instance != kNoInstance ? instance : geometry;
    }

    // Where each object's surface comes near another object's (positions as in the list).
    const RayContactMap& contacts() const { return contacts_; }

  private:
    struct Member;
    void attachAll(const std::vector<Member>& members, int instancedAbove);
    void mapContacts(RayTracedScene& scene);

    RTCSceneTy* scene_ = nullptr;
    std::vector<int> objects_;
    int instanced_ = 0;
    RayContactMap contacts_;
};

// The object's Embree scene over its ray data's triangles (RayTracedObject::getRayTriangles); null
// when it has none.
std::unique_ptr<EmbreeFaceScene> buildObjectEmbreeScene(const RayTracedObject& object);
// The scene's Embree index over the listed objects; null when none of them has an Embree scene.
std::unique_ptr<EmbreeSceneIndex> buildSceneEmbreeIndex(
    RayTracedScene& scene, const int* objectIndices, int count,
    int instancedAbove = kEmbreeInstancedTriangles);

// Whether Embree can trace a ray at all: finite, with a direction. In arithmetic, without a
// branch (nearly every ray is, and this runs for each): a product with 0 is 0 for a finite value
// and not a number otherwise; a sum of magnitudes is 0 only when each is.
inline bool isTraceableRay(const Vector3& origin, const Vector3& direction) {
    const double zeroWhenFinite = origin[0] * 0.0 + origin[1] * 0.0 + origin[2] * 0.0 +
                                  direction[0] * 0.0 + direction[1] * 0.0 + direction[2] * 0.0;
    const double length =
        std::fabs(direction[0]) + std::fabs(direction[1]) + std::fabs(direction[2]);
    return (zeroWhenFinite == 0.0) & (length > 0.0);
}

// How far a ray with that limit reaches: the limit, or as far as objects are tested when it has
// none (not above 0).
double embreeRayReach(double maxDistance);
// The far end of the ray's span as Embree is given it: the last float before the reach, as
// nothing at or beyond the limit is hit.
float embreeRayFarEnd(double maxDistance);

// Embree's nearest hit may lie at a tie with another object's (render/ray_hit_ties.h), which the
// query then looks for in a window of the ray around it. Embree's distance comes from single
// precision, off from the double one on the hit's plane by some float steps of the coordinates
// over the cosine of the ray's slant to the face (a few 1e-7 of the distance scale, for a ray
// square to it): a surface that float rounding put just behind the nearest, though nearer or tied
// in double precision, must still fall in the window. kEmbreeTieWindow of the scale over the
// cosine is some forty times that error and still so narrow that the window rarely holds more
// than the tied faces.
inline constexpr double kEmbreeTieWindow = 1e-5;

// The half-width of that window around Embree's hit at distance t (in ray parameters) on a
// triangle with the geometric normal ng.
double embreeTieWindow(const Vector3& origin, const Vector3& direction, double t,
                       const float ng[3]);
// Whether Embree's nearest hit at distance t, on a triangle with the geometric normal ng of the
// object at a position of the index's list, may tie with another object's: the index's contact
// map says another object's triangle may reach into the box that holds the window's stretch of
// the ray (the window widened by a factor). Elsewhere no other object's hit can tie with it, and
// the window is not looked at.
bool embreeHitMayTie(const EmbreeSceneIndex& index, uint32_t position, const Vector3& origin,
                     const Vector3& direction, double t, const float ng[3], double widen = 1.0);

// castSceneRay answered through the scene's Embree index (same contract; the ray depth is checked
// by the caller).
bool castEmbreeSceneRay(TraceRay& ray, RayTracedScene& scene, const EmbreeSceneIndex& index,
                        double maxDistance);
