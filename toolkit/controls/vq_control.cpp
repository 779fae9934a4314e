// The control base: click protocol, hover tracking, hit testing and parent notification; and
// the shared picture cache.

#include "toolkit/controls/vq_control.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/window_geometry.h"
#include "toolkit/graphics/vq_layer_rect.h"

vqControl::vqControl(const vqRect& rect, vqWindow* parent, const char* name, int id)
    : vqTabbedWindow(rect, parent, name, vqWindowOptions{}) {
    initialize();
    id_ = id;
}

vqControl::~vqControl() = default;

void vqControl::initialize() {
    mouseDown_ = false;
    statusText_[0] = '\0';
    hoverTracking_ = hoverState_ = disabled_ = false;
    id_ = 0;
    mouseInside_ = hoverHighlight_ = suppressClick_ = false;
}

void vqControl::getTypeName(char* out) const {
    std::strcpy(out, "vqControl");
}

void vqControl::disable() {
    disabled_ = true;
    redraw();
}

void vqControl::enable() {
    disabled_ = false;
    redraw();
}

bool vqControl::takeTabFocus() {
    setFocus(0);
    return true;
}

bool vqControl::takeBackTabFocus() {
    setFocus(0);
    return true;
}

void vqControl::setStatusText(const char* text) {
    size_t n = text ? std::min(std::strlen(text), sizeof(statusText_) - 1) : 0;
    if (n) std::memcpy(statusText_, text, n);
    statusText_[n] = '\0';
    hoverTracking_ = true;
}

void vqControl::notifyParent(vqControlChange change) {
    change.id = getReportedId();
    if (change.phase == vqChangePhase::ends) {
        // A parent that heard a drag begin hears it end, even from a control disabled since: it
        // may hold an undo step open until then.
        if (!dragReported_) return;
        dragReported_ = false;
    } else {
        if (disabled_) return;
        if (change.phase != vqChangePhase::single) {
            change.phase = dragReported_ ? vqChangePhase::continues : vqChangePhase::begins;
            dragReported_ = true;
        }
    }
    // The parent may delete this control: nothing of it is touched afterwards.
    vqPassControlChange(parent_, *this, change);
}

void vqControl::notifyChange(vqChangeValue value, int part) {
    notifyParent({std::move(value), vqChangePhase::single, 0, part});
}

void vqControl::notifyDragBegins(vqChangeValue value, int part) {
    notifyParent({std::move(value), vqChangePhase::begins, 0, part});
}

void vqControl::notifyDragContinues(vqChangeValue value, int part) {
    notifyParent({std::move(value), vqChangePhase::continues, 0, part});
}

void vqControl::notifyDragEnds(vqChangeValue value, int part) {
    notifyParent({std::move(value), vqChangePhase::ends, 0, part});
}

void vqControl::forwardChange(const vqControlChange& change, int part) {
    notifyParent({change.value, change.phase, 0, part});
}

bool vqControl::hitTest(const vqPoint& point) {
    vqRect r;
    if (isWindowless()) {
        rectInHost(r, true);
    } else {
        getClientRect(r);
        r.setXYWH(0, 0, r.width(), r.height());
    }
    if (point.x < r.left() || point.x > r.right() || point.y < r.top() || point.y > r.bottom()) {
        return false;
    }
    if (isWindowless()) return true;
    platform::Win* own = getNativeHandle();
    platform::Win* at = platform::childAt(own, {point.x, point.y},
                                          platform::ChildAt::SkipHidden |
                                              platform::ChildAt::SkipDisabled);
    return at == own;
}

bool vqControl::pointerOver(const vqEvent& event) {
    if (isWindowless()) {
        // A sibling drawn on top hides the control: only the window the host finds there counts.
        vqWindow* host = getWindowedHost();
        // (The host's own childAtPoint looks only at native windows when the host has one.)
        if (!host || host->windowlessChildAt(event.point.x, event.point.y) != this) return false;
    }
    return hitTest(event.point);
}

bool vqControl::onMouseDown(vqEvent&) {
    setKeyboardFocus(nullptr);
    mouseDown_ = true;
    mouseInside_ = true;
    captureMouse();
    redraw();
    return false;
}

bool vqControl::onMouseUp(vqEvent&) {
    bool wasInside = mouseInside_;
    releaseMouse();
    mouseInside_ = false;
    mouseDown_ = false;
    redraw();
    if (wasInside && !suppressClick_) notifyChange(vqClick{1});
    return false;
}

bool vqControl::onDoubleClick(vqEvent& event) {
    notifyChange(vqClick{2});
    onMouseUp(event);
    return false;
}

bool vqControl::onMouseMove(vqEvent& event) {
    if (hoverTracking_) {
        bool inside = hitTest(event.point);
        if (inside && !hoverState_) {
            hoverState_ = true;
            mouseInside_ = true;
            captureMouse();
            notifyChange(vqHover{true});
        } else if (!inside && hoverState_) {
            hoverState_ = false;
            releaseMouse();
            notifyChange(vqHover{false});
        }
    }
    bool over = pointerOver(event);
    if (over && !mouseInside_) {
        mouseInside_ = true;
        onMouseEnter(event.point);
    } else if (!over && mouseInside_) {
        mouseInside_ = false;
        onMouseLeave(event.point);
    }
    return false;
}

void vqControl::onMouseEnter(const vqPoint&) {
    if (hoverHighlight_) redraw();
}

void vqControl::onMouseLeave(const vqPoint&) {
    mouseInside_ = false;
    if (hoverHighlight_) redraw();
}
