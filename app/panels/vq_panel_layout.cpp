// The scroll geometry of a panel holder: the bars' needs, rectangles and steps, and the place of
// the scrolled content.

#include "app/panels/vq_panel_layout.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kThick = vqPanelScrollLayout::kBarThickness;
constexpr int kStep = vqPanelScrollLayout::kStepPixels;

// Sizes come from windows and panels the program made, but a wide type keeps the arithmetic of
// extreme sizes from wrapping; results are brought back into what an int holds.
int panelClampToInt(int64_t v) {
    return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

}  // namespace

int vqPanelScrollSteps(int contentLength, int barLength) {
    const int64_t steps = (int64_t(contentLength) - barLength + (kStep - 1)) / kStep;
    return panelClampToInt(std::max<int64_t>(steps, 0));
}

vqPanelScrollLayout vqComputePanelScrollLayout(int width, int height, int contentWidth,
                                               int contentHeight, bool horizontalEnabled,
                                               bool verticalEnabled) {
    const int64_t w = width, h = height;
    vqPanelScrollLayout out;
    // Which bars are needed: first each direction alone, then what the other bar's 15 pixels
    // take away.
    bool hNeeded = horizontalEnabled && contentWidth > 0 && w < contentWidth;
    bool vNeeded = verticalEnabled && contentHeight > 0 && h < contentHeight;
    if (horizontalEnabled && vNeeded && contentWidth > 0 && w - kThick < contentWidth)
        hNeeded = true;
    if (verticalEnabled && hNeeded && contentHeight > 0 && h - kThick < contentHeight)
        vNeeded = true;
    out.horizontal = hNeeded;
    out.vertical = vNeeded;

    // Bars along the bottom and right edges, each 15 shorter when the other is there.
    const int64_t hLength = w - (vNeeded ? kThick : 0);
    const int64_t vLength = h - (hNeeded ? kThick : 0);
    out.horizontalRect.setXYWH(0, panelClampToInt(h - kThick), panelClampToInt(hLength), kThick);
    out.verticalRect.setXYWH(panelClampToInt(w - kThick), 0, kThick, panelClampToInt(vLength));
    out.horizontalSteps = vqPanelScrollSteps(contentWidth, out.horizontalRect.width());
    out.verticalSteps = vqPanelScrollSteps(contentHeight, out.verticalRect.height());
    return out;
}

vqRect vqPanelContentRect(int width, int height, bool horizontalBar, bool verticalBar,
                          int horizontalValue, int verticalValue) {
    // The visible area moved up and left by the scrolled distance, its right and bottom edges
    // kept where the visible area ends.
    const int64_t dx = int64_t(kStep) * horizontalValue;
    const int64_t dy = int64_t(kStep) * verticalValue;
    const int64_t right = int64_t(width) - (verticalBar ? kThick : 0);
    const int64_t bottom = int64_t(height) - (horizontalBar ? kThick : 0);
    return vqRect(panelClampToInt(-dx), panelClampToInt(-dy), panelClampToInt(right),
                  panelClampToInt(bottom));
}
