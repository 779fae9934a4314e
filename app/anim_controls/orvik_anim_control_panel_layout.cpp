// The Animation Controls panel's layout: the groups that lie directly on the panel take its
// width (never less than the strips are designed for) and the height of the chosen control set,
// below the two control-set boxes; and the switch between the two sets.

#include <algorithm>

#include "app/anim_controls/anim_control_frame.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "toolkit/controls/vq_checkbox.h"

namespace {

// The strips and pages are laid out for this width; a narrower panel scrolls instead.
constexpr int kSegmentPaneMinimumWidth = 950;
// The groups start below the control-set boxes.
constexpr int kSegmentPaneTop = 16;
// The Advanced pane's height, and an Easy strip's.
constexpr int kAdvancedSegmentPaneHeight = 235;
constexpr int kEasySegmentPaneHeight = 65;

}  // namespace

int OrvikAnimControlPanel::getSegmentPaneHeight() {
    const bool advanced = frame_.advancedBox && frame_.advancedBox->isChecked();
    return advanced ? kAdvancedSegmentPaneHeight : kEasySegmentPaneHeight;
}

int OrvikAnimControlPanel::layOutSegmentPanes() {
    vqRect client;
    getClientRect(client);
    const int width = std::max(client.width(), kSegmentPaneMinimumWidth);
    const int height = getSegmentPaneHeight();
    // The content size tells the hosting frame when to scroll.
    if (getParent()) {
        setContentWidth(kSegmentPaneMinimumWidth, false);
        setContentHeight(height + kSegmentPaneTop, false);
    }
    const vqRect place(0, kSegmentPaneTop, width, kSegmentPaneTop + height);
    for (OrvikAnimPane* group : frame_.panelGroups())
        if (group) group->setRect(place);
    return 0;
}
