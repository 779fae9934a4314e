// The mouse on a workspace frame: a press grabs an edge or corner (a rail drag), the scroller's
// thumb, or a tab; moves drag rails, reorder the pressed tab along the row or drag it out over
// the workspace; the release drops a dragged tab, or clicks: selects a tab or closes the selected
// panel from its close box.

#include <algorithm>

#include "app/panels/vq_panel.h"
#include "app/workspace/vq_frame.h"
#include "app/workspace/vq_frame_pictures.h"
#include "app/workspace/vq_frame_tree.h"
#include "app/workspace/vq_frame_window.h"
#include "platform/ui/cursor.h"


namespace {

// Cursors of the gestures.
constexpr int kTabReorderCursor = 360;
constexpr int kTabDragOutCursor = 361;
constexpr int kCornerCursor = 362;
constexpr int kLeftRightCursor = 363;
constexpr int kUpDownCursor = 364;

// Grab kinds: 1 top, 2 bottom, 3 left, 4 right edge; 5 top-right, 6 bottom-right, 7 top-left,
// 8 bottom-left corner.
enum : int { kGrabTop = 1, kGrabBottom, kGrabLeft, kGrabRight, kGrabTopRight, kGrabBottomRight,
             kGrabTopLeft, kGrabBottomLeft };

void setFrameCursor(int id) {
    platform::setCursor(id < 0 ? platform::Cursor::of(platform::StdCursor::Arrow)
                               : platform::Cursor::fromResource(id));
}

int cursorOfGrab(int kind) {
    if (kind >= kGrabTopRight) return kCornerCursor;
    return kind == kGrabLeft || kind == kGrabRight ? kLeftRightCursor : kUpDownCursor;
}

}  // namespace

vqPoint vqFrame::toHolder(int x, int y) const {
    vqRect r;
    getRect(r);
    return vqPoint(x + r.left(), y + r.top());
}

int vqFrame::edgeZoneAt(int x, int y) const {
    const int w = clientWidth();
    const int h = clientHeight();
    const bool left = x < RailGrab;
    const bool right = x > w - RailGrab;
    const bool top = y < RailGrab;
    const bool bottom = y > h - RailGrab;
    if (left && top) return kGrabTopLeft;
    if (left && bottom) return kGrabBottomLeft;
    if (right && top) return kGrabTopRight;
    if (right && bottom) return kGrabBottomRight;
    if (left) return kGrabLeft;
    if (right) return kGrabRight;
    if (top) return kGrabTop;
    return bottom ? kGrabBottom : 0;
}

// ---------------------------------------------------------------------------- the press

bool vqFrame::onMouseDown(vqEvent& event) {
    const int x = event.point.x;
    const int y = event.point.y;
    setKeyboardFocus(this);
    thumbDragging_ = reordering_ = draggingOut_ = tabPressed_ = edgeGrab_ = false;
    pressPoint_ = vqPoint(x, y);
    rails_.clear();
    cascadeRails_ = !event.controlDown;
    if (!grabEdge(x, y, event.controlDown)) {
        pressScroller(x, y);
        pressTab(x);
        // A press on the close box or beside the tabs presses none; its release may still click.
        if (!tabPressed_) pressX_ = x;
    }
    captureMouse();
    return true;
}

bool vqFrame::grabEdge(int x, int y, bool controlDown) {
    vqFrameWindow* window = frameWindow();
    if (!window || window->isOnOuterMargin(toHolder(x, y))) return false;
    const int kind = edgeZoneAt(x, y);
    if (kind == 0) return false;
    vqRect r;
    getRect(r);
    grabKind_ = kind;
    switch (kind) {
        case kGrabTopLeft: anchor_ = vqPoint(r.left(), r.top()); break;
        case kGrabBottomLeft: anchor_ = vqPoint(r.left(), r.bottom()); break;
        case kGrabTopRight: anchor_ = vqPoint(r.right(), r.top()); break;
        case kGrabBottomRight: anchor_ = vqPoint(r.right(), r.bottom()); break;
        case kGrabLeft: anchor_ = vqPoint(r.left(), y + r.top()); break;
        case kGrabRight: anchor_ = vqPoint(r.right(), y + r.top()); break;
        case kGrabTop: anchor_ = vqPoint(x + r.left(), r.top()); break;
        default: anchor_ = vqPoint(x + r.left(), r.bottom()); break;
    }
    edgeGrab_ = true;
    if (controlDown) window->markRailsAt(anchor_.x, anchor_.y, rails_);
    else window->collectRailsAt(anchor_.x, anchor_.y, rails_);
    return true;
}

