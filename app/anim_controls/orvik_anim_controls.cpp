#include "app/anim_controls/orvik_anim_controls.h"

#include <cstring>

#include "app/panels/orvik_anim_timeline_panel.h"
#include "app/shell/frame_manager.h"
#include "app/tolbrent_app.h"
#include "toolkit/graphics/vq_device.h"

namespace anim_control_hooks {
namespace {

// The Animation Timeline panel when the application has made it; looked up at every use, since
// the panel may come and go while a control lives.
OrvikAnimTimelinePanel* openTimelinePanel() {
    TolbrentApp* app = getApp();
    OrvikFrameManager* frames = app ? app->frameManager() : nullptr;
    if (!frames) return nullptr;
    return dynamic_cast<OrvikAnimTimelinePanel*>(
        frames->getPanel(OrvikAnimTimelinePanel::kPanelId));
}

}  // namespace

void controlPressed() {
    if (OrvikAnimTimelinePanel* timeline = openTimelinePanel()) {
        timeline->beginControlDrag();
        timeline->syncMarkerToSegment();
    }
}

void choicePressed() {
    if (OrvikAnimTimelinePanel* timeline = openTimelinePanel()) timeline->syncMarkerToSegment();
}

void controlReleased() {
    if (OrvikAnimTimelinePanel* timeline = openTimelinePanel()) timeline->endControlDrag();
}

}  // namespace anim_control_hooks

namespace {

vqCheckboxOptions withSmallLabel(vqCheckboxOptions options) {
    options.largeLabel = false;
    return options;
}

vqDirectionKnobOptions withFirstPictures(vqDirectionKnobOptions options) {
    options.alternatePictures = false;
    return options;
}

}  // namespace

// ---------------------------------------------------------------------------- the slider

OrvikSliderControl::OrvikSliderControl(const vqRect& rect, vqWindow* parent, int id,
                                       const vqSliderOptions& options)
    : vqSlider(rect, parent, id, options) {}

OrvikSliderControl::~OrvikSliderControl() = default;

bool OrvikSliderControl::onMouseDown(vqEvent& event) {
    vqSlider::onMouseDown(event);
    anim_control_hooks::controlPressed();
    return true;
}

bool OrvikSliderControl::onMouseUp(vqEvent& event) {
    vqSlider::onMouseUp(event);
    anim_control_hooks::controlReleased();
    return true;
}

// ---------------------------------------------------------------------------- the check box

OrvikCheckboxControl::OrvikCheckboxControl(const vqRect& rect, vqWindow* parent, int id,
                                           const vqCheckboxOptions& options)
    : vqCheckbox(rect, parent, id, withSmallLabel(options)) {}

OrvikCheckboxControl::~OrvikCheckboxControl() = default;

bool OrvikCheckboxControl::onMouseDown(vqEvent& event) {
    vqCheckbox::onMouseDown(event);
    anim_control_hooks::controlPressed();
    return true;
}

bool OrvikCheckboxControl::onMouseUp(vqEvent& event) {
    vqCheckbox::onMouseUp(event);
    anim_control_hooks::controlReleased();
    return true;
}

// ---------------------------------------------------------------------------- the menu

OrvikMenuControl::OrvikMenuControl(const vqRect& rect, vqWindow* parent, int id,
                                   const vqMenuOptions& options)
    : vqMenu(rect, parent, id, options) {}

OrvikMenuControl::~OrvikMenuControl() = default;

bool OrvikMenuControl::onMouseDown(vqEvent& event) {
    // The pop-up runs modally inside the base: the choice has been applied when it returns.
    vqMenu::onMouseDown(event);
    anim_control_hooks::choicePressed();
    return true;
}

// ---------------------------------------------------------------------------- the direction knob

OrvikDirectionKnobControl::OrvikDirectionKnobControl(const vqRect& rect, vqWindow* parent, int id,
                                                     const vqDirectionKnobOptions& options)
    : vqDirectionKnob(rect, parent, id, withFirstPictures(options)) {}

OrvikDirectionKnobControl::~OrvikDirectionKnobControl() = default;

bool OrvikDirectionKnobControl::onMouseDown(vqEvent& event) {
    vqDirectionKnob::onMouseDown(event);
    anim_control_hooks::controlPressed();
    return true;
}

bool OrvikDirectionKnobControl::onMouseUp(vqEvent& event) {
    vqDirectionKnob::onMouseUp(event);
    anim_control_hooks::controlReleased();
    return true;
}

// ---------------------------------------------------------------------------- rotation and scale

OrvikRotationControl::OrvikRotationControl(const vqRect& rect, vqWindow* parent, int id,
                                           const vqRotationOptions& options)
    : vqRotation(rect, parent, id, options) {}

OrvikRotationControl::~OrvikRotationControl() = default;

bool OrvikRotationControl::onMouseDown(vqEvent& event) {
    vqRotation::onMouseDown(event);
    anim_control_hooks::controlPressed();
    return true;
}

bool OrvikRotationControl::onMouseMove(vqEvent& event) {
    vqRotation::onMouseMove(event);
    return true;
}

bool OrvikRotationControl::onMouseUp(vqEvent& event) {
    vqRotation::onMouseUp(event);
    anim_control_hooks::controlReleased();
    return true;
}

OrvikScaleControl::OrvikScaleControl(const vqRect& rect, vqWindow* parent, int id,
                                     const vqScaleOptions& options)
    : vqScale(rect, parent, id, options) {}

OrvikScaleControl::~OrvikScaleControl() = default;

bool OrvikScaleControl::onMouseDown(vqEvent& event) {
    vqScale::onMouseDown(event);
    anim_control_hooks::controlPressed();
    return true;
}

bool OrvikScaleControl::onMouseMove(vqEvent& event) {
    vqScale::onMouseMove(event);
    return true;
}

bool OrvikScaleControl::onMouseUp(vqEvent& event) {
    vqScale::onMouseUp(event);
    anim_control_hooks::controlReleased();
    return true;
}

// ---------------------------------------------------------------------------- the group

OrvikAnimPane::OrvikAnimPane(const vqRect& rect, vqWindow* parent)
    : vqTabbedWindow(rect, parent, "", vqWindowOptions{.visible = false}) {
    create();
}

OrvikAnimPane::~OrvikAnimPane() = default;

void OrvikAnimPane::getTypeName(char* out) const {
    std::strcpy(out, "OrvikAnimPane");
}

bool OrvikAnimPane::onCommand(vqEvent& event) {
    vqWindow* parent = getParent();
    return parent && parent->onCommand(event);
}

bool OrvikAnimPane::onControlChange(vqControl& control, const vqControlChange& change) {
    if (vqTabbedWindow::onControlChange(control, change)) return true;
    return vqPassControlChange(getParent(), control, change);
}

bool OrvikAnimPane::draw(vqEvent&) {
    vqPaintDevice device(this);
    drawBackground(device);
    return true;
}
