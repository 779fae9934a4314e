// The spin button: stepping the buddy field's number from a press on either half, the field's
// notifications, and the picture of the pressed half.

#include "toolkit/controls/vq_scroll_button.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_picture.h"

vqScrollButton::vqScrollButton(const vqRect& rect, vqWindow* parent, int id,
                               const vqScrollButtonOptions& options)
    : vqPictureButton(rect, parent, id),
      buddy_(options.buddy),
      upStep_(options.upStep),
      downStep_(options.downStep),
      shiftUpStep_(options.shiftUpStep),
      shiftDownStep_(options.shiftDownStep) {
    vqScrollButton::initialize();
}

vqScrollButton::~vqScrollButton() {
    releaseStepPictures();
}

void vqScrollButton::initialize() {
    pressedHalf_ = kNoHalf;
    upPictureId_ = downPictureId_ = 0;
    upPicture_ = downPicture_ = nullptr;
}

void vqScrollButton::releaseStepPicture(vqPicture** slot) {
    delete *slot;
    *slot = nullptr;
}

void vqScrollButton::releaseStepPictures() {
    releaseStepPicture(&upPicture_);
    releaseStepPicture(&downPicture_);
}

void vqScrollButton::setStepPicture(vqPicture** slot, int* idSlot, int bitmapId) {
    if (*idSlot == bitmapId) return;
    releaseStepPicture(slot);
    *idSlot = bitmapId;
    if (bitmapId) *slot = new vqPicture(bitmapId);
    redraw();
}

void vqScrollButton::setUpPicture(int bitmapId) {
    setStepPicture(&upPicture_, &upPictureId_, bitmapId);
}

void vqScrollButton::setDownPicture(int bitmapId) {
    setStepPicture(&downPicture_, &downPictureId_, bitmapId);
}

void vqScrollButton::setUp() {
    pressedHalf_ = kUpperHalf;
    redraw();
}

void vqScrollButton::setDown() {
    pressedHalf_ = kLowerHalf;
    redraw();
}

bool vqScrollButton::readBuddyNumber() {
    char text[256] = {};
    buddy_->getText(text);
    size_t n = std::strlen(text);
    if (n >= 2 && text[0] == '(' && text[n - 1] == ')') {
        // A number shown in parentheses (a value the field only reports) becomes the field's own.
        std::string inner(text + 1, n - 2);
        buddy_->setFloat(std::strtod(inner.c_str(), nullptr));
        return true;
    }
    unsigned char first = static_cast<unsigned char>(text[0]);
    return std::isdigit(first) || first == '-' || first == '.';
}

bool vqScrollButton::onMouseDown(vqEvent& event) {
    if (isDisabled()) return true;
    // Without a buddy there is nothing to step.
    if (!buddy_ || !readBuddyNumber()) return true;
    vqRect client;
    getClientRect(client);
    pressedHalf_ = event.point.y > client.height() / 2 ? kLowerHalf : kUpperHalf;
    redraw();
    double step = pressedHalf_ == kUpperHalf ? (event.shiftDown ? shiftUpStep_ : upStep_)
                                             : (event.shiftDown ? shiftDownStep_ : downStep_);
    buddy_->setFloat(buddy_->getFloat() + step);
    // The field tells its parent the stepped number as it tells a typed one.
    buddy_->notifyEdited();
    return false;
}

bool vqScrollButton::onMouseUp(vqEvent&) {
    if (isDisabled()) return true;
    pressedHalf_ = kNoHalf;
    redraw();
    return false;
}

vqPicture* vqScrollButton::chooseStepPicture() {
    vqPicture* chosen = getNormalPicture();
    if (isDisabled())
        chosen = getDisabledPicture();
    else if (pressedHalf_ == kUpperHalf)
        chosen = upPicture_;
    else if (pressedHalf_ == kLowerHalf)
        chosen = downPicture_;
    return chosen ? chosen : getNormalPicture();
}

bool vqScrollButton::draw(vqEvent&) {
    vqPaintDevice device(this);
    if (vqPicture* picture = chooseStepPicture()) {
        picture->draw(device, 0, 0, 0);
        return true;
    }
    vqRect client;
    getClientRect(client);
    client.moveToOrigin();
    vqColor black(0, 0, 0, vqColor::kRGB);
    vqPen pen(2, &black);
    pen.selectInto(&device);
    device.moveTo(client.left(), client.top());
    device.lineTo(client.right(), client.bottom());
    device.moveTo(client.right(), client.top());
    device.lineTo(client.left(), client.bottom());
    pen.deselect();
    return true;
}
