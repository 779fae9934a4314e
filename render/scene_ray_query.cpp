#include "render/scene_ray_query.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

#include "render/ray_engine.h"
#include "render/ray_hit_ties.h"
#ifdef TOLBRENT_RAY_ENGINE_EMBREE
#include "render/embree_ray_query.h"
#endif

namespace {

std::atomic<int> maxRayDepth{2};

// The stacks a thread walks its trees with, kept from ray to ray so that they grow once. A query
// started from inside another on the same thread (a callback casting a ray) uses stacks of its
// own.
struct QueryStacks {
    KdStack scene;
    KdStack object;
    // The face hits a nearest-hit query gathers, and what the ray takes of each if it wins.
    struct FaceHit {
        RayTracedObject* object;
        std::array<double, 16> hitData;
    };
    std::vector<RayHitCandidate> candidates;
    std::vector<FaceHit> hits;
    int depth = 0;
};
thread_local QueryStacks threadStacks;

class StackLease {
  public:
    StackLease() {
        if (threadStacks.depth++ > 0) own_ = std::make_unique<QueryStacks>();
    }
    ~StackLease() { --threadStacks.depth; }
    QueryStacks& stacks() { return own_ ? *own_ : threadStacks; }

  private:
    std::unique_ptr<QueryStacks> own_;
};

// Grows a box by a hair relative to its coordinates' size, so that the slab test of a ray that
// grazes it (through a vertex or an edge of the mesh on the box's faces) does not fail by rounding.
void padForRounding(Bounds3D& box) {
    double size = std::max({std::fabs(box.minX), std::fabs(box.maxX), std::fabs(box.minY),
                            std::fabs(box.maxY), std::fabs(box.minZ), std::fabs(box.maxZ)});
    double pad = KdTree::kCrossingSlack * size;
    box.minX -= pad;
    box.minY -= pad;
    box.minZ -= pad;
    box.maxX += pad;
    box.maxY += pad;
    box.maxZ += pad;
}

// Calls the per-object callback for the objects of a leaf, as KdTree::traverseObjects does.
template <class Test>
bool visitEach(const int* indices, int count, double& nearest, bool stopAtFirstHit, Test&& test) {
    bool hit = false;
    for (int i = 0; i < count; ++i) {
        double distance = nearest;
        if (test(indices[i], distance)) {
            nearest = distance;
            hit = true;
            if (stopAtFirstHit) break;
        }
    }
    return hit;
}

// Walks the ray through the object's face tree up to nearest, the face tests filling local;
// onHit(object, best) is called for each face hit, with local holding it, and lowers best as it
// sees fit. Null when the object is not tested (none, no face tree, ignored, out of reach); the
// object otherwise.
template <class OnHit>
RayTracedObject* walkObjectFaces(RayTracedScene& scene, const TraceRay& ray, int index,
                                 double nearest, KdStack& stack, TraceRay& local, OnHit&& onHit) {
    RayTracedObject* object = scene.getRayObject(index);
    if (!object) return nullptr;
    const KdTree* faces = object->getRayFaceTree();
    if (!faces || isRayIgnored(ray, *object)) return nullptr;

    Bounds3D world;
    object->getRayWorldBounds(world);
    padForRounding(world);
    const Vector3& o = ray.origin;
    const Vector3& d = ray.direction;
    Vector3 reach = {o[0] + kObjectReachFactor * d[0], o[1] + kObjectReachFactor * d[1],
                     o[2] + kObjectReachFactor * d[2]};
    if (!segmentIntersectsBox(o, reach, world)) return nullptr;

    local.flags = {1, ray.flags[1], ray.flags[2], ray.flags[3]};
    local.origin = o;
    local.direction = d;
    const bool firstHitOnly = ray.flags[TraceRay::kFlagFirstHitOnly] != 0;
    // The faces are searched only up to the nearest hit so far: a face beyond it could not be
    // taken anyway.
    const bool limited = nearest < std::numeric_limits<double>::max();
    // The latest faces tested on this ray: a face that several leaves along the ray hold is
    // tested once, as a second test could not find it nearer than the first did.
    std::array<int, 4> tested;
    tested.fill(-1);
    unsigned testedNext = 0;
    auto testedBefore = [&](int face) {
        bool seen = false;
        for (int f : tested)
            seen |= f == face;
        return seen;
    };
    faces->traverse(stack, o, d, nearest, limited, firstHitOnly,
                    [&](const int* indices, int count, double& best) {
                        return visitEach(indices, count, best, firstHitOnly,
                                         [&](int face, double& distance) {
                                             if (testedBefore(face)) return false;
                                             tested[testedNext++ & 3u] = face;
                                             if (!object->intersectRayFace(face, local, distance))
                                                 return false;
                                             onHit(*object, distance);
                                             return true;
                                         });
                    });
    return object;
}

// The per-object step of the scene walk as the object callback has it: the object's nearest hit
// is taken when it is not farther than the nearest so far.
bool traceObject(RayTracedScene& scene, TraceRay& ray, int index, double& nearest,
                 KdStack& stack) {
    TraceRay local;
    bool hit = false;
    RayTracedObject* object = walkObjectFaces(scene, ray, index, nearest, stack, local,
                                              [&](RayTracedObject&, double& best) {
                                                  best = local.distance;
                                                  hit = true;
                                              });
    if (hit && local.distance <= nearest) {
        ray.distance = local.distance;
        ray.hitObject = object;
        ray.objectIndex = static_cast<uint32_t>(index);
        ray.hitElement = local.hitElement;
        ray.hitData = local.hitData;
        nearest = local.distance;
    }
    return hit;
}

// The per-object step of a nearest-hit query: every face hit is kept as a candidate, and the walk
// goes on up to twice the tie tolerance past the nearest, so that every face tied with it is met
// whatever the order of the cells (ray_hit_ties.h). The tolerance barely changes along the ray
// (by a share kRayTieRelative of the distance), so the least of the bounds is the nearest hit's.
bool gatherObjectHits(RayTracedScene& scene, const TraceRay& ray, int index, double& nearest,
                      QueryStacks& stacks) {
    TraceRay local;
    bool hit = false;
    walkObjectFaces(scene, ray, index, nearest, stacks.object, local,
                    [&](RayTracedObject& object, double& best) {
                        const double t = local.distance;
                        stacks.candidates.push_back({t, uint32_t(index), local.hitElement, 0});
                        stacks.hits.push_back({&object, local.hitData});
                        best = std::min(best,
                                        t + 2.0 * rayTieTolerance(ray.origin, ray.direction, t));
                        hit = true;
                    });
    return hit;
}

}  // namespace