void vqFrame::pressScroller(int x, int y) {
    if (!tabsOverflow()) return;
    if (y < kBorder + kBandGap || y > kBorder + kBandGap + pictureHeight(vqFramePictures::kThumbGrip)) return;
    if (kBorder + thumbPos_ <= x && x <= kBorder + thumbPos_ + thumbWidth_) {
        thumbDragging_ = true;
        thumbPosAtGrab_ = thumbPos_;
        grabOffset_ = x - kBorder;
        return;
    }
    thumbPos_ += x < kBorder + thumbPos_ ? -thumbWidth_ : thumbWidth_;
    thumbPos_ = std::clamp(thumbPos_, 0, std::max(0, clientWidth() - 2 * kBorder - thumbWidth_));
    redraw();
}

void vqFrame::pressTab(int x) {
    const int y = pressPoint_.y;
    const int top = tabRowTop();
    if (y < top || y > top + tabHeight()) return;
    pressX_ = x;
    int x0 = kBorder - tabScroll_;
    for (int i = 0; i < panelCount(); ++i) {
        const int end = x0 + tabWidth(panels_[size_t(i)]->getTabLabelWidth());
        const int box = x0 + pictureWidth(vqFramePictures::kSelectedLeft);
        if (i == selectedIndex_ && box <= x && x <= box + pictureWidth(vqFramePictures::kCloseBox)) return;
        if (x0 <= x && x <= end) {
            pressedIndex_ = i;
            tabPressed_ = true;
            return;
        }
        x0 = end + kTabGap;
    }
}

// ---------------------------------------------------------------------------- moving

bool vqFrame::onMouseMove(vqEvent& event) {
    const int x = event.point.x;
    const int y = event.point.y;
    if (!getParent()) {
        setFrameCursor(-1);
        return true;
    }
    const bool gesture = reordering_ || draggingOut_ || tabPressed_ || edgeGrab_;
    if (!gesture && (x < 0 || y < 0 || x > clientWidth() || y > clientHeight())) {
        setFrameCursor(-1);
        return false;
    }
    if (edgeGrab_) {
        dragRails(x, y);
        setFrameCursor(cursorOfGrab(grabKind_));
        return true;
    }
    if (tabPressed_) {
        dragTab(x, y);
        return true;
    }
    if (thumbDragging_) {
        thumbPos_ = std::clamp(x - kBorder - grabOffset_ + thumbPosAtGrab_, 0,
                               std::max(0, clientWidth() - 2 * kBorder - thumbWidth_));
        redraw();
        setFrameCursor(-1);
        return true;
    }
    hoverCursor(x, y);
    return true;
}

void vqFrame::dragRails(int x, int y) {
    vqFrameWindow* window = frameWindow();
    if (!window) return;
    vqPoint target(anchor_.x + x - pressPoint_.x, anchor_.y + y - pressPoint_.y);
    vqFrameTree* tree = window->getTree();
    if (cascadeRails_) {
        for (vqFrameTreeNode* rail : rails_)
            rail->dragRail(target, tree->root.get());
    } else {
        for (vqFrameTreeNode* rail : rails_)
            rail->clampDrag(target);
        for (vqFrameTreeNode* rail : rails_)
            rail->applyDrag(target);
    }
    window->layoutDirty();
    window->refreshDirty();
    // The frame itself may have moved: the grabbed edge follows its new rectangle.
    vqRect r;
    getRect(r);
    if (grabKind_ == kGrabTop || grabKind_ == kGrabTopRight) anchor_.y = r.top();
    if (grabKind_ == kGrabLeft || grabKind_ == kGrabBottomLeft) anchor_.x = r.left();
    if (grabKind_ == kGrabTopLeft) anchor_ = vqPoint(r.left(), r.top());
}

