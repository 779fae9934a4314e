// The application panel's base: content size, title, description and the flag.

#include "app/panels/vq_panel_child.h"

#include "app/panels/vq_panel.h"

vqPanelChild::vqPanelChild(const vqRect& rect, vqWindow* parent, const char* name,
                           const vqWindowOptions& options)
    : vqTabbedWindow(rect, parent, name, options) {}

vqPanelChild::~vqPanelChild() = default;

void vqPanelChild::setContentWidth(int32_t width, bool relayout) {
    contentWidth_ = width;
    if (relayout) relayoutHolder();
}

void vqPanelChild::setContentHeight(int32_t height, bool relayout) {
    contentHeight_ = height;
    if (relayout) relayoutHolder();
}

void vqPanelChild::relayoutHolder() {
    // Before the frame manager hosts the panel its parent may be any window (the frame holder,
    // say); only a holder knows how to lay the panel out.
    if (auto* holder = dynamic_cast<vqPanel*>(getParent())) holder->relayout();
}