bool isRayIgnored(const TraceRay& ray, const RayTracedObject& object) {
    if (ray.ignoreCount <= 0 || !ray.ignoreList || !(object.getRayFadeValue() < 1.0)) return false;
    const RayTracedObject* parent = object.isRayFragment() ? object.getRayFragmentParent() : nullptr;
    for (int i = 0; i < ray.ignoreCount; ++i) {
        const RayTracedObject* listed = ray.ignoreList[i];
        if (listed == &object || (parent && listed == parent)) return true;
    }
    return false;
}

void setMaxRayDepth(int depth) {
    maxRayDepth.store(depth, std::memory_order_relaxed);
}

int getMaxRayDepth() {
    return maxRayDepth.load(std::memory_order_relaxed);
}

std::unique_ptr<KdTree> buildSceneKdTree(RayTracedScene& scene, const int* objectIndices,
                                         int count) {
    if (!objectIndices || count <= 0) return nullptr;
    auto tree = std::make_unique<KdTree>();
    tree->setObjects(&scene, objectIndices, count);
    tree->setFixedCost(kRayTreeObjectCost);
    tree->setCostModel(KdTree::kCostSurfaceArea);
    tree->build(count, sceneObjectBounds, sceneObjectClippedBounds);
    return tree;
}

std::unique_ptr<KdTree> buildObjectKdTree(RayTracedObject& object) {
    int faces = object.getRayFaceCount();
    if (faces <= 0) return nullptr;
    auto tree = std::make_unique<KdTree>();
    tree->setObjects(&object, nullptr, 0);
    tree->setFixedCost(kRayTreeObjectCost);
    tree->setCostModel(KdTree::kCostSurfaceArea);
    tree->build(faces, faceBounds, faceClippedBounds);
    return tree;
}

