#pragma once
// Ray queries through a scene: the scene's tree over its objects' world boxes leads a ray to the
// objects it may meet, nearest first; each object's tree over its faces leads it to the faces,
// which the object tests itself (render/ray_traced_object.h). The nearest hit is kept in the
// ray's record (render/trace_ray.h), which a nearest-hit query chooses among the hits tied at the
// nearest distance by the tie rule (castSceneRay). A scene built with an Embree index instead
// answers through Embree (render/embree_ray_query.h), under the same hit rules.
//
// Queries only read the trees and the objects' ray data, so the renderers' parallel loops cast
// rays from many threads at once; each thread walks with its own stacks.

#include <memory>

#include "render/kd_box.h"
#include "render/kd_tree.h"
#include "render/ray_traced_object.h"
#include "render/trace_ray.h"

// The object cost both builders give their trees.
constexpr double kRayTreeObjectCost = 8.0;
// Objects farther along a ray than this many direction lengths are not tested.
constexpr double kObjectReachFactor = 1000000.0;

// The program-wide maximum ray depth (the preference "MaxBounces", 2 until set): a ray whose depth
// exceeds it finds nothing.
void setMaxRayDepth(int depth);
int getMaxRayDepth();

// A tree over the listed scene objects (indices into the scene's object list), with their world
// boxes; null for an empty list. The scene keeps it.
std::unique_ptr<KdTree> buildSceneKdTree(RayTracedScene& scene, const int* objectIndices,
                                         int count);
// A tree over the faces of the object's ray data, with their world boxes; null when it has no
// face. The object keeps it.
std::unique_ptr<KdTree> buildObjectKdTree(RayTracedObject& object);

// Traces the ray through the scene, through its Embree index when it has one (render/ray_engine.h)
// and its kd-tree otherwise: true when it hit something within maxDistance (no limit
// when maxDistance is not above 0). The ray's hit object must start null; on a hit the ray holds
// the distance, object, object index, face and hit data of the nearest hit (of any hit with
// TraceRay::kFlagFirstHitOnly). False without looking when the ray is deeper than the maximum ray
// depth or the scene has no tree. A ray without a direction, or with a value that is not finite,
// finds nothing.
//
// Where faces coincide (an object standing on another, planes laid over each other) the nearest
// hit is a tie, and both engines settle it by one rule (render/ray_hit_ties.h), whatever order
// their walks meet the faces in: of the hits within a hair (kRayTieRelative of the distance
// scale) of the nearest distance, the one of the lowest object index wins, then of the lowest face.
// Nearest and distance-only queries follow it; an any-hit query may end on any of them.
bool castSceneRay(TraceRay& ray, RayTracedScene& scene, double maxDistance);

// Whether the query passes the object: it, or the object it is a fragment of, is on the ray's
// ignore list and it fades (fade value below 1).
bool isRayIgnored(const TraceRay& ray, const RayTracedObject& object);

// The scene tree's per-object callback (context: the scene, argument: the ray): traces the ray
// through object index's face tree and, when the object's nearest hit is not farther than
// nearest, puts it in the ray and lowers nearest. Objects on the ray's ignore list, and objects
// whose world box the ray does not reach within kObjectReachFactor, are not tested. True when
// the object was hit.
bool intersectObjectTree(void* scene, void* ray, int index, double& nearest);
// The face tree's per-object callback (context: the object, argument: the ray): the object's
// ray-face test; on a hit nearest becomes the ray's distance.
bool intersectFaceCallback(void* object, void* ray, int face, double& nearest);

// The box callbacks of the two trees: an object's world box, or a face's, as a KdBox, and that box
// intersected with a clip box (false when empty on some axis); for a face, the box of the part of
// the face within the clip box when the object can tell it (RayTracedObject).
void sceneObjectBounds(void* scene, int index, KdBox& box);
bool sceneObjectClippedBounds(void* scene, int index, const KdBox& clip, KdBox& box);
void faceBounds(void* object, int face, KdBox& box);
bool faceClippedBounds(void* object, int face, const KdBox& clip, KdBox& box);
