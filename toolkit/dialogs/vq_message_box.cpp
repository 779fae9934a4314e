// The "Attention !" message box window and vqMessage.

#include "toolkit/dialogs/vq_message_box.h"

#include <algorithm>

#include "platform/draw/canvas.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/test_modal.h"
#include "platform/ui/window.h"
#include "platform/ui/window_geometry.h"
#include "platform/utf8.h"
#include "toolkit/dialogs/vq_message.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_layer_rect.h"
#include "toolkit/window/vq_loops.h"

namespace {

bool alertsSuppressed = false;
bool alertShowing = false;
vqWindow* shownBox = nullptr;

constexpr platform::Rgb kFace{240, 240, 240};
constexpr platform::Rgb kButtonFace{225, 225, 225};
constexpr platform::Rgb kButtonFacePressed{204, 228, 247};
constexpr platform::Rgb kButtonEdge{173, 173, 173};
constexpr platform::Rgb kDefaultEdge{0, 120, 215};

// The window rectangle of a box with this client size: over the owner's window, else centred on
// the screen, and kept on the screen.
vqRect placeBox(int width, int height, platform::Win* owner) {
    platform::Size screen = platform::screenSize();
    platform::Rect around = owner ? platform::windowRect(platform::topLevelOf(owner))
                                  : platform::Rect{0, 0, screen.width, screen.height};
    int x = around.left + (around.width() - width) / 2;
    int y = around.top + (around.height() - height) / 3;
    x = std::clamp(x, 0, std::max(0, screen.width - width));
    y = std::clamp(y, 0, std::max(0, screen.height - height));
    return {x, y, x + width, y + height};
}

}  // namespace

platform::Font vqMessageBox::font() {
    platform::Font f;
    f.face = "MS Sans Serif";
    f.px = 13;
    return f;
}

vqMessageBox::vqMessageBox(const char* text, platform::Win* owner)
    : vqWindow({0, 0, 1, 1}, nullptr, kMessageTitle,
               vqWindowOptions{.visible = false, .topLevel = true}),
      message_(platform::toValidUtf8(text ? text : "")) {
    // The text decides the size: wrapped at the widest line the box allows, as tall as it needs
    // up to what the screen can show.
    platform::Size screen = platform::screenSize();
    int maxTextWidth = std::max(kMinTextWidth, std::min(kMaxTextWidth, screen.width - 2 * kMargin));
    platform::Size measured = platform::measureText(font(), message_, maxTextWidth,
                                                    platform::TextFormat::WordBreak);
    int textWidth = std::clamp(measured.width, kMinTextWidth, maxTextWidth);
    int chrome = kMargin + kButtonGap + kButtonHeight + kBottomMargin;
    int maxTextHeight = std::max(0, screen.height - 40 - chrome);
    int textHeight = std::min(measured.height, maxTextHeight);
    int width = textWidth + 2 * kMargin;
    int height = textHeight + chrome;
    text_ = vqRect(kMargin, kMargin, kMargin + textWidth, kMargin + textHeight);
    int bx = (width - kButtonWidth) / 2;
    int by = kMargin + textHeight + kButtonGap;
    button_ = vqRect(bx, by, bx + kButtonWidth, by + kButtonHeight);
    rect_ = placeBox(width, height, owner);
    setCenterOnCreate(false);
    create();
}

vqMessageBox::~vqMessageBox() = default;

bool vqMessageBox::onButton(const vqPoint& p) const {
    return toLayerRect(button_).contains(platform::Point{p.x, p.y});
}

bool vqMessageBox::draw(vqEvent&) {
    vqPaintDevice device(this);
    platform::Canvas* dc = device.getDC();
    if (!dc) return false;
    vqRect client;
    getClientRect(client);
    dc->fillRect(toLayerRect(client), platform::Brush::solid(kFace));

    dc->setFont(font());
    dc->setTextColor({0, 0, 0});
    dc->setBackgroundMode(platform::BackgroundMode::Transparent);
    int saved = dc->save();
    dc->intersectClip(toLayerRect(text_));
    dc->drawText(message_, toLayerRect(text_), platform::TextFormat::WordBreak);
    dc->restore(saved);

    platform::Rect b = toLayerRect(button_);
    bool down = pressed_ && inside_;
    dc->fillRect(b, platform::Brush::solid(down ? kButtonFacePressed : kButtonFace));
    dc->frameRect(b, platform::Brush::solid(kDefaultEdge));
    dc->frameRect({b.left + 1, b.top + 1, b.right - 1, b.bottom - 1},
                  platform::Brush::solid(down ? kDefaultEdge : kButtonEdge));
    dc->drawText("OK", b,
                 platform::TextFormat::Center | platform::TextFormat::VCenter |
                     platform::TextFormat::SingleLine);
    dc->focusRect({b.left + 3, b.top + 3, b.right - 3, b.bottom - 3});
    return false;
}

bool vqMessageBox::onMouseDown(vqEvent& event) {
    if (onButton(event.point)) {
        pressed_ = inside_ = true;
        captureMouse();
        invalidateNative();
    }
    return false;
}

bool vqMessageBox::onMouseMove(vqEvent& event) {
    if (!pressed_) return false;
    bool inside = onButton(event.point);
    if (inside != inside_) {
        inside_ = inside;
        invalidateNative();
    }
    return false;
}

bool vqMessageBox::onMouseUp(vqEvent& event) {
    if (!pressed_) return false;
    pressed_ = false;
    releaseMouse();
    invalidateNative();
    if (onButton(event.point)) close();
    return false;
}

bool vqMessageBox::onKeyDown(vqEvent& event) {
    const int key = event.keyCode();
    if (key == 13 || key == ' ' || key == 27) close();
    return false;
}

bool vqMessageBox::onOtherMessage(vqEvent& event) {
    // The display's close button answers the box like OK; the box itself goes with its loop.
    const platform::Msg* msg = event.layerMessage();
    if (msg && msg->kind == platform::MsgKind::Close) {
        close();
        return false;
    }
    return true;
}

void vqMessageBox::close() {
    if (done_) return;
    done_ = true;
    vqEndLoop();
}

// ---- vqMessage ----

bool vqAlertsSuppressed() {
    return alertsSuppressed;
}

void vqSetAlertsSuppressed(bool suppressed) {
    alertsSuppressed = suppressed;
}

bool vqIsAlertShowing() {
    return alertShowing;
}

void vqSetAlertShowing(bool showing) {
    alertShowing = showing;
}

vqWindow* vqGetMessageBox() {
    return shownBox;
}

void vqMessage(const char* text, vqWindow* owner) {
    if (alertsSuppressed || alertShowing) return;
    alertShowing = true;
    platform::Win* ownerWin = owner ? owner->getNativeHandle() : nullptr;
    if (!ownerWin) {
        vqWindow* loop = vqGetLoopWindow();
        ownerWin = loop ? loop->getNativeHandle() : vqGetFrameWindow();
    }
    if (!platform::isWin(ownerWin)) ownerWin = nullptr;

    vqMessageBox box(text, ownerWin);
    if (box.getNativeHandle()) {
        shownBox = &box;
        box.show();
        // A test that requires its modal windows answered answers this one too; one that did not
        // expect it ends it unanswered, and fails, rather than waiting for a user who never comes.
        platform::test::ModalRequest request;
        request.dialog = box.getNativeHandle();
        request.kind = platform::test::ModalKind::MessageBox;
        if (platform::detail::offerToResponder(request,
                                               "the message box (\"" + box.message() + "\")")) {
            vqRunModalLoop(&box);
        }
        shownBox = nullptr;
    }
    alertShowing = false;
}
