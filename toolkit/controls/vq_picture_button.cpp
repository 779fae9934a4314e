// The two-state and the three-state picture buttons: picture choice and placement, drawing, and
// the click protocol on top of the draggable control.

#include "toolkit/controls/vq_picture_button.h"

#include <memory>

#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"
#include "toolkit/graphics/vq_picture.h"

// ---- vqPictureButton ----

vqPictureButton::vqPictureButton(const vqRect& rect, vqWindow* parent, int id,
                                 const vqPictureButtonOptions& options)
    : vqDragCtl(rect, parent, "", id, options.dragData) {
    vqPictureButton::initialize();
    offsetX_ = options.offsetX;
    offsetY_ = options.offsetY;
    areaWidth_ = options.areaWidth;
    areaHeight_ = options.areaHeight;
    reportDoubleClicks_ = false;
    buttonType_ = 3;
    create();
}

vqPictureButton::~vqPictureButton() {
    releasePictures();
}

void vqPictureButton::initialize() {
    ownsNormalPicture_ = false;
    state_ = 0;
    for (int i = 0; i < kSlotCount; ++i) {
        bitmapIds_[i] = 0;
        pictures_[i] = nullptr;
    }
    offsetX_ = offsetY_ = areaWidth_ = areaHeight_ = 0;
}

void vqPictureButton::releasePictures() {
    if (ownsNormalPicture_) {
        delete pictures_[kNormal];
        pictures_[kNormal] = nullptr;
    }
}

void vqPictureButton::setPicture(Slot slot, int bitmapId) {
    if (bitmapIds_[slot] == bitmapId) return;
    bitmapIds_[slot] = bitmapId;
    pictures_[slot] = bitmapId ? getCachedPicture(bitmapId) : nullptr;
    redraw();
}

void vqPictureButton::setNormalPicture(int bitmapId) { setPicture(kNormal, bitmapId); }
void vqPictureButton::setOnPicture(int bitmapId) { setPicture(kOn, bitmapId); }
void vqPictureButton::setOnHoverPicture(int bitmapId) { setPicture(kOnHover, bitmapId); }
void vqPictureButton::setHoverPicture(int bitmapId) { setPicture(kHover, bitmapId); }
void vqPictureButton::setPressedPicture(int bitmapId) { setPicture(kPressed, bitmapId); }
void vqPictureButton::setDisabledPicture(int bitmapId) { setPicture(kDisabled, bitmapId); }

void vqPictureButton::setButtonType(int type) {
    buttonType_ = type;
    redraw();
}

void vqPictureButton::setOn() {
    state_ = 1;
    redraw();
}

void vqPictureButton::setOff() {
    state_ = 0;
    redraw();
}

void vqPictureButton::toggle() {
    if (state_ == 0)
        setOn();
    else if (state_ == 1)
        setOff();
}

vqPicture* vqPictureButton::choosePicture() {
    vqPicture* normal = pictures_[kNormal];
    auto orNormal = [normal](vqPicture* p) { return p ? p : normal; };
    if (isDisabled()) return orNormal(pictures_[kDisabled]);
    bool inside = isMouseInside();
    if (state_ == 1) {
        if (inside && pictures_[kOnHover]) return pictures_[kOnHover];
        return orNormal(pictures_[kOn]);
    }
    if (!inside) return normal;
    if (isPressed() && pictures_[kPressed]) return pictures_[kPressed];
    return orNormal(pictures_[kHover]);
}

vqPoint vqPictureButton::picturePosition(const vqPicture& picture) {
    int w = areaWidth_, h = areaHeight_;
    if (areaWidth_ <= 0 && areaHeight_ <= 0) {
        vqRect client;
        getClientRect(client);
        w = client.width();
        h = client.height();
    }
    // The conversion to int drops the fraction toward zero, as the placement rule wants.
    return vqPoint(int((w - picture.getWidth()) * 0.5 + offsetX_),
                   int((h - picture.getHeight()) * 0.5 + offsetY_));
}

void vqPictureButton::drawPicture(vqDevice& device) {
    vqPicture* picture = choosePicture();
    if (!picture) return;
    vqPoint at = picturePosition(*picture);
    picture->draw(device, at.x, at.y, picture->getWidth());
}

bool vqPictureButton::draw(vqEvent&) {
    if (isWindowless()) {
        // Over whatever the host painted there.
        vqPaintDevice device(this);
        drawPicture(device);
        return true;
    }
    vqOffscreenDevice buffer(this);
    drawBackground(buffer);
    drawPicture(buffer);
    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    return true;
}

