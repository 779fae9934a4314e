#include "app/views/multi_scene_view.h"

#include <algorithm>
#include <cstring>

#include "app/views/orvik_scene_view.h"
#include "app/views/scene_view_top_menu.h"
#include "app/views/split_layout.h"
#include "toolkit/graphics/vq_device.h"

namespace {

// The grey of the workspace frames, behind the panes and in the dividers.
constexpr uint16_t kHolderGrey = 15531;
constexpr int kGripHalfLength = 5;
// A divider shows a grip on a side of the other divider only when that side is this long.
constexpr int kGripRoom = 40;
constexpr int kSystemWindowColor = 5;

vqColor holderGrey() {
    return vqColor(kHolderGrey, kHolderGrey, kHolderGrey, vqColor::kRGB);
}

void line(vqDevice& device, int x0, int y0, int x1, int y1) {
    device.moveTo(x0, y0);
    device.lineTo(x1, y1);
}

// Two parallel lines a pixel either side of a divider, centred on `centre` along it.
void horizontalGrip(vqDevice& device, int y, double centre) {
    const int from = int(centre - kGripHalfLength), to = int(centre + kGripHalfLength);
    line(device, from, y - 1, to, y - 1);
    line(device, from, y + 1, to, y + 1);
}

void verticalGrip(vqDevice& device, int x, double centre) {
    const int from = int(centre - kGripHalfLength), to = int(centre + kGripHalfLength);
    line(device, x - 1, from, x - 1, to);
    line(device, x + 1, from, x + 1, to);
}

}  // namespace

OrvikMultiSceneView::OrvikMultiSceneView(const vqRect& rect, vqWindow* parent, int id)
    : vqControl(rect, parent, "OrvikMultiSceneView", id) {
    setBackgroundColor(holderGrey(), false);
    create();
}

OrvikMultiSceneView::~OrvikMultiSceneView() {
    // The bars go before the holder's window; their views may outlive them.
    for (Pane& pane : panes_)
        if (pane.view && pane.menuBar) pane.view->setTopMenu(nullptr);
}

void OrvikMultiSceneView::getTypeName(char* out) const {
    std::strcpy(out, "OrvikMultiSceneView");
}

void OrvikMultiSceneView::addView(OrvikSceneView* view, bool withMenuBar) {
    if (!view) return;
    Pane pane{view, view, nullptr};
    if (withMenuBar) {
        pane.menuBar = std::make_unique<OrvikSceneViewTopMenu>(
            vqRect(0, 0, 100, kMenuBarHeight), this, view->getCameraName().c_str(), *view);
        view->setTopMenu(pane.menuBar.get());
    }
    panes_.push_back(std::move(pane));
}

void OrvikMultiSceneView::addDrawingPane(vqControl* pane) {
    if (!pane) return;
    panes_.push_back({pane, nullptr, nullptr});
}

void OrvikMultiSceneView::removeView(vqControl* window) {
    OrvikSceneView* active = getActiveView();
    for (Pane& pane : panes_)
        if (pane.window == window && pane.view && pane.menuBar) pane.view->setTopMenu(nullptr);
    std::erase_if(panes_, [window](const Pane& pane) { return pane.window == window; });
    active_ = 0;
    setActiveView(active);
}

OrvikSceneView* OrvikMultiSceneView::pane(int index) const {
    return index >= 0 && index < paneCount() ? panes_[size_t(index)].view : nullptr;
}

vqControl* OrvikMultiSceneView::paneWindow(int index) const {
    return index >= 0 && index < paneCount() ? panes_[size_t(index)].window : nullptr;
}

OrvikSceneViewTopMenu* OrvikMultiSceneView::menuBar(int index) const {
    return index >= 0 && index < paneCount() ? panes_[size_t(index)].menuBar.get() : nullptr;
}

void OrvikMultiSceneView::setLayoutMode(int mode, bool relayoutNow) {
    const int needed = splitlayout::panesNeeded(mode);
    if (needed > 0 && paneCount() >= needed) layout_ = mode;
    if (relayoutNow) relayout();
}

void OrvikMultiSceneView::setSplitX(double fraction) {
    splitX_ = std::clamp(fraction, 0.0, 1.0);
}

void OrvikMultiSceneView::setSplitY(double fraction) {
    splitY_ = std::clamp(fraction, 0.0, 1.0);
}

void OrvikMultiSceneView::relayout() {
    vqRect rect;
    getRect(rect);
    setRect(rect);
    invalidate();
}

bool OrvikMultiSceneView::isPlaced(int index) const {
    return index >= 0 && index < placedCount_;
}

OrvikSceneView* OrvikMultiSceneView::getActiveView() const {
    return pane(active_);
}

void OrvikMultiSceneView::setActiveView(OrvikSceneView* view) {
    for (int i = 0; i < paneCount(); ++i)
        if (panes_[size_t(i)].view == view && isPlaced(i)) active_ = i;
}

void OrvikMultiSceneView::updatePaneNodeLists() {
    for (const Pane& pane : panes_)
        if (pane.view) pane.view->updateDisplayLists();
}

void OrvikMultiSceneView::setObjectAxisMode(bool on) {
    for (const Pane& pane : panes_)
        if (pane.view) pane.view->setObjectAxisMode(on);
}

void OrvikMultiSceneView::setInsets(double left, double top, double right, double bottom) {
    insets_[0] = left;
    insets_[1] = top;
    insets_[2] = right;
    insets_[3] = bottom;
}

