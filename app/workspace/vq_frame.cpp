// The workspace frame: its panels, their selection, the tab measures and the tab scroller, and
// where a remembered panel would go.

#include "app/workspace/vq_frame.h"

#include <algorithm>
#include <cmath>

#include "app/panels/vq_panel.h"
#include "app/panels/vq_panel_child.h"
#include "app/workspace/vq_frame_holder_window.h"
#include "app/workspace/vq_frame_pictures.h"
#include "app/workspace/vq_frame_window.h"


vqFrame::vqFrame(const vqRect& rect, vqWindow* parent) : vqControl(rect, parent, "", 1) {
    create();
    setFrameRect(rect);
}

vqFrame::~vqFrame() {
    // Frames do not own panels: the ones still here wait, hidden, in the frame holder.
    vqFrameWindow* window = frameWindow();
    vqWindow* holder = window ? static_cast<vqWindow*>(window->getHolder()) : getParent();
    for (vqPanel* panel : panels_) {
        if (panel->getParent() != this) continue;
        panel->hide();
        panel->setParent(holder);
    }
    panels_.clear();
}

vqFrameWindow* vqFrame::frameWindow() const {
    vqWindow* holder = getParent();
    return holder ? dynamic_cast<vqFrameWindow*>(holder->getParent()) : nullptr;
}

const vqFramePictures* vqFrame::pictures() const {
    const vqFrameWindow* window = frameWindow();
    return window ? window->getFramePictures() : nullptr;
}

int vqFrame::pictureWidth(int id) const {
    const vqFramePictures* art = pictures();
    return art ? art->width(id) : 0;
}

int vqFrame::pictureHeight(int id) const {
    const vqFramePictures* art = pictures();
    return art ? art->height(id) : 0;
}

int vqFrame::clientWidth() const {
    vqRect r;
    getRect(r);
    return r.width();
}

int vqFrame::clientHeight() const {
    vqRect r;
    getRect(r);
    return r.height();
}

bool vqFrame::onResize(vqEvent&) {
    vqRect r;
    getRect(r);
    setFrameRect(r);
    invalidate(1, 1);
    dirty_ = true;
    return true;
}

void vqFrame::redraw() {
    markForRedraw();
    if (vqPanel* selected = getPanelAt(selectedIndex_)) selected->invalidate(1, 1);
}

// ---------------------------------------------------------------------------- measures

int vqFrame::tabWidth(int labelWidth) const {
    return pictureWidth(vqFramePictures::kSelectedLeft) + pictureWidth(vqFramePictures::kCloseBox) + 2 * kLabelMargin +
           labelWidth + pictureWidth(vqFramePictures::kSelectedRight);
}

int vqFrame::tabHeight() const {
    return pictureHeight(vqFramePictures::kSelectedMiddle);
}

bool vqFrame::tabsOverflow() const {
    return clientWidth() - 2 * kBorder < totalTabWidth_;
}

int vqFrame::tabRowTop() const {
    if (!tabsOverflow()) return kBorder + kBandGap;
    return kBorder + pictureHeight(vqFramePictures::kThumbGrip) + 2 * kBandGap;
}

vqRect vqFrame::contentRect(const vqRect& rect) const {
    int top = tabHeight() + kBorder;
    if (pictures() && pictures()->get(vqFramePictures::kThumbGrip)) {
        top += rect.width() - 2 * kBorder < totalTabWidth_
                   ? pictureHeight(vqFramePictures::kThumbGrip) + 2 * kBandGap
                   : kBandGap;
    }
    return vqRect(kBorder, top, rect.width() - kBorder, rect.height() - kBorder);
}

void vqFrame::clampThumb() {
    const int track = clientWidth() - 2 * kBorder;
    const int limit = std::min(thumbPos_, track - thumbWidth_);
    thumbPos_ = limit < 0 ? 0 : limit;
}

int vqFrame::measureTabs() {
    if (!pictures() || !pictures()->get(vqFramePictures::kSelectedLeft) || panels_.empty()) return 0;
    int total = int(panels_.size()) - 1;
    for (vqPanel* panel : panels_)
        total += tabWidth(panel->getTabLabelWidth());
    totalTabWidth_ = total;
    thumbWidth_ = 0;
    const int track = clientWidth() - 2 * kBorder;
    if (track < totalTabWidth_) {
        const int smallest = 2 * pictureWidth(vqFramePictures::kThumbGrip) + pictureWidth(vqFramePictures::kThumbRight) +
                             pictureWidth(vqFramePictures::kThumbLeft) + 1;
        const double proportional = double(track) / totalTabWidth_ * track;
        thumbWidth_ = proportional >= smallest ? int(proportional) : smallest;
        clampThumb();
    } else {
        thumbPos_ = 0;
    }
    return totalTabWidth_;
}

