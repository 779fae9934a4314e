// The draggable control base: press recording, drag tracking over the windows under the pointer,
// and the drop or the plain release.

#include "toolkit/controls/vq_drag_ctl.h"

#include <cstdlib>

#include "platform/ui/window_geometry.h"
#include "toolkit/graphics/vq_device.h"

namespace {

// The program's current drag kind, valid from a press to its release.
int gCurrentDragKind = 0;

// floor(a / b) for b > 0.
int floorDivideRows(int a, int b) {
    int q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

void vqDragCtl::publishDragKind() {
    gCurrentDragKind = getDragKind();
}

int vqDragCtl::currentDragKind() {
    return gCurrentDragKind;
}

vqDragCtl::vqDragCtl(const vqRect& rect, vqWindow* parent, const char* name, int id, int dragData)
    : vqControl(rect, parent, name, id), dragData_(dragData) {}

vqDragCtl::~vqDragCtl() = default;

vqPoint vqDragCtl::toScreen(const vqPoint& client) {
    // A windowless control's points are its host's, whose native window getNativeHandle answers.
    platform::Point origin = platform::clientOrigin(getNativeHandle());
    return vqPoint(client.x + origin.x, client.y + origin.y);
}

vqWindow* vqDragCtl::windowAtScreen(const vqPoint& screen) {
    vqWindow* w = vqWindowFromNative(platform::winAt({screen.x, screen.y}));
    return w == this ? nullptr : w;
}

vqEvent vqDragCtl::eventFor(vqWindow* w, const vqEvent& event, const vqPoint& screen) {
    vqEvent moved = event;
    platform::Point origin = platform::clientOrigin(w->getNativeHandle());
    moved.point.set(screen.x - origin.x, screen.y - origin.y);
    moved.window = w;
    return moved;
}

bool vqDragCtl::onMouseDown(vqEvent& event) {
    altAtPress_ = event.altDown;
    publishDragKind();
    pressPoint_ = event.point;
    pressed_ = true;
    dragging_ = movedSincePress_ = false;
    lastRow_ = 0;
    over_ = target_ = nullptr;
    targetAlive_.reset();
    // The release that ended a double click sent no click; this press starts afresh.
    suppressClick_ = false;
    return vqControl::onMouseDown(event);
}

bool vqDragCtl::onDoubleClick(vqEvent&) {
    notifyChange(vqClick{2});
    suppressClick_ = true;
    return true;
}

void vqDragCtl::reportRow(const vqEvent& event) {
    if (!pressed_ || !isMouseDown() || !getTrackWhileIdle()) return;
    vqRect client;
    getClientRect(client);
    if (client.height() <= 0) return;
    int y = event.point.y;
    if (isWindowless()) {
        // A windowless control's points are its host's.
        vqRect inHost;
        rectInHost(inHost, true);
        y -= inHost.top();
    }
    int row = floorDivideRows(y, client.height());
    if (row == lastRow_) return;
    lastRow_ = row;
    if (row != 0) notifyChange(vqRowSweep{row});
}

bool vqDragCtl::onMouseMove(vqEvent& event) {
    std::shared_ptr<const bool> alive = lifeToken();
    vqControl::onMouseMove(event);
    if (!*alive || !pressed_ || !isMouseDown()) return false;
    if (event.point.x != pressPoint_.x || event.point.y != pressPoint_.y) movedSincePress_ = true;
    reportRow(event);
    if (!*alive) return false;
    if (!dragging_) {
        bool mayDrag = canStartDrag() || gCurrentDragKind != 0;
        if (!movedSincePress_ || dragData_ == 0 || !mayDrag) return false;
        dragging_ = true;
    }
    trackDrag(event);
    return false;
}

void vqDragCtl::eraseFeedback() {
    if (!feedbackShown_) return;
    drawDragFeedback();
    feedbackShown_ = false;
}

void vqDragCtl::drawDragFeedback() {
    vqWindow* host = getWindowedHost();
    if (!host || !host->getNativeHandle()) return;
    // The control's size, centred on the pointer, in the host's client coordinates.
    vqPoint screen = toScreen(lastDragPoint_);
    platform::Point origin = platform::clientOrigin(host->getNativeHandle());
    vqRect client;
    getClientRect(client);
    vqRect r;
    r.setXYWH(screen.x - origin.x - client.width() / 2, screen.y - origin.y - client.height() / 2,
              client.width(), client.height());
    vqDevice device(host, true);
    device.drawFocusRect(r);
}

void vqDragCtl::leaveTarget(vqEvent& event, const vqPoint& screen) {
    if (target_ && targetAlive_ && *targetAlive_) {
        vqEvent there = eventFor(target_, event, screen);
        target_->onDragLeave(this, there);
    }
    target_ = nullptr;
    targetAlive_.reset();
}

void vqDragCtl::trackDrag(vqEvent& event) {
    eraseFeedback();
    vqPoint screen = toScreen(event.point);
    vqWindow* under = windowAtScreen(screen);
    if (under != over_) {
        leaveTarget(event, screen);
        over_ = under;
        if (under) {
            vqEvent there = eventFor(under, event, screen);
            if (under->canAcceptDrop(this, there)) {
                target_ = under;
                targetAlive_ = under->lifeToken();
            }
        }
    }
    // Every step shows the feedback unless an accepting target says otherwise.
    bool feedback = true;
    if (target_ && targetAlive_ && *targetAlive_) {
        std::shared_ptr<const bool> alive = lifeToken();
        vqEvent there = eventFor(target_, event, screen);
        target_->onDragOver(this, there, &feedback);
        if (!*alive) return;
    }
    lastDragPoint_ = event.point;
    if (feedback) {
        feedbackShown_ = true;
        drawDragFeedback();
    }
}

void vqDragCtl::endPressQuietly() {
    bool suppressed = suppressClick_;
    suppressClick_ = true;
    std::shared_ptr<const bool> alive = lifeToken();
    vqEvent none;
    vqControl::onMouseUp(none);
    if (*alive) suppressClick_ = suppressed;
}

void vqDragCtl::notifyClick() {
    notifyChange(vqClick{1});
}

bool vqDragCtl::onMouseUp(vqEvent& event) {
    bool dropping = false;
    vqWindow* target = nullptr;
    vqPoint screen = toScreen(event.point);
    gCurrentDragKind = 0;
    if (pressed_ && dragging_) {
        // The window under the release point decides, whatever the last move found.
        if (windowAtScreen(screen) != over_) {
            std::shared_ptr<const bool> alive = lifeToken();
            trackDrag(event);
            if (!*alive) return false;
        }
        eraseFeedback();
        bool farEnough = std::abs(event.point.x - pressPoint_.x) >= kDropDistance ||
                         std::abs(event.point.y - pressPoint_.y) >= kDropDistance;
        target = target_ && targetAlive_ && *targetAlive_ ? target_ : nullptr;
        dropping = farEnough && target;
        if (!dropping) leaveTarget(event, screen);
    }
    std::shared_ptr<const bool> targetAlive = targetAlive_;
    pressed_ = dragging_ = false;
    over_ = target_ = nullptr;
    targetAlive_.reset();
    if (!dropping) return vqControl::onMouseUp(event);

    std::shared_ptr<const bool> alive = lifeToken();
    endPressQuietly();
    if (!*alive || !*targetAlive) return false;
    vqEvent there = eventFor(target, event, screen);
    target->onDrop(this, there);
    return false;
}
