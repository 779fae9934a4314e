// The eyedropper button and its pick loop.

#include "toolkit/controls/vq_dropper.h"

#include <memory>
#include <optional>

#include "platform/ui/cursor.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "toolkit/controls/vq_color_control.h"
#include "toolkit/window/vq_loops.h"

namespace {

// One turn of the pick loop's wait: the display (or a test) may move the pointer and press or
// release buttons meanwhile. The pointer input that arrived is thrown away, which still brings
// the button state and the pointer position up to date: nothing else of the interface runs
// while the colour is picked.
void dropperPickStep() {
    platform::EventLoop::sleep(vqDropper::kPickPollMs);
    platform::EventLoop::drop(platform::MouseFirst, platform::MouseLast);
}

// The 16-bit colour of a screen pixel: each byte as the high half of its channel.
vqColor dropperColorOf(const platform::Rgb& pixel) {
    return vqColor(static_cast<uint16_t>(pixel.r * 256), static_cast<uint16_t>(pixel.g * 256),
                   static_cast<uint16_t>(pixel.b * 256), vqColor::kRGB);
}

}  // namespace

vqDropper::vqDropper(const vqRect& rect, vqWindow* parent, int id, vqColorControl* target)
    : vqPictureButton(rect, parent, id) {
    target_ = target;
    platform::setWinText(getNativeHandle(), "Dropper");
    setNormalPicture(kDropperPicture);
    setOnPicture(kDropperOnPicture);
    setOnHoverPicture(kDropperPicture);
    setHoverPicture(kDropperPicture);
    setPressedPicture(kDropperPicture);
    setDisabledPicture(kDropperDisabledPicture);
}

vqDropper::~vqDropper() = default;

void vqDropper::initialize() {
    vqPictureButton::initialize();
    target_ = nullptr;
}

bool vqDropper::onMouseUp(vqEvent& event) {
    if (isDisabled()) return true;
    std::shared_ptr<const bool> alive = lifeToken();
    // The click starts the pick; what the parent hears is the colour picked: the release ends
    // the press as the button's does, without the click.
    suppressClick_ = true;
    vqDragCtl::onMouseUp(event);
    if (!*alive) return false;
    suppressClick_ = false;
    redraw();
    pickColor();
    return false;
}

void vqDropper::pickColor() {
    if (isDisabled()) return;
    std::shared_ptr<const bool> alive = lifeToken();
    setOn();
    redrawMarked(false);
    platform::setCursor(platform::Cursor::fromResource(kDropperCursor));
    releaseMouse();

    while (!vqIsMouseButtonDown())
        dropperPickStep();
    std::optional<vqColor> picked;
    while (vqIsMouseButtonDown()) {
        std::optional<platform::Rgb> pixel = platform::screenPixel(platform::cursorPos());
        if (pixel) picked = dropperColorOf(*pixel);
        if (pixel && target_) {
            target_->setColor(*picked);
            // Shown at once: the loop lets no paint through.
            target_->redrawMarked(false);
        }
        dropperPickStep();
    }
    // The release that ended the pick belongs to no window.
    platform::EventLoop::drop(platform::MouseFirst, platform::MouseLast);
    platform::setCursor(platform::Cursor::of(platform::StdCursor::Arrow));

    if (!*alive) return;
    setOff();
    redrawMarked(false);
    if (picked) notifyChange(*picked);
}
