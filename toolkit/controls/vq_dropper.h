#pragma once
// vqDropper: the eyedropper button. A click starts picking: the dropper shows its on state and
// the dropper cursor, waits for the left or right button to go down anywhere on the screen, and
// while it stays down writes the screen colour under the pointer into its target swatch (each
// 8-bit channel v as the 16-bit v × 256). The release ends the picking: the pointer input of the
// pick is thrown away so that it reaches no window, the button goes off and the parent hears the
// last colour picked (vqColor; nothing when no screen colour could be read). While picking,
// nothing else of the interface runs.
//
// A disabled dropper ignores clicks; without a target the pick still runs and reports.

#include "toolkit/controls/vq_picture_button.h"

class vqColorControl;

// The dropper's pictures (20 × 20) and its cursor.
inline constexpr int kDropperPicture = 323;
inline constexpr int kDropperOnPicture = 324;
inline constexpr int kDropperDisabledPicture = 1507;
inline constexpr int kDropperCursor = 208;

class vqDropper : public vqPictureButton {
  public:
    // Named "Dropper"; target may be null and is not owned.
    vqDropper(const vqRect& rect, vqWindow* parent, int id, vqColorControl* target);
    ~vqDropper() override;

    // Disabled: true, nothing else. Otherwise the button's release without its click, then
    // pickColor. False.
    bool onMouseUp(vqEvent& event) override;
    // No target.
    void initialize() override;

    // The pick loop described above; nothing when disabled.
    virtual void pickColor();

    vqColorControl* getTarget() const { return target_; }
    void setTarget(vqColorControl* target) { target_ = target; }

    // How long the pick loop rests between two looks at the pointer, in milliseconds.
    static constexpr unsigned kPickPollMs = 10;

  private:
    vqColorControl* target_ = nullptr;
};