int vqFrame::tabIndexAt(int x) const {
    int x0 = kBorder - tabScroll_;
    for (int i = 0; i < panelCount(); ++i) {
        const int end = x0 + tabWidth(panels_[size_t(i)]->getTabLabelWidth());
        if (x0 <= x && x <= end) return i;
        x0 = end + kTabGap;
    }
    return -1;
}

// ---------------------------------------------------------------------------- placing

void vqFrame::setFrameRect(const vqRect& rect) {
    setRect(rect);
    measureTabs();
    const vqRect content = contentRect(rect);
    for (int i = 0; i < panelCount(); ++i) {
        vqPanel* panel = panels_[size_t(i)];
        panel->layout(content, i == selectedIndex_);
        storeFrameFraction(panel, rect);
    }
}

void vqFrame::storeFrameFraction(vqPanel* panel, const vqRect& rect) const {
    const vqFrameWindow* window = frameWindow();
    if (!window) return;
    const vqRect f = window->getFramesArea();
    if (f.width() <= 0 || f.height() <= 0) return;
    const double fractions[4] = {double(rect.left() - f.left()) / f.width(),
                                 double(rect.top() - f.top()) / f.height(),
                                 double(rect.right() - f.left()) / f.width(),
                                 double(rect.bottom() - f.top()) / f.height()};
    const bool negative = std::any_of(std::begin(fractions), std::end(fractions),
                                      [](double v) { return v < 0; });
    if (negative) panel->setFrameFraction(0, 0, 0, 0);
    else panel->setFrameFraction(fractions[0], fractions[1], fractions[2], fractions[3]);
}

void vqFrame::scrollTabIntoView(int index) {
    const int width = clientWidth();
    if (!tabsOverflow()) {
        thumbPos_ = 0;
        tabScroll_ = 0;
        return;
    }
    int x0 = kBorder - tabScroll_;
    for (int i = 0; i < panelCount(); ++i) {
        const int end = x0 + tabWidth(panels_[size_t(i)]->getTabLabelWidth());
        if (i == index) {
            if (x0 <= kBorder) tabScroll_ += x0 - kBorder;
            else if (end > width - 2 * kBorder) tabScroll_ += end - (width - 5);
            else return;
            const int track = width - 2 * kBorder;
            thumbPos_ = int(tabScroll_ * double(track - thumbWidth_) / (totalTabWidth_ - track) + 0.5);
            clampThumb();
            return;
        }
        x0 = end + kTabGap;
    }
}

void vqFrame::reparent(vqWindow* parent) {
    setParent(parent);
    for (vqPanel* panel : panels_)
        panel->setParent(this);
    vqRect r;
    getRect(r);
    setFrameRect(r);
    show();
    for (int i = 0; i < panelCount(); ++i) {
        if (i == selectedIndex_) panels_[size_t(i)]->show();
        else panels_[size_t(i)]->hide();
    }
}

// ---------------------------------------------------------------------------- panels

vqPanel* vqFrame::getPanelAt(int index) const {
    return index >= 0 && index < panelCount() ? panels_[size_t(index)] : nullptr;
}

bool vqFrame::findPanel(vqPanel* panel, bool* isSelected) const {
    const auto found = std::find(panels_.begin(), panels_.end(), panel);
    if (found == panels_.end() || !panel) return false;
    if (isSelected) *isSelected = int(found - panels_.begin()) == selectedIndex_;
    return true;
}

void vqFrame::addPanel(vqPanel* panel, bool select) {
    if (!panel) return;
    panel->setParent(this);
    panels_.push_back(panel);
    if (select) selectPanel(panelCount() - 1, false);
    measureTabs();
    scrollTabIntoView(selectedIndex_);
    for (int i = 0; i + 1 < panelCount(); ++i)
        panels_[size_t(i)]->hide();
    // Without selection the new tab shows until the frame's owner selects one.
    panel->show();
    if (panel->getContent()) panel->getContent()->show();
    if (selectedIndex_ >= 0 && selectedIndex_ + 1 < panelCount()) {
        panel->hide();
        panels_[size_t(selectedIndex_)]->show();
    }
    vqRect r;
    getRect(r);
    setFrameRect(r);
}

vqPanel* vqFrame::removePanelAt(int index) {
    vqPanel* panel = getPanelAt(index);
    if (!panel) return nullptr;
    panels_.erase(panels_.begin() + index);
    panel->hide();
    vqFrameWindow* window = frameWindow();
    panel->setParent(window ? static_cast<vqWindow*>(window->getHolder()) : getParent());
    selectPanel(std::min(selectedIndex_, panelCount() - 1), false);
    vqRect r;
    getRect(r);
    setFrameRect(r);
    scrollTabIntoView(selectedIndex_);
    return panel;
}

void vqFrame::removePanel(vqPanel* panel) {
    const auto found = std::find(panels_.begin(), panels_.end(), panel);
    if (found != panels_.end()) removePanelAt(int(found - panels_.begin()));
}

