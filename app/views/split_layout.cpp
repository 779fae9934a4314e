#include "app/views/split_layout.h"

#include <algorithm>
#include <cmath>

namespace splitlayout {

namespace {

PaneCell cellBelowMenu(int left, int top, int width, int height, int menuBarHeight, bool flag) {
    return {vqRect(left, top + menuBarHeight, left + width, top + height), flag};
}

bool near(double line, int at) {
    return std::abs(line - at) <= kDividerReach;
}

}  // namespace

int panesNeeded(int layout) {
    switch (layout) {
        case kSingle:
        case kInset:
            return 1;
        case kStacked:
        case kSideBySide:
            return 2;
        case kFour:
            return 4;
        default:
            return 0;
    }
}

AxisCells axisCells(int extent, double fraction) {
    const double e = extent;
    const double first =
        std::max(0.0, std::min(e * fraction - kDividerHalfWidth, e - kDividerGap));
    // A holder narrower than the gap leaves the second cell empty rather than inside out.
    return {int(first), int(kDividerGap + first), std::max(0, int(e - kDividerGap - first))};
}

std::optional<std::vector<PaneCell>> paneCells(const SplitInput& in) {
    const int needed = panesNeeded(in.layout);
    if (needed == 0 || in.paneCount < needed) return std::nullopt;
    const int w = in.width, h = in.height, menu = in.menuBarHeight;
    std::vector<PaneCell> cells;
    const AxisCells across = axisCells(w, in.splitX);
    const AxisCells down = axisCells(h, in.splitY);
    switch (in.layout) {
        case kSingle:
            cells.push_back(cellBelowMenu(0, 0, w, h, menu, true));
            break;
        case kStacked:
            cells.push_back(cellBelowMenu(0, 0, w, down.firstLength, menu, false));
            cells.push_back(cellBelowMenu(0, down.secondStart, w, down.secondLength, menu, false));
            break;
        case kSideBySide:
            cells.push_back(cellBelowMenu(0, 0, across.firstLength, h, menu, true));
            cells.push_back(
                cellBelowMenu(across.secondStart, 0, across.secondLength, h, menu, true));
            break;
        case kFour:
            cells.push_back(cellBelowMenu(0, 0, across.firstLength, down.firstLength, menu, true));
            cells.push_back(cellBelowMenu(across.secondStart, 0, across.secondLength,
                                          down.firstLength, menu, true));
            cells.push_back(cellBelowMenu(0, down.secondStart, across.firstLength,
                                          down.secondLength, menu, true));
            cells.push_back(cellBelowMenu(across.secondStart, down.secondStart,
                                          across.secondLength, down.secondLength, menu, true));
            break;
        case kInset:
            // The main pane fills the holder; its menu bar lies over its top.
            cells.push_back({vqRect(0, 0, w, h), true});
            if (in.paneCount >= 2)
                cells.push_back({vqRect(int(in.insetLeft * w), int(in.insetTop * h),
                                        int(in.insetRight * w), int(in.insetBottom * h)),
                                 true});
            break;
        default:
            break;
    }
    return cells;
}

int dividerX(int width, double splitX) {
    return int(std::max(2.0, std::min(width * splitX, width - 4.0)));
}

int dividerY(int height, double splitY) {
    return int(std::max(2.0, std::min(height * splitY, height - 4.0)));
}

int grabbedDivider(int layout, int width, int height, double splitX, double splitY, int x,
                   int y) {
    const bool nearVertical = near(width * splitX, x);
    const bool nearHorizontal = near(height * splitY, y);
    if (layout == kFour && nearVertical && nearHorizontal) return 3;
    if (nearHorizontal) return 2;
    return nearVertical ? 1 : 0;
}

double snapToMiddle(double fraction) {
    return std::abs(fraction - 0.5) < 0.01 ? 0.5 : fraction;
}

}  // namespace splitlayout
