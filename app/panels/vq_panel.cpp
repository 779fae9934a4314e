// The panel holder: construction, hosting, layout of the bars and the panel, scrolling by bar and
// wheel, and painting.

#include "app/panels/vq_panel.h"

#include <algorithm>
#include <cmath>
#include <climits>

#include "app/panels/vq_panel_child.h"
#include "app/panels/vq_panel_layout.h"
#include "toolkit/controls/vq_scroll_bar.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"

namespace {

// A hidden child window: a frame shows the holder when it selects the panel.
vqWindowOptions holderWindowOptions() {
    vqWindowOptions options;
    options.visible = false;
    return options;
}

// A wheel amount as whole notches toward zero; what is not a number scrolls nothing.
int panelWheelSteps(float amount) {
    if (!std::isfinite(amount)) return 0;
    const double whole = std::trunc(double(amount));
    return int(std::clamp(whole, double(INT_MIN), double(INT_MAX)));
}

}  // namespace

vqPanel::vqPanel(const vqRect& rect, vqWindow* parent, const char* name, int32_t panelId)
    : vqTabbedWindow(rect, parent, name, holderWindowOptions()), panelId_(panelId) {
    create();
    // The tab shows the name in the interface's small font, measured as captions draw it.
    tabLabelWidth_ = measureTextWidth(getName(), true);
}

vqPanel::~vqPanel() {
    delete horizontalBar_;
    horizontalBar_ = nullptr;
    delete verticalBar_;
    verticalBar_ = nullptr;
    delete content_;
    content_ = nullptr;
}

void vqPanel::setContent(vqPanelChild* child) {
    content_ = child;
    if (child) child->setParent(this);
}

void vqPanel::setScrollbarsEnabled(bool horizontal, bool vertical) {
    horizontalEnabled_ = horizontal;
    verticalEnabled_ = vertical;
}

void vqPanel::setFrameFraction(double left, double top, double right, double bottom) {
    frameFraction_[0] = left;
    frameFraction_[1] = top;
    frameFraction_[2] = right;
    frameFraction_[3] = bottom;
}

int vqPanel::barValue(vqScrollbar* bar) {
    return bar ? bar->getValue() : 0;
}

void vqPanel::placeBar(vqScrollbar*& bar, bool needed, const vqRect& rect, int steps, int id,
                       bool vertical, bool visible) {
    if (needed) {
        if (bar) {
            bar->setRangeAndValue(0, steps, std::min(bar->getValue(), steps));
            bar->setRect(rect);
            if (visible && bar->isHidden()) bar->show();
        } else if (visible) {
            bar = new vqScrollbar(rect, this, id,
                                  {.vertical = vertical, .minimum = 0, .maximum = steps});
            bar->setPageSize(kBarPageSize);
        }
        return;
    }
    if (!bar) return;
    // Parked off the window; a shown one also goes back to the content's origin.
    bar->setRect(vqRect(kParkedPosition, kParkedPosition, kParkedPosition + kParkedSize,
                        kParkedPosition + kParkedSize));
    if (visible && !bar->isHidden()) {
        bar->hide();
        bar->setValue(0);
    }
}

void vqPanel::layout(const vqRect& rect, bool visible) {
    setRect(rect);
    if (!content_) return;

    const int width = rect.width();
    const int height = rect.height();
    const vqPanelScrollLayout plan =
        vqComputePanelScrollLayout(width, height, content_->getContentWidth(),
                                   content_->getContentHeight(), horizontalEnabled_,
                                   verticalEnabled_);
    placeBar(horizontalBar_, plan.horizontal, plan.horizontalRect, plan.horizontalSteps,
             kHorizontalBarId, false, visible);
    placeBar(verticalBar_, plan.vertical, plan.verticalRect, plan.verticalSteps, kVerticalBarId,
             true, visible);
    if (horizontalBar_) horizontalBar_->markForRedraw();
    if (verticalBar_) verticalBar_->markForRedraw();
    if (!visible) return;

    // The content window from the scrolled origin to the visible area's edges; it repaints
    // itself for its new size.
    content_->setRect(vqPanelContentRect(width, height, plan.horizontal, plan.vertical,
                                         barValue(horizontalBar_), barValue(verticalBar_)));
    vqEvent resize;
    content_->onResize(resize);
}

void vqPanel::relayout() {
    vqRect r;
    getRect(r);
    layout(r, !isHidden());
    if (content_) content_->invalidate(1, 1);
}

bool vqPanel::onMouseWheel(float horizontal, float vertical) {
    if (!horizontalBar_ && !verticalBar_) return false;
    if (horizontalBar_) horizontalBar_->lineBy(panelWheelSteps(horizontal));
    if (verticalBar_) verticalBar_->lineBy(panelWheelSteps(vertical));
    relayout();
    show();
    return true;
}

bool vqPanel::onControlChange(vqControl& control, const vqControlChange& change) {
    vqScrollbar* bar = nullptr;
    if (&control == horizontalBar_) {
        bar = horizontalBar_;
    } else if (&control == verticalBar_) {
        bar = verticalBar_;
    } else {
        return vqTabbedWindow::onControlChange(control, change);
    }
    const vqScrollStep* step = change.get<vqScrollStep>();
    if (!step || !bar->applyStep(*step)) return true;
    relayout();
    show();
    return true;
}

bool vqPanel::draw(vqEvent&) {
    vqPaintDevice device(this);
    vqRect client;
    getClientRect(client);
    const int width = client.width();
    const int height = client.height();
    const vqBrush grey(kBackgroundChannel, kBackgroundChannel, kBackgroundChannel);
    if (!content_) {
        vqOffscreenDevice buffer(this);
        buffer.fillRect(vqRect(0, 0, width, height), grey);
        buffer.copyToDevice(device);
        return true;
    }
    const bool bothBarsShown = horizontalBar_ && verticalBar_ && !horizontalBar_->isHidden() &&
                               !verticalBar_->isHidden();
    if (!bothBarsShown) return true;
    // Only the square between the bars: the panel covers the rest and paints itself.
    constexpr int kCorner = vqPanelScrollLayout::kBarThickness;
    const vqRect corner(width - kCorner, height - kCorner, width, height);
    vqOffscreenDevice buffer(this);
    buffer.fillRect(corner, grey);
    // The buffer's rows count from the bottom: the corner's rows are its first ones.
    buffer.blitToAt(&device, vqRect(corner.left(), 0, width, kCorner), corner);
    return true;
}