bool castSceneRay(TraceRay& ray, RayTracedScene& scene, double maxDistance) {
    if (ray.depth > getMaxRayDepth()) return false;
#ifdef TOLBRENT_RAY_ENGINE_EMBREE
    if (const EmbreeSceneIndex* index = scene.getRayEmbreeIndex())
        return castEmbreeSceneRay(ray, scene, *index, maxDistance);
#endif
    const KdTree* tree = scene.getRayTree();
    if (!tree) return false;
    StackLease lease;
    QueryStacks& stacks = lease.stacks();
    const bool firstHitOnly = ray.flags[TraceRay::kFlagFirstHitOnly] != 0;
    if (firstHitOnly) {
        tree->traverse(stacks.scene, ray.origin, ray.direction, maxDistance, maxDistance > 0.0,
                       true, [&](const int* indices, int count, double& nearest) {
                           return visitEach(indices, count, nearest, true,
                                            [&](int index, double& distance) {
                                                return traceObject(scene, ray, index, distance,
                                                                   stacks.object);
                                            });
                       });
        return ray.hitObject != nullptr;
    }

    stacks.candidates.clear();
    stacks.hits.clear();
    tree->traverse(stacks.scene, ray.origin, ray.direction, maxDistance, maxDistance > 0.0,
                   false, [&](const int* indices, int count, double& nearest) {
                       return visitEach(indices, count, nearest, false,
                                        [&](int index, double& distance) {
                                            return gatherObjectHits(scene, ray, index, distance,
                                                                    stacks);
                                        });
                   });
    if (stacks.candidates.empty()) return false;
    const size_t winner = chooseTiedHit(ray.origin, ray.direction, stacks.candidates.data(),
                                        stacks.candidates.size());
    const RayHitCandidate& chosen = stacks.candidates[winner];
    ray.distance = chosen.distance;
    ray.hitObject = stacks.hits[winner].object;
    ray.objectIndex = chosen.object;
    ray.hitElement = chosen.face;
    ray.hitData = stacks.hits[winner].hitData;
    return true;
}

bool intersectObjectTree(void* scene, void* ray, int index, double& nearest) {
    StackLease lease;
    return traceObject(*static_cast<RayTracedScene*>(scene), *static_cast<TraceRay*>(ray), index,
                       nearest, lease.stacks().object);
}

bool intersectFaceCallback(void* object, void* ray, int face, double& nearest) {
    TraceRay& r = *static_cast<TraceRay*>(ray);
    if (!static_cast<const RayTracedObject*>(object)->intersectRayFace(face, r, nearest))
        return false;
    nearest = r.distance;
    return true;
}

void sceneObjectBounds(void* scene, int index, KdBox& box) {
    Bounds3D bounds;
    if (RayTracedObject* object = static_cast<RayTracedScene*>(scene)->getRayObject(index))
        object->getRayWorldBounds(bounds);
    box = kdBoxFromBounds(bounds);
}

bool sceneObjectClippedBounds(void* scene, int index, const KdBox& clip, KdBox& box) {
    KdBox own;
    sceneObjectBounds(scene, index, own);
    return boxIntersect(own, clip, box);
}

void faceBounds(void* object, int face, KdBox& box) {
    box = kdBoxFromBounds(static_cast<const RayTracedObject*>(object)->getRayFaceBounds(face));
}

bool faceClippedBounds(void* object, int face, const KdBox& clip, KdBox& box) {
    return static_cast<const RayTracedObject*>(object)->getRayFaceClippedBounds(face, clip, box);
}
