#pragma once
// OrvikValueDialog: a compact modal window that asks for one number, either in a labelled number
// field or on a slider, with Cancel and OK. The opener constructs it (shown at once), sets the
// start value on the field or the slider, runs the modal loop on it, reads the value back when
// accepted and deletes it.
//
// Return (and Return in the field), Ctrl+C's code 3 and the OK button accept; Escape (in the
// field too), Ctrl+. and Cancel refuse.

#include <memory>

#include "toolkit/controls/vq_tabbed_window.h"

class vqButton;
class vqCaption;
class vqEditField;
class vqSlider;

class OrvikValueDialog : public vqTabbedWindow {
  public:
    enum : int { kFieldId = 2, kSliderId = 3, kOkId = 4, kCancelId = 5 };
    // The field form: the label's width, 30 pixels and the field, at least 150 wide, 68 high; the
    // slider form 150 by 82. A parent adds 35 pixels of height to either.
    static constexpr int kMinimumWidth = 150;
    static constexpr int kFieldFormHeight = 68;
    static constexpr int kSliderFormHeight = 82;
    static constexpr int kParentExtraHeight = 35;

    // At rect's left and top. notifyWindow and notifyCookie are kept for the opener.
    OrvikValueDialog(const vqRect& rect, vqWindow* parent, const char* title, const char* label,
                     int fieldWidth, bool sliderForm, double minimum, double maximum,
                     vqWindow* notifyWindow, int notifyCookie);
    ~OrvikValueDialog() override;

    void getTypeName(char* out) const override;
    bool onCommand(vqEvent& event) override;
    bool onKeyDown(vqEvent& event) override;
    bool onControlChange(vqControl& control, const vqControlChange& change) override;

    // The form's control: the field (null in the slider form) or the slider (null in the field
    // form).
    vqEditField* valueField() const { return valueField_.get(); }
    vqSlider* valueSlider() const { return valueSlider_.get(); }
    // The value shown: the field's number or the slider's value.
    double getValue() const;
    void setValue(double value);

    bool isClosed() const { return closed_; }
    bool isAccepted() const { return accepted_; }
    vqWindow* getNotifyWindow() const { return notifyWindow_; }
    int getNotifyCookie() const { return notifyCookie_; }
    // The client size the layout was made for.
    int clientWidth() const { return width_; }
    int clientHeight() const { return height_; }

  private:
    void end(bool accepted);

    vqWindow* notifyWindow_ = nullptr;
    int notifyCookie_ = 0;
    bool closed_ = false;
    bool accepted_ = false;
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<vqCaption> caption_;
    std::unique_ptr<vqEditField> valueField_;
    std::unique_ptr<vqSlider> valueSlider_;
    std::unique_ptr<vqButton> okButton_, cancelButton_;
};
