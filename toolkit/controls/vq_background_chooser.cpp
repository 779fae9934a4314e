// The background chooser: its parts, the owner's getters and setters over them, and the parts'
// changes passed on as its own.

#include "toolkit/controls/vq_background_chooser.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/alert_beep.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_color_control.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_picture_chooser.h"
#include "toolkit/controls/vq_picture_slider.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"

namespace {

constexpr const char* kBackgroundSwatchTip = "Click to set Background Color";
constexpr const char* kBackgroundSliderTip = "Sets the Background Image\rand the Image Opacity";
constexpr const char* kBackgroundSliderHelp =
    "Drag the slider to set the\rImage Opacity.\r\rOnly one image can be\rloaded at a "
    "time.\r\rShift+Click to clear the\rbackground image.";
constexpr const char* kBackgroundLockTip = "Lock Background Editing";
constexpr const char* kBackgroundLockHelp =
    "Lock the Background so\ryou don't accidentally move\rit when tracing over the top.";
constexpr const char* kBackgroundCheckboxTip = "Turn the Background Image On or Off";

// A colour channel of 0 to 1 as a 16-bit channel, truncated; NaN counts as 0.
uint16_t backgroundChannel(float value) {
    if (!(value > 0)) return 0;
    return uint16_t(std::min(value, 1.0f) * 65535.0f);
}

vqRect backgroundPartRect(int x, int y, int width, int height) {
    return vqRect(x, y, x + width, y + height);
}

}  // namespace

// ---- Life ----

vqBackgroundChooser::vqBackgroundChooser(const vqRect& rect, vqWindow* parent, int id,
                                         const vqBackgroundChooserOptions& options)
    : vqControl(rect, parent, "", id) {
    vqBackgroundChooser::initialize();
    create();
    option_ = true;
    swatch_ = new vqColorControl(backgroundPartRect(0, 5, 30, 22), this, "", kColorPart,
                                 vqColor(65535, 65535, 65535, vqColor::kRGB));
    slider_ =
        new vqPictureSlider(backgroundPartRect(30, 0, 40, 27), this, kImagePart,
                            {.minimum = 0, .maximum = 100, .value = 100, .withChooser = true});
    checkbox_ = new vqCheckbox(backgroundPartRect(70, 15, 12, 12), this, kShowImagePart);
    checkbox_->check();
    if (options.withLock) {
        lock_ = new vqPictureButton(backgroundPartRect(70, 0, 11, 15), this, kLockPart);
        lock_->setButtonType(kLockButtonType);
        lock_->setNormalPicture(kLockPicture);
        lock_->setOnPicture(kLockOnPicture);
    }
}

vqBackgroundChooser::~vqBackgroundChooser() {
    delete lock_;
    delete checkbox_;
    delete slider_;
    delete swatch_;
}

void vqBackgroundChooser::initialize() {
    option_ = false;
    swatch_ = nullptr;
    slider_ = nullptr;
    checkbox_ = nullptr;
    lock_ = nullptr;
}

void vqBackgroundChooser::setToolTip(const char* text, bool force) {
    vqWindow::setToolTip(text, force);
    if (swatch_) swatch_->setToolTip(kBackgroundSwatchTip, false);
    if (slider_) {
        slider_->setToolTip(kBackgroundSliderTip, false);
        slider_->setHelpText(kBackgroundSliderHelp, false);
    }
    if (lock_) {
        lock_->setToolTip(kBackgroundLockTip, false);
        lock_->setHelpText(kBackgroundLockHelp, false);
    }
    if (checkbox_) checkbox_->setToolTip(kBackgroundCheckboxTip, false);
}

// ---- The owner's view of the parts ----

void vqBackgroundChooser::setColor(float red, float green, float blue, float) {
    if (!swatch_) return;
    swatch_->setColor(vqColor(backgroundChannel(red), backgroundChannel(green),
                              backgroundChannel(blue), vqColor::kRGB));
}

void vqBackgroundChooser::getColor(float out[4]) {
    if (!swatch_) {
        out[0] = out[1] = out[2] = 0;
        out[3] = 1;
        return;
    }
    const vqColor* color = swatch_->getColor();
    out[0] = color->getRed() / 65535.0f;
    out[1] = color->getGreen() / 65535.0f;
    out[2] = color->getBlue() / 65535.0f;
    out[3] = float(getOpacity());
}

void vqBackgroundChooser::setOpacity(double opacity) {
    if (!slider_ || std::isnan(opacity)) return;
    slider_->setValue(std::clamp(opacity, 0.0, 1.0) * 100);
}

double vqBackgroundChooser::getOpacity() {
    return slider_ ? slider_->getValue() * 0.01 : 1.0;
}

vqPictureChooser* vqBackgroundChooser::imageChooser() {
    return slider_ ? slider_->getChooser() : nullptr;
}

void vqBackgroundChooser::setImageFile(const char* path, const vqPicture* picture) {
    if (vqPictureChooser* chooser = imageChooser()) chooser->setImage(path, picture);
}

const APath* vqBackgroundChooser::getImageFile() {
    vqPictureChooser* chooser = imageChooser();
    return chooser ? chooser->getImagePath() : nullptr;
}

vqPicture* vqBackgroundChooser::getImage() {
    // The well keeps showing a picture after its file was cleared (Shift+click): without a file
    // there is no background image.
    vqPictureChooser* chooser = imageChooser();
    if (!chooser || !chooser->getImagePath()) return nullptr;
    return chooser->getThumbnail();
}

void vqBackgroundChooser::setImageOn(bool on) {
    if (!checkbox_) return;
    if (on)
        checkbox_->check();
    else
        checkbox_->uncheck();
}

bool vqBackgroundChooser::isImageOn() {
    return checkbox_ && checkbox_->isChecked();
}

void vqBackgroundChooser::setLock(bool on) {
    if (!lock_) return;
    if (on || lockForced_)
        lock_->setOn();
    else
        lock_->setOff();
}

bool vqBackgroundChooser::isLockOn() {
    return lock_ && lock_->isOn();
}

void vqBackgroundChooser::setLockForced(bool forced) {
    lockForced_ = forced;
    if (!forced) return;
    if (vqPictureChooser* chooser = imageChooser()) chooser->setOption(true);
    if (lock_) lock_->setOn();
}

// ---- Changes of the parts ----

bool vqBackgroundChooser::onControlChange(vqControl& control, const vqControlChange& change) {
    const int part = change.id;
    const bool fromPart =
        &control == swatch_ || &control == slider_ || &control == checkbox_ || &control == lock_;
    if (!fromPart) return vqControl::onControlChange(control, change);
    if (lockForced_ && part == kLockPart) {
        alertBeep();
        return true;
    }
    std::shared_ptr<const bool> alive = lifeToken();
    if (part == kLockPart) {
        if (!change.holds<vqClick>()) return true;
        lock_->toggle();
        notifyChange(lock_->isOn(), kLockPart);
    } else {
        forwardChange(change, part);
    }
    if (*alive) redraw();
    return true;
}

// ---- Drawing ----

bool vqBackgroundChooser::draw(vqEvent&) {
    vqOffscreenDevice buffer(this);
    drawBackground(buffer);
    if (isDisabled()) return false;
    for (vqWindow* part : {static_cast<vqWindow*>(swatch_), static_cast<vqWindow*>(slider_),
                           static_cast<vqWindow*>(checkbox_), static_cast<vqWindow*>(lock_)}) {
        if (part) part->markForRedraw();
    }
    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    return true;
}
