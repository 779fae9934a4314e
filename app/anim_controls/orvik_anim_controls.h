#pragma once
// The application's own controls that the Animation Controls panel is built from: thin classes
// over the toolkit's slider, check box, pop-up menu, direction knob, rotation and scale editors,
// and the group that holds them (OrvikAnimPane). Each passes its constructor's arguments to its
// base unchanged; values, ranges and what the parent hears stay the base's.
//
// What they add: while the user presses one of them the Animation Timeline panel is told that a
// control is being dragged (so that it does not take the edit for one of its own), and the
// timeline's time marker is brought to the current segment, so that the edit lands on the
// segment the user sees. Both are notices told through the context of the panel the control is
// in (app/commands/ui_notices.h), which the timeline panel listens to; outside a panel given a
// context, or with no timeline listening, the controls behave as their bases. The menu only
// brings the marker, after its choice: a pop-up choice is no drag.
//
// The mouse overrides answer true whatever the base answered, so the window layer's default
// handling still follows them.
//
// The direction ball (OrvikDirectionControl, orvik_direction_control.h) is the one control that
// also draws differently.

#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_direction_knob.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_rotation_editor.h"
#include "toolkit/controls/vq_scale_editor.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/controls/vq_tabbed_window.h"

// The hooks every control of the family runs around the mouse, told through the context of the
// panel holding the control.
namespace anim_control_hooks {
// The press of a control that drags: a control drag begins, and the current segment is the one
// edited.
void controlPressed(const vqWindow& control);
// The press of a control that does not drag (a menu): only the segment.
void choicePressed(const vqWindow& control);
// The release: the control drag ended.
void controlReleased(const vqWindow& control);
}  // namespace anim_control_hooks

class OrvikSliderControl : public vqSlider {
  public:
    OrvikSliderControl(const vqRect& rect, vqWindow* parent, int id,
                       const vqSliderOptions& options = {});
    ~OrvikSliderControl() override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
};

// The label is always drawn in the small font (the options' largeLabel is not taken).
class OrvikCheckboxControl : public vqCheckbox {
  public:
    OrvikCheckboxControl(const vqRect& rect, vqWindow* parent, int id,
                         const vqCheckboxOptions& options = {});
    ~OrvikCheckboxControl() override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
};

// The base ignores the release; so does this control.
class OrvikMenuControl : public vqMenu {
  public:
    OrvikMenuControl(const vqRect& rect, vqWindow* parent, int id,
                     const vqMenuOptions& options = {});
    ~OrvikMenuControl() override;
    bool onMouseDown(vqEvent& event) override;
};

// Always drawn from the first set of dial pictures (the options' alternatePictures is not
// taken).
class OrvikDirectionKnobControl : public vqDirectionKnob {
  public:
    OrvikDirectionKnobControl(const vqRect& rect, vqWindow* parent, int id,
                              const vqDirectionKnobOptions& options = {});
    ~OrvikDirectionKnobControl() override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
};

class OrvikRotationControl : public vqRotation {
  public:
    OrvikRotationControl(const vqRect& rect, vqWindow* parent, int id,
                         const vqRotationOptions& options = {});
    ~OrvikRotationControl() override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
};

class OrvikScaleControl : public vqScale {
  public:
    OrvikScaleControl(const vqRect& rect, vqWindow* parent, int id,
                      const vqScaleOptions& options = {});
    ~OrvikScaleControl() override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
};

// A group of the panel: a plain window that holds controls, made hidden (its owner shows it when
// it is wanted) with its native window at once. Every change and command of a control inside it
// that is not a Tab between its own controls goes on to its parent, so it reaches the panel also
// through nested groups. It draws only its background and owns nothing: the panel deletes the
// controls it made.
class OrvikAnimPane : public vqTabbedWindow {
  public:
    OrvikAnimPane(const vqRect& rect, vqWindow* parent);
    ~OrvikAnimPane() override;

    void getTypeName(char* out) const override;
    // To the parent's onCommand, whose answer this is.
    bool onCommand(vqEvent& event) override;
    // Tab among the group's own controls moves the focus here; any other change goes on to the
    // parent.
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    bool draw(vqEvent& event) override;
    void initialize() override {}
};
