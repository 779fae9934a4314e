#pragma once
// vqCheckbox: a 13-pixel square box (or, radio style, a circle) with a label beside it, drawn by
// the toolkit. A click inside toggles it and then reports the new state (bool) to the parent; a
// radio-style box that is checked ignores clicks, so only its owner unchecks it. A disabled box
// takes no pointer input at all.

#include <optional>
#include "core/vq_color.h"

#include "toolkit/controls/vq_control.h"

struct vqCheckboxOptions {
    const char* label = "";
    bool boxOnLeft = true;
    bool radioStyle = false;              // a circle instead of the square box
    std::optional<vqColor> background{};  // fills the control's background
    bool largeLabel = false;
};

class vqCheckbox : public vqControl {
  public:
    static constexpr int kBoxSize = 13;
    static constexpr int kLabelCapacity = 160;  // 159 bytes and the terminating zero

    vqCheckbox(const vqRect& rect, vqWindow* parent, int id, const vqCheckboxOptions& options = {});
    ~vqCheckbox() override;

    void show() override { vqWindow::show(); }
    void hide() override { vqWindow::hide(); }
    // Hands the event to the parent's onCommand with the box's id.
    bool onCommand(vqEvent& event) override;
    bool draw(vqEvent& event) override;
    bool onDoubleClick(vqEvent&) override { return true; }
    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    // Unchecked, empty label, box on the left.
    void initialize() override;

    void check();
    void uncheck();
    bool isChecked() const { return checked_; }
    // At most 159 bytes, cut at a character boundary.
    void setLabel(const char* label);

    // 0 unchecked, 1 unchecked and pressed, 2 checked, 3 checked and pressed.
    int drawState();
    const char* getLabel() const { return label_; }
    const vqRect& boxRect() const { return box_; }
    const vqRect& labelRect() const { return labelRect_; }
    bool isRadioStyle() const { return radioStyle_; }

  private:
    void drawBox(vqDevice& device, int state);
    void drawRadio(vqDevice& device, int state);

    char label_[kLabelCapacity] = {};
    bool boxOnLeft_ = true;
    vqRect box_;
    vqRect labelRect_;
    bool checked_ = false;
    bool radioStyle_ = false;
    bool ownBackground_ = false;
    vqColor background_{6};
    bool largeLabel_ = false;
};