bool vqPictureButton::onMouseDown(vqEvent& event) {
    if (isDisabled()) return true;
    std::shared_ptr<const bool> alive = lifeToken();
    vqDragCtl::onMouseDown(event);
    if (*alive && getNotifyOnPress()) notifyClick();
    if (*alive) onMouseMove(event);
    return false;
}

bool vqPictureButton::onMouseMove(vqEvent& event) {
    bool wasInside = isMouseInside();
    std::shared_ptr<const bool> alive = lifeToken();
    vqDragCtl::onMouseMove(event);
    // The hover and on-hover looks follow the pointer in and out.
    if (*alive && isMouseInside() != wasInside) redraw();
    return false;
}

bool vqPictureButton::onMouseUp(vqEvent& event) {
    bool wasInside = isMouseInside();
    std::shared_ptr<const bool> alive = lifeToken();
    bool suppressed = suppressClick_;
    suppressClick_ = true;
    vqDragCtl::onMouseUp(event);
    if (!*alive) return false;
    suppressClick_ = suppressed;
    if (wasInside && !getNotifyOnPress())
        notifyClick();
    else
        redraw();
    return false;
}

bool vqPictureButton::onDoubleClick(vqEvent& event) {
    std::shared_ptr<const bool> alive = lifeToken();
    // The release of whatever button this is (the spin button and the picture slider have their
    // own).
    onMouseUp(event);
    if (*alive && reportDoubleClicks_) notifyChange(vqClick{2});
    return false;
}

// ---- vqTriPictureButton ----

vqTriPictureButton::vqTriPictureButton(const vqRect& rect, vqWindow* parent, int id)
    : vqDragCtl(rect, parent, "", id, 0) {
    vqTriPictureButton::initialize();
    create();
}

vqTriPictureButton::~vqTriPictureButton() = default;

void vqTriPictureButton::initialize() {
    buttonType_ = 3;
    state_ = 0;
    for (int i = 0; i < kSlotCount; ++i) {
        bitmapIds_[i] = 0;
        pictures_[i] = nullptr;
    }
}

void vqTriPictureButton::setPicture(Slot slot, int bitmapId) {
    if (bitmapIds_[slot] == bitmapId) return;
    bitmapIds_[slot] = bitmapId;
    pictures_[slot] = bitmapId ? getCachedPicture(bitmapId) : nullptr;
    redraw();
}

void vqTriPictureButton::setPicture1(int bitmapId) { setPicture(kState0, bitmapId); }
void vqTriPictureButton::setPicture2(int bitmapId) { setPicture(kDisabled, bitmapId); }
void vqTriPictureButton::setPicture3(int bitmapId) { setPicture(kState1, bitmapId); }
void vqTriPictureButton::setPicture4(int bitmapId) { setPicture(kState2, bitmapId); }

void vqTriPictureButton::setButtonType(int type) {
    buttonType_ = type;
    redraw();
}

void vqTriPictureButton::setState(int state) {
    state_ = state;
    redraw();
}

void vqTriPictureButton::advanceState() {
    if (state_ >= 0 && state_ <= 2) state_ = (state_ + 1) % 3;
    redraw();
}

vqPicture* vqTriPictureButton::choosePicture() {
    vqPicture* chosen = pictures_[kState0];
    if (isDisabled())
        chosen = pictures_[kDisabled];
    else if (state_ == 1)
        chosen = pictures_[kState1];
    else if (state_ == 2)
        chosen = pictures_[kState2];
    return chosen ? chosen : pictures_[kState0];
}

bool vqTriPictureButton::draw(vqEvent&) {
    vqPaintDevice device(this);
    if (vqPicture* picture = choosePicture()) picture->draw(device, 0, 0, picture->getWidth());
    return true;
}

bool vqTriPictureButton::onMouseDown(vqEvent& event) {
    if (isDisabled()) return true;
    std::shared_ptr<const bool> alive = lifeToken();
    vqDragCtl::onMouseDown(event);
    if (*alive && getNotifyOnPress()) notifyClick();
    return false;
}

bool vqTriPictureButton::onMouseMove(vqEvent& event) {
    return vqDragCtl::onMouseMove(event);
}

bool vqTriPictureButton::onMouseUp(vqEvent& event) {
    std::shared_ptr<const bool> alive = lifeToken();
    bool suppressed = suppressClick_;
    suppressClick_ = true;
    vqDragCtl::onMouseUp(event);
    if (!*alive) return false;
    suppressClick_ = suppressed;
    // Every release is a click, wherever the pointer is.
    if (!getNotifyOnPress()) notifyClick();
    return false;
}
