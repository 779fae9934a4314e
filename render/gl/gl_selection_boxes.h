#pragma once
// The selection marks of the OpenGL views: a wire box around each selected object and each object
// below a selected one, and in the flat (2D) drawing the transform box of the selected outline
// paths with its eight handles, rotate handle, pivot cross and, for a parametric shape, the
// translucent panel of sliders and the "Convert To Paths" check box. Where each part lies is
// transform_box_geometry.h, which the drawing tools hit-test against.
//
// Called with the view's context current, inside the scene drawing's pushed attributes: the
// functions leave lighting, alpha test and blending off and the colour changed; the 2D box
// leaves the line width at 1.

#include <array>

#include "core/a_string.h"
#include "core/bounds3d.h"
#include "core/matrix4.h"
#include "core/vectors.h"

class Object;
class Scene;
class ViewRenderParams;

// The box of one draw-list entry: nothing in the flat drawing, for an object culling both faces,
// for an object not displayed in a final-quality frame, or for one that is neither selected nor
// below a selected object. A selected object's box takes displayColors 3 when it is the first of
// the selection, else 2; one below a selected object takes 5, and needs to stand by itself
// (the standalone state flag) unless it is a text block's null. A linked text block's selected
// null frames its whole subtree in one box; its letters get none.
void drawSelectionBox(Object& object, const ViewRenderParams& params);

// The transform box of the selected outline paths (the parameters' path corners and pivot, placed
// by the path matrix), in displayColors 0; nothing unless the 2D outline paths are shown with
// their handles. The scene is not read.
void drawPathTransformBox(Scene* scene, const ViewRenderParams& params);

// The box with the centre as pivot, placed by the matrix when there is one; nothing while the
// animation plays unless selectionFlag1 is set.
void drawBoundsBox(const ViewRenderParams& params, const Bounds3D& box, const Vector3& centre,
                   const Matrix4* placement);

// Twelve edges in the current colour; in the flat drawing the handles, the pivot cross and the
// shape panel instead (transform_box_geometry.h).
void drawTransformBox(const ViewRenderParams& params, const std::array<Vector3, 8>& corners,
                      const Vector3& pivot, const Matrix4* placement);

// The particles (pinned ones blue) and springs of the object's spring simulation, in world
// space; nothing without one.
void drawSpringSystemGL(const ViewRenderParams& params, Object& object);

// One slider row of the shape panel: the label, the track from start to end, the knob.
void drawShapeSliderRow(const ViewRenderParams& params, double h, const AString& label,
                        const Vector3& labelPoint, const Vector3& start, const Vector3& end,
                        const Vector3& knob);
// The check-box row with its label; the box filled when ticked.
void drawShapeCheckboxRow(const ViewRenderParams& params, double h, const AString& label,
                          const Vector3& point, bool ticked);
