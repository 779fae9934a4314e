#pragma once
// Where the split view holder puts its panes: one to four cells in one of five layouts, cut by
// dividers 7 pixels wide that sit at a fraction of the holder's width (the vertical divider) and
// height (the horizontal divider). Pure arithmetic, so that the holder and its tests share it.

#include <optional>
#include <vector>

#include "core/vq_rect.h"

namespace splitlayout {

// The layouts: one pane; two stacked (a horizontal divider); two side by side (a vertical
// divider); four (both dividers); pane 0 filling the holder with pane 1 floating over it.
inline constexpr int kSingle = 1, kStacked = 2, kSideBySide = 3, kFour = 4, kInset = 5;
// Half the divider's width; two cells are 2G + 1 pixels apart, and a press within G + 1 pixels
// of a divider line grabs it.
inline constexpr int kDividerHalfWidth = 3;
inline constexpr int kDividerGap = 2 * kDividerHalfWidth + 1;
inline constexpr int kDividerReach = kDividerHalfWidth + 1;

// The panes a layout needs; 0 for a number that is no layout.
int panesNeeded(int layout);

// The two cells along one axis of extent `extent` cut at `fraction`.
struct AxisCells {
    int firstLength;
    int secondStart;
    int secondLength;
};
AxisCells axisCells(int extent, double fraction);

// What a layout gives one pane: its rectangle in the holder's client coordinates and the pane
// flag (false only for the stacked panes).
struct PaneCell {
    vqRect rect;
    bool paneFlag = true;
};

struct SplitInput {
    int layout = kSingle;
    int paneCount = 0;
    int width = 0, height = 0;
    double splitX = 0.5, splitY = 0.5;
    // The strip above each cell that the pane's menu bar takes (0 without menu bars).
    int menuBarHeight = 0;
    // Pane 1's edges in the inset layout, as fractions of the width and the height.
    double insetLeft = 0, insetTop = 0, insetRight = 0, insetBottom = 0;
};

// The cells of the placed panes, pane 0 first; nullopt when the layout is unknown or has too
// few panes (then nothing is placed or hidden). Panes after the returned ones are hidden.
std::optional<std::vector<PaneCell>> paneCells(const SplitInput& input);

// The divider lines as drawn: x of the vertical one and y of the horizontal one, kept 2 pixels
// inside the left and top and 4 inside the right and bottom.
int dividerX(int width, double splitX);
int dividerY(int height, double splitY);

// Which divider a point grabs: 0 none, 1 the vertical, 2 the horizontal, 3 both (their crossing,
// only in the four-pane layout; elsewhere the horizontal one wins).
int grabbedDivider(int layout, int width, int height, double splitX, double splitY, int x, int y);

// A fraction dragged to within 0.01 of the middle snaps to it.
double snapToMiddle(double fraction);

}  // namespace splitlayout
