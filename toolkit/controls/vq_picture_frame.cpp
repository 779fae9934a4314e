// The picture frame: its copy of the picture, the click that selects it, and its drawing.

#include "toolkit/controls/vq_picture_frame.h"

#include <cstring>
#include <memory>

#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"
#include "toolkit/graphics/vq_picture.h"

namespace {

// The border of a selected frame, in 16-bit channels (211, 27, 24 in 8 bits).
const vqColor kPictureFrameSelectedFrameRed(54066, 6946, 6291, vqColor::kRGB);

}  // namespace

vqPictureFrame::vqPictureFrame(const vqRect& rect, vqWindow* parent, int id)
    : vqControl(rect, parent, "", id) {
    vqPictureFrame::initialize();
    create();
    setPicture(nullptr);
}

vqPictureFrame::~vqPictureFrame() {
    delete picture_;
}

void vqPictureFrame::initialize() {
    frameColor_ = vqColor(0, 0, 0, vqColor::kRGB);
    frameThickness_ = 1;
    selected_ = false;
    selectable_ = true;
    picture_ = nullptr;
}

void vqPictureFrame::getTypeName(char* out) const {
    std::strcpy(out, "vqPictureFrame");
}

void vqPictureFrame::setPicture(const vqPicture* picture) {
    // The picture given may be this frame's own: the copy is made before the old one goes.
    vqPicture* replacement = nullptr;
    if (picture) {
        replacement = new vqPicture(picture, 0, 0);
    } else {
        vqRect client;
        getClientRect(client);
        replacement = new vqPicture(client.width(), client.height(), 24);
    }
    delete picture_;
    picture_ = replacement;
}

void vqPictureFrame::setSelected(bool selected, bool notify) {
    if (!selectable_) return;
    selected_ = selected;
    redraw();
    if (notify) notifyChange(selected_);
}

void vqPictureFrame::select() {
    if (!selectable_) return;
    selected_ = true;
    redraw();
    notifyChange(true);
}

bool vqPictureFrame::onMouseUp(vqEvent&) {
    select();
    return true;
}

bool vqPictureFrame::onDoubleClick(vqEvent& event) {
    std::shared_ptr<const bool> alive = lifeToken();
    notifyChange(vqClick{2});
    if (*alive) onMouseUp(event);
    return true;
}

bool vqPictureFrame::draw(vqEvent&) {
    vqOffscreenDevice buffer(this);
    vqRect client;
    getClientRect(client);
    client.moveToOrigin();
    buffer.fillRect(client, vqBrush(vqColor(0, 0, 0, vqColor::kRGB)));
    if (picture_) picture_->draw(buffer, 0, 0, client.width());

    // The border grows inward one pixel at a time; a border wider than half the frame stops
    // where nothing is left to frame.
    vqBrush border(selected_ ? kPictureFrameSelectedFrameRed : frameColor_);
    vqRect ring = client;
    for (int n = borderWidth(); n > 0 && ring.width() > 0 && ring.height() > 0; --n) {
        buffer.frameRect(ring, border);
        ring.set(ring.left() + 1, ring.top() + 1, ring.right() - 1, ring.bottom() - 1);
    }
    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    return false;
}
