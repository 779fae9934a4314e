#pragma once
// Picking at a view point: the object under a point of a scene view, for the views' click tools,
// the object manager's selection and a material dropped on a view (which also wants the material
// part under the point). A view point becomes a ray through the view's camera, and the nearest
// object the ray meets is the answer; clusters are looked into, so the answer is the member
// object under the point, never the cluster.
//
// View points: x counts from the left column (0) to the right one (width - 1), y from the bottom
// row (0) to the top one (height - 1), as the camera's image coordinates run. A view one pixel
// wide (or high) has its one column (row) on the camera's centre line.
//
// Which objects count, and how they are tested, follow the drawing: the render parameters' object
// list when their list mode is on, objects shown by visibility, solo, tracks and fragments, and
// the parameters' identity placement and flat (2D) drawing hand the ray test the same placement
// and geometry the view shows.

#include <cstdint>

#include "core/name_ref.h"
#include "objects/cameras/camera.h"

class Object;
class Scene;
class ViewRenderParams;

// The nearest object hit by the ray (its near point at distance 0, its far point at 1) among the
// candidates: the given list; without one, the parameters' own object list when their list mode
// is set; otherwise every object of the scene in array order. outObject receives the hit object
// (a cluster's member, not the cluster) and outElement the index of the hit element of its
// preview geometry; null and -1 when nothing is hit. At equal distances the earlier candidate
// wins. True when an object was hit.
bool pickNearestObject(const ViewRenderParams& params, Scene& scene, const Camera::Ray& ray,
                       Object*& outObject, int& outElement, const NameRefArray* objects);

// pickNearestObject in the camera's scene along the ray through the view point (x, y) of a view
// of width by height pixels. With fit, the camera takes the aspect of the parameters' output
// size for the pick (and has its own back afterwards). False, null and -1 for a camera without a
// scene.
bool pickObjectAtPoint(const ViewRenderParams& params, Camera& camera, int32_t width,
                       int32_t height, double x, double y, Object*& outObject, int& outElement,
                       bool fit, const NameRefArray* objects);

// The object under the view point, or null.
Object* pickObjectAt(const ViewRenderParams& params, Camera& camera, int32_t width, int32_t height,
                     double x, double y, bool fit, const NameRefArray* objects);

// The material part (front side, preview geometry) of the object under the view point, the camera
// keeping its own aspect; outObject receives the object. -1 (and null) when nothing was hit.
int32_t pickPartOfObjectAt(const ViewRenderParams& params, Camera& camera, int32_t width,
                           int32_t height, double x, double y, Object*& outObject,
                           const NameRefArray* objects);
