#pragma once
// Where the parts of a selection's transform box and of its shape panel lie, in the units of the
// view they are drawn in, for p view units per pixel. The OpenGL drawing (gl_selection_boxes.h)
// and the vector drawing view's canvas draw exactly these points, and the drawing tools hit-test
// the same ones, so that what is drawn and what a click finds never drift apart.
//
// Corner numbering: corner i takes the maximum x with bit 0 of i, the maximum y with bit 1 and
// the maximum z with bit 2 (x varies fastest). Corners 0 to 3 are the lower face; in the flat
// view they are the rectangle 0 lower left, 1 lower right, 2 upper left, 3 upper right.
//
// Sizes come from the program-wide handle size H (pixels): handle half size H p, rotate handle
// radius 5 H p, slider length 50 H p, knob radius 1.75 H p.

#include <array>
#include <vector>

#include "core/bounds3d.h"
#include "core/matrix4.h"
#include "core/vectors.h"

class ViewRenderParams;

namespace transformbox {

inline constexpr double kHandlePixels = 3.0;                   // H
inline constexpr double kRotateRadiusPixels = 5 * kHandlePixels;  // 15
inline constexpr double kSliderPixels = 50 * kHandlePixels;       // 150
inline constexpr double kKnobPixels = 1.75 * kHandlePixels;       // 5.25
// The box stands this far above what it frames, so that it is not hidden in the surface.
inline constexpr double kLift = 0.05;
inline constexpr int kSliderCount = 4;

// A filled square of a handle: x from left to right, y from bottom to top, at z.
struct HandleSquare {
    double left = 0, bottom = 0, right = 0, top = 0, z = 0;
};

// The flat transform box: the outline loop, eight handle squares and the rotate handle (in the
// order they are drawn: the corners 0, 1, 3, 2, the middles of 0-1, 1-3 and 2-3, the rotate
// handle, then the middle of 0-2), and the pivot cross.
struct FlatBox {
    std::array<Vector3, 4> outline;    // one pixel wider and higher on the far sides
    std::array<HandleSquare, 8> handles;
    std::array<Vector3, 4> rotateBase;  // the open rectangle the rotate arc stands on
    std::array<Vector3, 9> rotateArc;   // the upper half circle over it, turned with the box
    std::array<Vector3, 4> pivotCross;  // two segments: horizontal, vertical
};

// The eight corners of a box in the corner numbering.
std::array<Vector3, 8> boxCornersNumbered(const Bounds3D& box);

// The corners as the drawing places them: lifted by kLift in z, then placed by the matrix when
// there is one; in the flat view corners 0 to 3 then lie at z 0.
std::array<Vector3, 8> placeBoxCorners(const std::array<Vector3, 8>& corners,
                                       const Matrix4* placement, bool flat);

// The z turn of a placement in degrees, read as a Transform of orders "trs" and "xyz" does; 0
// without a placement.
double placementTurnDegrees(const Matrix4* placement);

// The rotate handle anchored at a (the middle of the top edge) with radius r at height z, turned
// by the given degrees about z.
std::array<Vector3, 4> rotateHandleBase(const Vector3& a, float r, double z, double degrees);
std::array<Vector3, 9> rotateHandleArc(const Vector3& a, float r, double z, double degrees);

// The flat box of placed corners (placeBoxCorners with flat set), its pivot and its turn, for p
// view units per pixel.
FlatBox flatBoxOf(const std::array<Vector3, 8>& placed, const Vector3& pivot, double turnDegrees,
                  double p);

// ---------------------------------------------------------------- the shape panel
// The panel stands right of the box's largest x and top at its largest y (corners 0 to 3 of the
// parameters' path corners placed by the path matrix), moved by the panel offset (auxInt1,
// auxInt2 pixels, y upward) that the callers add themselves where noted.

// Whether slider k (1 to 4) exists: its value is not -1.
bool hasShapeSlider(const ViewRenderParams& params, int k);
double shapeSliderValue(const ViewRenderParams& params, int k);
// Whether the panel is drawn at all: the first slider exists or the check-box row is asked for.
bool hasShapePanel(const ViewRenderParams& params);

// The point at fraction f along row k's track (label row: the row's label point), without the
// panel offset; z 0.06.
Vector3& getShapePanelPoint(Vector3& out, int k, const ViewRenderParams& params, double f,
                            bool labelRow);
// The panel pixel (x right, y down from the panel's top) in view units; z 0.06.
Vector3& panelPixelToWorld(Vector3& out, double x, double y, const ViewRenderParams& params);
// The title strip, separator and body, each grown from what the caller gives (empty boxes), with
// the panel offset.
void getShapePanelRects(const ViewRenderParams& params, Bounds3D& title, Bounds3D& separator,
                        Bounds3D& body);
// The fraction a point's x stands for along a track, 0 to 1 (no panel offset).
double getShapePanelValue(const ViewRenderParams& params, const Vector3& point);

}  // namespace transformbox
