// The draggable control base: press recording, drag tracking over the windows under the pointer,
// and the drop or the plain release.

#include "toolkit/controls/vq_drag_ctl.h"

#include <cstdlib>

#include "platform/ui/window_geometry.h"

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
    pressPoint_ = event.point;
    pressed_ = true;
    dragging_ = false;
    over_ = target_ = nullptr;
    targetAlive_.reset();
    return vqControl::onMouseDown(event);
}

bool vqDragCtl::onMouseMove(vqEvent& event) {
    vqControl::onMouseMove(event);
    if (!pressed_ || !isMouseDown()) return false;
    if (!dragging_) {
        bool moved = event.point.x != pressPoint_.x || event.point.y != pressPoint_.y;
        if (!moved || dragData_ == 0 || !canStartDrag()) return false;
        dragging_ = true;
    }
    trackDrag(event);
    return false;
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
    if (target_ && targetAlive_ && *targetAlive_) {
        vqEvent there = eventFor(target_, event, screen);
        bool feedback = true;
        target_->onDragOver(this, there, &feedback);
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
    std::shared_ptr<const bool> alive = lifeToken();
    if (notifyBeforeChange_) notifyParent(kNotifyBeforeChange, kControlNotification);
    if (*alive) notifyParent(kNotifyClicked, kControlNotification);
}

bool vqDragCtl::onMouseUp(vqEvent& event) {
    bool dropping = false;
    vqWindow* target = nullptr;
    vqPoint screen = toScreen(event.point);
    if (pressed_ && dragging_) {
        // The window under the release point decides, whatever the last move found.
        if (windowAtScreen(screen) != over_) trackDrag(event);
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
