// The value dialog: its two forms, and how OK, Cancel and the keys end it.

#include "app/dialogs/orvik_value_dialog.h"

#include <algorithm>
#include <cstring>

#include "platform/draw/font.h"
#include "platform/ui/input.h"
#include "platform/ui/key.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/window/vq_event.h"
#include "toolkit/window/vq_loops.h"

namespace {

constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 20;
constexpr int kSliderWidth = 130;
constexpr int kSliderHeight = 34;
constexpr int kFieldHeight = 18;
constexpr int kCaptionHeight = 16;

int labelWidth(const char* label) {
    const platform::Font font = vqEditField::fieldFont();
    return platform::measureText(font, label ? label : "", 10000, platform::TextFormat::SingleLine)
        .width;
}

}  // namespace

OrvikValueDialog::OrvikValueDialog(const vqRect& rect, vqWindow* parent, const char* title,
                                   const char* label, int fieldWidth, bool sliderForm,
                                   double minimum, double maximum, vqWindow* notifyWindow,
                                   int notifyCookie)
    : vqTabbedWindow(rect, nullptr, title, vqWindowOptions{.visible = false, .topLevel = true}),
      notifyWindow_(notifyWindow),
      notifyCookie_(notifyCookie) {
    const int w = labelWidth(label);
    width_ = sliderForm ? kMinimumWidth : std::max(w + 30 + fieldWidth, kMinimumWidth);
    height_ = (sliderForm ? kSliderFormHeight : kFieldFormHeight) + (parent ? kParentExtraHeight : 0);
    setCenterOnCreate(false);
    create();
    setClientSize(width_, height_);

    if (sliderForm) {
        valueSlider_ = std::make_unique<vqSlider>(
            vqRect(10, 12, 10 + kSliderWidth, 12 + kSliderHeight), this, kSliderId,
            vqSliderOptions{.label = label, .minimum = minimum, .maximum = maximum,
                            .value = minimum});
    } else {
        caption_ = std::make_unique<vqCaption>(vqRect(10, 12, 10 + w + 10, 12 + kCaptionHeight),
                                               this, vqCaptionOptions{.text = label});
        valueField_ = std::make_unique<vqEditField>(
            vqRect(w + 20, 10, w + 20 + fieldWidth, 10 + kFieldHeight), this, kFieldId,
            vqEditFieldOptions{.digitsOnly = true});
    }
    const int buttonY = height_ - 30;
    const int cancelX = int(width_ * 0.25 - 30);
    const int okX = int(width_ * 0.75 - 30);
    cancelButton_ = std::make_unique<vqButton>(
        vqRect(cancelX, buttonY, cancelX + kButtonWidth, buttonY + kButtonHeight), this,
        kCancelId, vqButtonOptions{.label = "Cancel"});
    okButton_ = std::make_unique<vqButton>(
        vqRect(okX, buttonY, okX + kButtonWidth, buttonY + kButtonHeight), this, kOkId,
        vqButtonOptions{.label = "OK"});
    show();
}

OrvikValueDialog::~OrvikValueDialog() {
    removeAllControls();
}

void OrvikValueDialog::getTypeName(char* out) const {
    std::strcpy(out, "OrvikValueDialog");
}

double OrvikValueDialog::getValue() const {
    if (valueField_) return valueField_->getFloat();
    return valueSlider_ ? valueSlider_->getValue() : 0.0;
}

void OrvikValueDialog::setValue(double value) {
    if (valueField_) valueField_->setFloat(value);
    if (valueSlider_) valueSlider_->setValueRaw(value);
}

void OrvikValueDialog::end(bool accepted) {
    if (closed_) return;
    closed_ = true;
    accepted_ = accepted;
    vqEndLoop();
}

bool OrvikValueDialog::onControlChange(vqControl& control, const vqControlChange& change) {
    if (change.id == kOkId) {
        end(true);
    } else if (change.id == kCancelId) {
        end(false);
    } else if (change.id == kFieldId && change.holds<std::string>()) {
        // The field reports its text when Return commits it, when Escape puts the committed
        // text back, and when it loses the focus: only the first two end the dialog.
        if (platform::isKeyDown(platform::Key::Escape)) {
            end(false);
        } else if (platform::isKeyDown(platform::Key::Return)) {
            end(true);
        }
    } else {
        return vqTabbedWindow::onControlChange(control, change);
    }
    return true;
}

bool OrvikValueDialog::onCommand(vqEvent& event) {
    if (event.id == kOkId) end(true);
    if (event.id == kCancelId) end(false);
    return false;
}

bool OrvikValueDialog::onKeyDown(vqEvent& event) {
    const int key = event.keyCode();
    const bool ctrlPeriod = (key == '.' || key == platform::Key::Period) && event.controlDown;
    if (key == 27 || ctrlPeriod) {
        sendCommand(kCancelId, 0);
        return false;
    }
    if (key == 13 || key == 3) {
        sendCommand(kOkId, 0);
        return false;
    }
    return true;
}
