#include "app/dialogs/orvik_lens_dialog.h"

#include <cstring>

#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/window/vq_event.h"
#include "toolkit/window/vq_loops.h"

namespace {

vqRect at(int x, int y, int width, int height) {
    return vqRect(x, y, x + width, y + height);
}

}  // namespace

OrvikLensDialog::OrvikLensDialog(const vqRect& rect, const char* title, LensValue* value)
    : vqWindow(rect, nullptr, title, vqWindowOptions{.visible = false, .topLevel = true}),
      value_(value) {
    create();
    if (value_) value_->accepted = false;
    okButton_ =
        std::make_unique<vqButton>(at(98, 78, 68, 20), this, kOkId, vqButtonOptions{.label = "OK"});
    cancelButton_ = std::make_unique<vqButton>(at(18, 78, 68, 20), this, kCancelId,
                                               vqButtonOptions{.label = "Cancel"});
    caption_ = std::make_unique<vqCaption>(at(32, 10, 135, 16), this,
                                           vqCaptionOptions{.text = "Focal Length (in mm)"});
    field_ =
        std::make_unique<vqEditField>(at(63, 38, 58, 22), this, kFieldId, vqEditFieldOptions{});
    field_->setInt(value_ ? value_->focalLength : 0);
    show();
}

OrvikLensDialog::~OrvikLensDialog() = default;

void OrvikLensDialog::getTypeName(char* out) const {
    std::strcpy(out, "OrvikLensDialog");
}

bool OrvikLensDialog::onCommand(vqEvent& event) {
    if (event.id == kOkId) {
        if (value_) {
            value_->focalLength = field_->getInt();
            if (value_->focalLength >= kShortestFocalLength &&
                value_->focalLength <= kLongestFocalLength) {
                value_->accepted = true;
                vqEndLoop();
            }
        }
    } else if (event.id == kCancelId) {
        vqEndLoop();
    }
    return true;
}
