#pragma once
// The scroll geometry of a panel holder: from the space a frame gives the holder and the size the
// hosted panel says its content has, which scroll bars are needed, where they lie, how many
// 20-pixel steps each can scroll, and where the content window goes for the bars' values.
//
// A bar is 15 pixels thick along the holder's bottom (horizontal) or right (vertical) edge. The
// two needs depend on each other: a vertical bar narrows the visible width by 15, which may make
// a horizontal bar necessary, and that one in turn shortens the visible height by 15. A content
// extent of 0 (or less) never scrolls in its direction.

#include <cstdint>

#include "core/vq_rect.h"

struct vqPanelScrollLayout {
    static constexpr int kBarThickness = 15;
    static constexpr int kStepPixels = 20;

    bool horizontal = false;  // a horizontal bar is needed
    bool vertical = false;    // a vertical bar is needed
    vqRect horizontalRect;    // where a needed horizontal bar lies, in the holder's client space
    vqRect verticalRect;
    int horizontalSteps = 0;  // the bar's range 0 .. steps
    int verticalSteps = 0;
};

// What the holder needs for a client area of width x height around content of contentWidth x
// contentHeight, with each direction allowed to scroll or not.
vqPanelScrollLayout vqComputePanelScrollLayout(int width, int height, int contentWidth,
                                               int contentHeight, bool horizontalEnabled,
                                               bool verticalEnabled);

// The steps a bar of barLength pixels lets content of contentLength pixels move by: a partial
// step counts as a whole one; never below 0.
int vqPanelScrollSteps(int contentLength, int barLength);

// The content window's rectangle for a client area of width x height scrolled by the bars'
// values (0 for a missing bar): from the scrolled origin to the visible area's right and bottom
// edges, which leave room for the shown bars.
vqRect vqPanelContentRect(int width, int height, bool horizontalBar, bool verticalBar,
                          int horizontalValue, int verticalValue);
