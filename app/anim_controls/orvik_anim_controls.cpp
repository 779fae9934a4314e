#include "app/anim_controls/orvik_anim_controls.h"

#include <cstring>

#include "app/commands/ui_context.h"
#include "app/commands/ui_notices.h"
#include "app/panels/vq_panel_child.h"
#include "toolkit/graphics/vq_device.h"

namespace anim_control_hooks {
namespace {

void tell(const vqWindow& control, UiNotice::Kind kind) {
    UiContext* context = vqPanelChild::contextOfWindow(&control);
    if (context && context->notices) context->notices->announce(UiNotice{.kind = kind});
}

}  // namespace

void controlPressed(const vqWindow& control) {
    tell(control, UiNotice::Kind::controlDragBegins);
    tell(control, UiNotice::Kind::segmentEditStarts);
}

void choicePressed(const vqWindow& control) {
    tell(control, UiNotice::Kind::segmentEditStarts);
}

void controlReleased(const vqWindow& control) {
    tell(control, UiNotice::Kind::controlDragEnds);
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
    anim_control_hooks::controlPressed(*this);
    return true;
}

bool OrvikSliderControl::onMouseUp(vqEvent& event) {
    vqSlider::onMouseUp(event);
    anim_control_hooks::controlReleased(*this);
    return true;
}

// ---------------------------------------------------------------------------- the check box

OrvikCheckboxControl::OrvikCheckboxControl(const vqRect& rect, vqWindow* parent, int id,
                                           const vqCheckboxOptions& options)
    : vqCheckbox(rect, parent, id, withSmallLabel(options)) {}

OrvikCheckboxControl::~OrvikCheckboxControl() = default;

bool OrvikCheckboxControl::onMouseDown(vqEvent& event) {
    vqCheckbox::onMouseDown(event);
    anim_control_hooks::controlPressed(*this);
    return true;
}

bool OrvikCheckboxControl::onMouseUp(vqEvent& event) {
    vqCheckbox::onMouseUp(event);
    anim_control_hooks::controlReleased(*this);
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
    anim_control_hooks::choicePressed(*this);
    return true;
}

// ---------------------------------------------------------------------------- the direction knob

OrvikDirectionKnobControl::OrvikDirectionKnobControl(const vqRect& rect, vqWindow* parent, int id,
                                                     const vqDirectionKnobOptions& options)
    : vqDirectionKnob(rect, parent, id, withFirstPictures(options)) {}

OrvikDirectionKnobControl::~OrvikDirectionKnobControl() = default;

bool OrvikDirectionKnobControl::onMouseDown(vqEvent& event) {
    vqDirectionKnob::onMouseDown(event);
    anim_control_hooks::controlPressed(*this);
    return true;
}

bool OrvikDirectionKnobControl::onMouseUp(vqEvent& event) {
    vqDirectionKnob::onMouseUp(event);
    anim_control_hooks::controlReleased(*this);
    return true;
}

// ---------------------------------------------------------------------------- rotation and scale

OrvikRotationControl::OrvikRotationControl(const vqRect& rect, vqWindow* parent, int id,
                                           const vqRotationOptions& options)
    : vqRotation(rect, parent, id, options) {}

OrvikRotationControl::~OrvikRotationControl() = default;

bool OrvikRotationControl::onMouseDown(vqEvent& event) {
    vqRotation::onMouseDown(event);
    anim_control_hooks::controlPressed(*this);
    return true;
}

bool OrvikRotationControl::onMouseMove(vqEvent& event) {
    vqRotation::onMouseMove(event);
    return true;
}

bool OrvikRotationControl::onMouseUp(vqEvent& event) {
    vqRotation::onMouseUp(event);
    anim_control_hooks::controlReleased(*this);
    return true;
}

OrvikScaleControl::OrvikScaleControl(const vqRect& rect, vqWindow* parent, int id,
                                     const vqScaleOptions& options)
    : vqScale(rect, parent, id, options) {}

OrvikScaleControl::~OrvikScaleControl() = default;

bool OrvikScaleControl::onMouseDown(vqEvent& event) {
    vqScale::onMouseDown(event);
    anim_control_hooks::controlPressed(*this);
    return true;
}

bool OrvikScaleControl::onMouseMove(vqEvent& event) {
    vqScale::onMouseMove(event);
    return true;
}

bool OrvikScaleControl::onMouseUp(vqEvent& event) {
    vqScale::onMouseUp(event);
    anim_control_hooks::controlReleased(*this);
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