void OrvikMultiSceneView::setRect(const vqRect& rect) {
    vqControl::setRect(rect);
    vqRect client;
    getClientRect(client);
    placePanes(client.width(), client.height());
}

void OrvikMultiSceneView::placePanes(int width, int height) {
    splitlayout::SplitInput input;
    input.layout = layout_;
    input.paneCount = paneCount();
    input.width = width;
    input.height = height;
    input.splitX = splitX_;
    input.splitY = splitY_;
    if (OrvikSceneView* floating = pane(1)) {
        input.insetLeft = floating->getInsetLeft();
        input.insetTop = floating->getInsetTop();
        input.insetRight = floating->getInsetRight();
        input.insetBottom = floating->getInsetBottom();
    } else {
        input.insetLeft = insets_[0];
        input.insetTop = insets_[1];
        input.insetRight = insets_[2];
        input.insetBottom = insets_[3];
    }
    const auto cells = splitlayout::paneCells(input);
    if (!cells) return;
    placedCount_ = int(cells->size());
    for (int i = 0; i < paneCount(); ++i) {
        const Pane& placed = panes_[size_t(i)];
        if (i < placedCount_) {
            const splitlayout::PaneCell& cell = (*cells)[size_t(i)];
            placed.window->show();
            placed.window->setRect(cell.rect);
            if (placed.view) placed.view->setPaneFlag(cell.paneFlag);
            if (placed.menuBar) {
                // Inside the view's one-pixel border, which stays whole around the view.
                const vqRect& r = cell.rect;
                placed.menuBar->setRect(vqRect(r.left() + kPaneBorder, r.top() + kPaneBorder,
                                               r.right() - kPaneBorder,
                                               r.top() + kPaneBorder + kMenuBarHeight));
                placed.menuBar->setCameraName(placed.view->getCameraName().c_str());
                placed.menuBar->show();
            }
        } else {
            placed.window->hide();
            if (placed.menuBar) placed.menuBar->hide();
        }
    }
    if (!isPlaced(active_)) active_ = 0;
}

bool OrvikMultiSceneView::draw(vqEvent&) {
    vqPaintDevice device(this);
    drawBackground(device);
    vqRect client;
    getClientRect(client);
    const int w = client.width(), h = client.height();
    const int x = splitlayout::dividerX(w, splitX_), y = splitlayout::dividerY(h, splitY_);
    const int half = splitlayout::kDividerHalfWidth;
    const vqBrush bar(holderGrey());
    const bool horizontalBar = layout_ == splitlayout::kStacked || layout_ == splitlayout::kFour;
    const bool verticalBar = layout_ == splitlayout::kSideBySide || layout_ == splitlayout::kFour;
    if (horizontalBar) device.fillRect(vqRect(0, y - half, w, y + half + 1), bar);
    if (verticalBar) device.fillRect(vqRect(x - half, 0, x + half + 1, h), bar);
    const vqColor gripColor(kSystemWindowColor);
    vqPen pen(1, &gripColor);
    pen.selectInto(&device);
    if (layout_ == splitlayout::kFour) {
        if (x > kGripRoom) horizontalGrip(device, y, x / 2.0);
        if (w - x > kGripRoom) horizontalGrip(device, y, x + (w - x) / 2.0);
        if (y > kGripRoom) verticalGrip(device, x, y / 2.0);
        if (h - y > kGripRoom) verticalGrip(device, x, y + (h - y) / 2.0);
    } else if (layout_ == splitlayout::kSideBySide) {
        verticalGrip(device, x + (splitX_ == 0.0 ? 1 : 0), h / 2.0);
    } else if (layout_ == splitlayout::kStacked) {
        horizontalGrip(device, y + (splitY_ == 0.0 ? 1 : 0), w / 2.0);
    }
    pen.deselect();
    return false;
}

bool OrvikMultiSceneView::onMouseDown(vqEvent& event) {
    vqControl::onMouseDown(event);
    vqRect client;
    getClientRect(client);
    const int w = client.width(), h = client.height();
    grabX_ = int(event.point.x - w * splitX_);
    grabY_ = int(event.point.y - h * splitY_);
    dragMode_ =
        splitlayout::grabbedDivider(layout_, w, h, splitX_, splitY_, event.point.x, event.point.y);
    onMouseMove(event);
    return true;
}

bool OrvikMultiSceneView::onMouseMove(vqEvent& event) {
    vqControl::onMouseMove(event);
    if (dragMode_ == 0) return true;
    vqRect client;
    getClientRect(client);
    const int w = client.width(), h = client.height();
    if (w <= 0 || h <= 0) return true;
    const double x = splitlayout::snapToMiddle(double(event.point.x - grabX_) / w);
    const double y = splitlayout::snapToMiddle(double(event.point.y - grabY_) / h);
    if (dragMode_ & 1) setSplitX(x);
    if (dragMode_ & 2) setSplitY(y);
    relayout();
    return true;
}

bool OrvikMultiSceneView::onMouseUp(vqEvent& event) {
    // A divider drag is no click: the parent hears nothing of it.
    suppressClick_ = true;
    vqControl::onMouseUp(event);
    suppressClick_ = false;
    dragMode_ = 0;
    return true;
}

bool OrvikMultiSceneView::onDoubleClick(vqEvent& event) {
    splitX_ = splitY_ = 0.5;
    relayout();
    return onMouseUp(event);
}
