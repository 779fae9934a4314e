#pragma once
// The camera poses and lenses the program chooses by number: eleven standard views (front, the
// sides, top, four three-quarter views, back, bottom and a close view) and seven lens presets
// (orthographic, then perspective lenses from fisheye to wildlife). The default scene, the
// reserved view cameras, the preview cameras and every snap of a camera to a view or a lens the
// user asks for go through these two operations, so a pose or a lens means the same everywhere.

#include "core/vectors.h"

class Camera;

// One standard view: the eye, orbit distance and tumble angles (degrees); the target is always
// the origin and the roll 0.
struct StandardView {
    Vector3 eye;
    double distance;
    double tumbleLeftRight;
    double tumbleUpDown;
};

constexpr int kStandardViewCount = 11;
// The close view: never framed.
constexpr int kCloseView = 10;

// One lens preset. A focal length of 0 leaves the camera's own (the orthographic preset).
struct LensPreset {
    const char* label;
    int projection;
    double aperture;
    double focalLength;
};

constexpr int kLensPresetCount = 7;
// The margin of the framing that follows a standard view.
constexpr double kStandardViewFrameMargin = 0.1;

// The row of a view or a preset; null outside the table.
const StandardView* findStandardView(int view);
const LensPreset* findLensPreset(int preset);

// Poses the camera at the view: target at the origin, then eye, distance, tumbles and roll 0.
// With frame (and not the close view) the camera is then framed with a margin of 0.1 on the
// visible top-level objects (frameAll) or on the selected nodes and their descendants, the two
// options handed on as the framing's useIdentity and use2DBounds. Nothing for a null camera or a
// view outside 0..10.
void placeCameraAtStandardView(Camera* camera, int view, bool frameAll, int frameOptionA,
                               int frameOptionB, bool frame);

// Sets the lens-type text to the preset's number, then the projection and aperture and, for the
// perspective presets, the focal length. Nothing for a null camera or a preset outside 0..6.
void applyCameraLensPreset(Camera* camera, int preset);

// A lens-type text: "#" and a focal length in millimetres is a custom perspective lens (aperture
// 35, the whole text kept as the lens type); anything else is read as a preset number (leading
// digits, 0 when there are none). Nothing for a null camera.
void applyCameraLensFromText(Camera* camera, const char* text);
