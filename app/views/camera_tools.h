#pragma once
// The camera's mouse tools: Tumble, Roll, Track (pan) and Dolly, each a press that records what
// the camera was and a drag step that sets the camera from those press values and the pointer's
// offset from the press point, so that a drag never accumulates error; and the Zoom tool, which
// acts once, at the release (a click zooms about the point, a box drawn in a flat view zooms to
// the box).
//
// Pixel conventions: w = right - left and h = top - bottom of the viewport (negative for a
// window), so a vertical motion divided by h is positive upward. A keyboard step passes the step
// itself as the offset (degrees for Tumble and Roll, world units for Track and Dolly) with
// inUnits set.

#include "app/views/view_tool_state.h"
#include "app/views/viewer_helpers.h"
#include "core/bounds3d.h"
#include "core/vectors.h"

class Camera;

// Scale is no camera tool: a camera press never gets it.
using CameraTool = ViewToolSteps::Tool;

// What a press recorded. The meaning of each field depends on the tool and the camera's mode:
// angles holds the tumble angles (and the roll in its third component), or eye - target for a
// LOOKAT camera; points the target, the eye or the eye and target, or the ORBIT distance in the
// third component of the first; axisU and axisV the world offsets of a full-width or full-height
// motion, or the camera's own axes.
struct CameraPress {
    Vector3 angles{};
    Vector3 points[2]{};
    Vector3 axisU{};
    Vector3 axisV{};
    double orthoWidth = 0;
};

// The offset of the pointer from the press point and the view it moves in.
struct PointerMotion {
    double dx = 0;
    double dy = 0;
    double w = 1;  // right - left
    double h = -1;  // top - bottom
    bool inUnits = false;
};

// The floors of the Dolly tool.
struct CameraLimits {
    double minDistance = 1.0;
    double minOrthoWidth = 2.0;
};

// sceneBounds: the world box of the scene's objects (HANDHELD and LOOKAT cameras scale Track and
// Dolly by its diagonal).
CameraPress pressCameraTool(CameraTool tool, Camera& camera, const Bounds3D& sceneBounds);
void dragCameraTool(CameraTool tool, Camera& camera, const CameraPress& press,
                    const PointerMotion& motion, const CameraLimits& limits);

// The Zoom tool at the release: press and release in window pixels of the viewport. A box zoom
// (flatView set, Alt up, the points more than 10 pixels apart both ways) fits the camera's
// orthographic width to the box; otherwise a click zooms in about the release point, or out
// with zoomOut. A perspective camera zooms in only while its lens value is below its distance.
void zoomCamera(Camera& camera, const ViewportRect& viewport, const double press[2],
                const double release[2], bool zoomOut, bool flatView);

// The length of the box's diagonal; 0 for an empty box.
double boundsDiagonal(const Bounds3D& box);
