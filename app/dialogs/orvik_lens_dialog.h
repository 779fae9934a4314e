#pragma once
// OrvikLensDialog: asks for a camera's focal length in millimetres. The opener fills a LensValue
// with the current focal length, constructs the dialog (shown at once), runs the modal loop on it
// and deletes it; `accepted` says whether OK ended it with a focal length it takes.
//
// OK with a value outside 2 to 10000 mm (a text that is no number reads as 0) leaves the dialog
// open, the refused number stored: only a valid value or Cancel closes it.

#include <cstdint>
#include <memory>

#include "toolkit/window/vq_window.h"

class vqButton;
class vqCaption;
class vqEditField;

struct LensValue {
    int32_t focalLength = 0;  // in: the current focal length; out: the entered one
    bool accepted = false;    // OK was pressed with a valid value
};

class OrvikLensDialog : public vqWindow {
  public:
    enum : int { kOkId = 1, kCancelId = 2, kFieldId = 3 };
    static constexpr int kShortestFocalLength = 2;
    static constexpr int kLongestFocalLength = 10000;

    // The lens menu opens it at (0, 0, 190, 115) without a title.
    OrvikLensDialog(const vqRect& rect, const char* title, LensValue* value);
    ~OrvikLensDialog() override;

    void getTypeName(char* out) const override;
    bool onCommand(vqEvent& event) override;

    vqEditField* valueField() const { return field_.get(); }

  private:
    LensValue* value_ = nullptr;
    std::unique_ptr<vqButton> okButton_, cancelButton_;
    std::unique_ptr<vqCaption> caption_;
    std::unique_ptr<vqEditField> field_;
};