void vqFrame::selectPanel(int index, bool notify) {
    if (index < 0 || index >= panelCount()) {
        selectedIndex_ = -1;
    } else {
        if (vqPanel* previous = getPanelAt(selectedIndex_)) previous->hide();
        selectedIndex_ = index;
        vqPanel* panel = panels_[size_t(index)];
        vqRect r;
        panel->getRect(r);
        panel->layout(r, true);
        panel->show();
        if (vqPanelChild* content = panel->getContent()) {
            if (notify) content->refreshPanel();
            vqEvent resize;
            content->onResize(resize);
        }
        if (vqFrameWindow* window = frameWindow()) setKeyboardFocus(window);
        scrollTabIntoView(index);
    }
    for (int i = 0; i < panelCount(); ++i) {
        if (i != selectedIndex_ && !panels_[size_t(i)]->isHidden()) panels_[size_t(i)]->hide();
    }
    if (notify) invalidate(1, 1);
}

void vqFrame::activatePanel(vqPanel* panel) {
    const auto found = std::find(panels_.begin(), panels_.end(), panel);
    if (found != panels_.end()) selectPanel(int(found - panels_.begin()), true);
}

// ---------------------------------------------------------------------------- placement

bool vqFrame::evaluatePlacement(const vqRect& targetIn, int minWidth, int minHeight,
                                vqRect& best, int& side, double& fraction) const {
    vqRect r;
    getRect(r);
    if (targetIn.width() == 0) {
        best = r;
        side = 0;
        return true;
    }
    const auto overlap = [&](const vqRect& a) {
        vqRect i = a;
        i.intersectWith(targetIn);
        return i.width() > 0 && i.height() > 0 ? i.area() : int64_t{0};
    };
    const int64_t a1 = overlap(r);
    const int64_t a2 = overlap(best);
    if (a1 <= a2) return false;
    best = r;
    if (r.area() > 0 && double(a1) / double(r.area()) > 0.6) {
        side = 0;
        return true;
    }
    const int dx = targetIn.centerX() - r.centerX();
    const int dy = targetIn.centerY() - r.centerY();
    if (std::abs(dx) >= std::abs(dy)) {
        side = dx >= 0 ? 4 : 3;
        fraction = minWidth > 0 && r.width() > 2 * kBorder + 2 * minWidth
                       ? double(2 * kBorder + minWidth) / r.width()
                       : 0.5;
    } else {
        side = dy >= 0 ? 2 : 1;
        const int t = contentRect(r).top();
        fraction = minHeight > 0 && r.height() > t + 2 * minHeight
                       ? double(t + minHeight) / r.height()
                       : 0.5;
    }
    return true;
}

// ---------------------------------------------------------------------------- drop feedback

bool vqFrame::containsLocalPoint(const vqPoint& p) const {
    return p.x >= 0 && p.x < clientWidth() && p.y >= 0 && p.y < clientHeight();
}

bool vqFrame::isInTabRow(const vqPoint& p) const {
    const int top = tabRowTop();
    return kBorder < p.x && p.x < clientWidth() - kBorder && top <= p.y &&
           p.y <= top + tabHeight();
}

int vqFrame::dropZoneAt(const vqPoint& p) const {
    vqRect r;
    getRect(r);
    const int dx = p.x - r.left();
    const int dy = p.y - r.top();
    const int w = r.width();
    const int h = r.height();
    if (dx >= 0 && dx <= kBorder && dy >= 0 && dy < h) return kLeftZone;
    if (w - 4 < dx && dx < w && dy >= 0 && dy < h) return kRightZone;
    if (dy >= 0 && dy <= kBorder && dx >= 0 && dx < w) return kTopZone;
    if (h - 4 < dy && dy < h && dx >= 0 && dx < w) return kBottomZone;
    if (draggingOut_) return kNoZone;
    return containsLocalPoint(vqPoint(dx, dy)) ? kTabZone : kNoZone;
}

void vqFrame::updateDropHighlight(const vqPoint& p) {
    int zone = kNoHighlight;
    switch (dropZoneAt(p)) {
        case kLeftZone: zone = kLeftHighlight; break;
        case kRightZone: zone = kRightHighlight; break;
        case kTopZone: zone = kTopHighlight; break;
        case kBottomZone: zone = kBottomHighlight; break;
        default: {
            vqRect r;
            getRect(r);
            const vqPoint local(p.x - r.left(), p.y - r.top());
            const bool inside = draggingOut_ ? isInTabRow(local) : containsLocalPoint(local);
            zone = inside ? kTabHighlight : kNoHighlight;
        }
    }
    if (zone == highlightZone_) return;
    highlightZone_ = zone;
    markForRedraw();
    if (vqPanel* selected = getPanelAt(selectedIndex_)) selected->invalidate(1, 1);
}

void vqFrame::clearHighlight() {
    if (highlightZone_ == kNoHighlight) return;
    highlightZone_ = kNoHighlight;
    markForRedraw();
    if (vqPanel* selected = getPanelAt(selectedIndex_)) selected->invalidate(1, 1);
}
