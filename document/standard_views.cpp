#include "document/standard_views.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "objects/cameras/camera.h"

namespace {

constexpr StandardView kViews[kStandardViewCount] = {
    {{0, 0, 500}, 500, 0, 0},        // front
    {{500, 0, 0}, 500, 90, 0},       // left side
    {{-500, 0, 0}, 500, -90, 0},     // right side
    {{0, 500, 0}, 500, 0, -90},      // top
    {{300, 500, 500}, 768, 30, -20},    // first raised three-quarter view
    {{300, -500, 500}, 768, 30, 20},    // first lowered three-quarter view
    {{-300, 500, 500}, 768, -30, -20},  // second raised three-quarter view
    {{-300, -500, 500}, 768, -30, 20},  // second lowered three-quarter view
    {{0, 0, -500}, 500, 180, 0},     // back
    {{0, -500, 0}, 500, 0, 90},      // bottom
    {{0, 0, 9}, 9, 0, 0},            // close view
};

constexpr LensPreset kPresets[kLensPresetCount] = {
    {"Orthographic", 1, 200, 0}, {"Fisheye", 0, 35, 12},   {"Wide Angle", 0, 35, 28},
    {"Normal", 0, 35, 50},       {"Portrait", 0, 35, 85},  {"Telephoto", 0, 35, 200},
    {"Wildlife", 0, 35, 1000},
};

// The perspective lens every custom focal length uses.
constexpr double kCustomLensAperture = 35;

// The leading decimal integer of a text, 0 when it has none; numbers beyond int are held to its
// range rather than wrapped.
int leadingInteger(const char* text) {
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

// Negative numbers wrap to large unsigned ones, so one comparison refuses both ends.
const StandardView* findStandardView(int view) {
    return static_cast<unsigned>(view) < kStandardViewCount ? &kViews[view] : nullptr;
}

const LensPreset* findLensPreset(int preset) {
    return static_cast<unsigned>(preset) < kLensPresetCount ? &kPresets[preset] : nullptr;
}

void placeCameraAtStandardView(Camera* camera, int view, bool frameAll, int frameOptionA,
                               int frameOptionB, bool frame) {
    const StandardView* row = findStandardView(view);
    if (!camera || !row) return;
    camera->setTarget(Vector3{0, 0, 0});
    camera->setEye(row->eye);
    camera->setDistance(row->distance);
    camera->setTumbleLeftRight(row->tumbleLeftRight);
    camera->setTumbleUpDown(row->tumbleUpDown);
    camera->setRoll(0);
    if (!frame || view == kCloseView) return;
    if (frameAll)
        camera->frameVisibleObjects(kStandardViewFrameMargin, frameOptionA != 0,
                                    frameOptionB != 0, false);
    else
        camera->frameSelectedHierarchy(kStandardViewFrameMargin, frameOptionA != 0,
                                       frameOptionB != 0);
}

void applyCameraLensPreset(Camera* camera, int preset) {
    const LensPreset* row = findLensPreset(preset);
    if (!camera || !row) return;
    char text[Camera::kLensTypeSize];
    std::snprintf(text, sizeof text, "%d", preset);
    camera->setLensType(text);
    camera->setProjection(row->projection);
    camera->setAperture(row->aperture);
    if (row->focalLength > 0) camera->setLens(row->focalLength);
}

void applyCameraLensFromText(Camera* camera, const char* text) {
    if (!camera) return;
    if (!text) text = "";
    if (text[0] == '#') {
        camera->setProjection(Camera::PERSPECTIVE);
        camera->setAperture(kCustomLensAperture);
        camera->setLens(leadingInteger(text + 1));
        camera->setLensType(text);
        return;
    }
    applyCameraLensPreset(camera, leadingInteger(text));
}
