#pragma once
// The world-space aids the OpenGL views draw around the objects: the orthographic grid, the
// ground grid, wire icons of the lights and of the default camera, axis crosses, the wind
// direction arrow, and the line list and sketch polyline the views hand over in the render
// parameters. All are drawn with the frame's model-view (the camera's view) unless said
// otherwise, in the colours of the parameters' display colours.

#include "core/arrays.h"
#include "core/bounds3d.h"
#include "core/matrix4.h"

#include <functional>

class Camera;
class Scene;
class ViewRenderParams;

// Lines the ambient-occlusion sampler leaves for a developer to look at: the sampled point first
// in both point lists, then one end point per ray in the first (or anything in the second); and
// boxes. The ground grid draws them.
struct GLDebugLists {
    Vector3Array occlusionRays;
    Vector3Array points;
    PtrArray<Bounds3D> boxes;
};
GLDebugLists& glDebugLists();

// Calls line(value) from `first` while below `end` (or up to `end` included) in steps of the
// spacing, accumulated in single precision as the grids always were; stops when the step no
// longer moves the value (or after 10,000 lines).
void forGridValues(float first, float end, float spacing, bool endIncluded,
                   const std::function<void(float)>& line);

// The grid of an orthographic view over the visible rectangle the scene drawing wrote into the
// parameters, behind everything (z -1000), with its axes; no lines when they would stand closer
// than five pixels or the grid's value is below 0.00001. Nothing without the grid flag.
void drawOrthoGrid(Scene* scene, const ViewRenderParams& params, Camera* camera);

// The debug lists, then, in the editing display and while no timeline drag is under way, the
// ground grid at its height: lines every spacing out to the extent (included) both ways, and the
// two axes.
void drawGroundGrid(Scene* scene, const ViewRenderParams& params);

// Wire icons of the scene's visible lights, in the colour each light gives (its colour times its
// intensity, held between greys 0.1 and 0.95). Nothing without the light-icon flag.
void drawLightIcons(Scene* scene, const ViewRenderParams& params);

// The wire camera of the scene's default camera, unless the view looks through it.
void drawDefaultCameraIcon(Scene* scene, const ViewRenderParams& params, Camera* viewCamera);

// Three segments through the origin along the axes of the matrix, 20 units long (large) or 4,
// over everything.
void drawAxisCross(const ViewRenderParams& params, const Matrix4& matrix, const Vector3& origin,
                   bool large, bool thick, bool parentSelected);

// The wind display's arrow: a wave of three periods along the direction and a head at its end.
void drawDirectionArrow(const ViewRenderParams& params, const Vector3& direction);
// A frame whose z axis points along the unit direction (rows x, y, z and the origin).
Matrix4 frameFromDirection(const Vector3& direction);

// The views' line list (pairs of points, each point's own colour when every point has one) and
// sketch polyline (a square at its first point).
void drawLineList(Scene* scene, const ViewRenderParams& params);
void drawSketchPolyline(Scene* scene, const ViewRenderParams& params);