void vqFrame::dragTab(int x, int y) {
    if (!reordering_ && !draggingOut_ && x == pressX_) return;
    const int scroller = tabsOverflow() ? pictureHeight(vqFramePictures::kThumbGrip) + 2 : 0;
    const bool inRow = kBorder <= x && x <= clientWidth() - kBorder && kBorder <= y &&
                       y <= kBorder + kBandGap + tabHeight() + scroller;
    if (inRow) {
        setFrameCursor(kTabReorderCursor);
        reordering_ = true;
        draggingOut_ = false;
        if (highlightZone_ != kTabHighlight) {
            highlightZone_ = kTabHighlight;
            redraw();
        }
        reorderTab(x);
        return;
    }
    setFrameCursor(kTabDragOutCursor);
    reordering_ = false;
    draggingOut_ = true;
    if (vqFrameWindow* window = frameWindow())
        window->updateDragFeedback(this, pressedIndex_, toHolder(x, y));
}

void vqFrame::reorderTab(int x) {
    const int pressed = pressedIndex_;
    int x0 = kBorder - tabScroll_;
    for (int i = 0; i < panelCount(); ++i) {
        const int w = tabWidth(panels_[size_t(i)]->getTabLabelWidth());
        const int start = x0;
        x0 += w + kTabGap;
        if (i == pressed) continue;
        if (start <= x && x <= start + w / 2.0) {
            if (i - 1 != pressed) moveTab(pressed, i < pressed ? i : i - 1);
        } else if (start + w / 2.0 < x && x <= start + w) {
            if (i + 1 != pressed) moveTab(pressed, i < pressed ? i + 1 : i);
        } else {
            continue;
        }
        redraw();
        return;
    }
}

void vqFrame::moveTab(int from, int to) {
    vqPanel* selected = getPanelAt(selectedIndex_);
    vqPanel* moved = panels_[size_t(from)];
    panels_.erase(panels_.begin() + from);
    panels_.insert(panels_.begin() + to, moved);
    pressedIndex_ = to;
    const auto found = std::find(panels_.begin(), panels_.end(), selected);
    if (selected) selectedIndex_ = int(found - panels_.begin());
    scrollTabIntoView(pressedIndex_);
}

void vqFrame::hoverCursor(int x, int y) {
    vqFrameWindow* window = frameWindow();
    const int kind = window && !window->isOnOuterMargin(toHolder(x, y)) ? edgeZoneAt(x, y) : 0;
    setFrameCursor(kind ? cursorOfGrab(kind) : -1);
}

// ---------------------------------------------------------------------------- the release

bool vqFrame::onMouseUp(vqEvent& event) {
    const int x = event.point.x;
    const int y = event.point.y;
    releaseMouse();
    setFrameCursor(-1);
    const bool wasGesture = edgeGrab_ || draggingOut_ || reordering_ || thumbDragging_;
    const bool dropping = draggingOut_;
    const int dropped = pressedIndex_;
    if (reordering_) {
        highlightZone_ = kNoHighlight;
        redraw();
    }
    thumbDragging_ = draggingOut_ = tabPressed_ = edgeGrab_ = reordering_ = false;
    // Dropping may retire this frame: nothing of it is touched after the drop.
    if (dropping) {
        if (vqFrameWindow* window = frameWindow()) window->dropPanel(this, dropped, toHolder(x, y));
        return true;
    }
    if (!wasGesture) clickTab(x, y);
    return true;
}

void vqFrame::clickTab(int x, int y) {
    const int top = tabRowTop();
    int x0 = kBorder - tabScroll_;
    for (int i = 0; i < panelCount(); ++i) {
        const int end = x0 + tabWidth(panels_[size_t(i)]->getTabLabelWidth());
        const int box = x0 + pictureWidth(vqFramePictures::kSelectedLeft);
        const int boxTop = top + 6;
        if (i == selectedIndex_ && box <= x && x <= box + pictureWidth(vqFramePictures::kCloseBox) &&
            boxTop <= y && y <= boxTop + pictureHeight(vqFramePictures::kCloseBox)) {
            removePanelAt(i);
            vqFrameWindow* window = frameWindow();
            if (panels_.empty() && window) {
                window->removeEmptyFrame();
                return;
            }
            redraw();
            return;
        }
        if (top <= y && y <= top + tabHeight() && x0 <= x && x <= end) {
            if (i != selectedIndex_) selectPanel(i, true);
            return;
        }
        x0 = end + kTabGap;
    }
}
