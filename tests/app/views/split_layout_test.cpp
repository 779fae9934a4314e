// Where the split view holder puts its panes: every layout at a 400 by 300 holder, the divider
// at its ends, the menu bar's strip, too few panes, a holder narrower than the gap (no cell of
// negative size), and which divider a press grabs.

#include "app/views/split_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace split_layout_test {

using namespace splitlayout;

struct Cell {
    int left, top, right, bottom;
    bool flag;
};

struct LayoutCase {
    const char* name;
    SplitInput input;
    std::vector<Cell> cells;
};

SplitInput holder(int layout, int panes, double splitX = 0.5, double splitY = 0.5,
                  int menuBar = 0) {
    SplitInput in;
    in.layout = layout;
    in.paneCount = panes;
    in.width = 400;
    in.height = 300;
    in.splitX = splitX;
    in.splitY = splitY;
    in.menuBarHeight = menuBar;
    return in;
}

SplitInput inset() {
    SplitInput in = holder(kInset, 2);
    in.insetLeft = 0.5;
    in.insetTop = 0.5;
    in.insetRight = 0.9;
    in.insetBottom = 0.9;
    return in;
}

TEST(SplitLayout, EachLayoutCutsTheHolderIntoItsCells) {
    const LayoutCase cases[] = {
        {"one pane", holder(kSingle, 4), {{0, 0, 400, 300, true}}},
        {"stacked", holder(kStacked, 4), {{0, 0, 400, 147, false}, {0, 154, 400, 300, false}}},
        {"side by side", holder(kSideBySide, 2), {{0, 0, 197, 300, true}, {204, 0, 400, 300, true}}},
        {"four",
         holder(kFour, 4),
         {{0, 0, 197, 147, true},
          {204, 0, 400, 147, true},
          {0, 154, 197, 300, true},
          {204, 154, 400, 300, true}}},
        {"four, dividers off centre",
         holder(kFour, 4, 0.25, 0.8),
         {{0, 0, 97, 237, true},
          {104, 0, 400, 237, true},
          {0, 244, 97, 300, true},
          {104, 244, 400, 300, true}}},
        {"side by side, divider at the left end",
         holder(kSideBySide, 2, 0.0),
         {{0, 0, 0, 300, true}, {7, 0, 400, 300, true}}},
        {"side by side, divider at the right end",
         holder(kSideBySide, 2, 1.0),
         {{0, 0, 393, 300, true}, {400, 0, 400, 300, true}}},
        {"stacked under menu bars",
         holder(kStacked, 2, 0.5, 0.5, 27),
         {{0, 27, 400, 147, false}, {0, 181, 400, 300, false}}},
        {"inset", inset(), {{0, 0, 400, 300, true}, {200, 150, 360, 270, true}}},
        {"inset with one pane", holder(kInset, 1), {{0, 0, 400, 300, true}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cells = paneCells(c.input);
        ASSERT_TRUE(cells.has_value());
        ASSERT_EQ(cells->size(), c.cells.size());
        for (size_t i = 0; i < c.cells.size(); ++i) {
            SCOPED_TRACE("pane " + std::to_string(i));
            const Cell& want = c.cells[i];
            EXPECT_EQ((*cells)[i].rect, vqRect(want.left, want.top, want.right, want.bottom));
            EXPECT_EQ((*cells)[i].paneFlag, want.flag);
        }
    }
}

TEST(SplitLayout, TooFewPanesOrAnUnknownLayoutPlaceNothing) {
    EXPECT_FALSE(paneCells(holder(kFour, 3)));
    EXPECT_FALSE(paneCells(holder(kStacked, 1)));
    EXPECT_FALSE(paneCells(holder(kSingle, 0)));
    EXPECT_FALSE(paneCells(holder(6, 4)));
    EXPECT_FALSE(paneCells(holder(0, 4)));
}

TEST(SplitLayout, TheCellsOfAnAxisLeaveTheDividersGap) {
    struct Row {
        int extent;
        double fraction;
        AxisCells cells;
    };
    const Row rows[] = {{400, 0.5, {197, 204, 196}}, {400, 0.0, {0, 7, 393}},
                        {400, 1.0, {393, 400, 0}},   {401, 0.5, {197, 204, 196}},
                        {10, 0.5, {2, 9, 1}},        {5, 0.5, {0, 7, 0}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.extent) + " at " + std::to_string(row.fraction));
        const AxisCells got = axisCells(row.extent, row.fraction);
        EXPECT_EQ(got.firstLength, row.cells.firstLength);
        EXPECT_EQ(got.secondStart, row.cells.secondStart);
        EXPECT_EQ(got.secondLength, row.cells.secondLength);
    }
}

TEST(SplitLayout, APressGrabsTheDividersWithinFourPixels) {
    struct Row {
        const char* name;
        int layout, x, y;
        int grabbed;
    };
    // The vertical divider of a 400 by 300 holder is at x 200, the horizontal one at y 150.
    const Row rows[] = {
        {"on the crossing, four panes", kFour, 200, 150, 3},
        {"4 pixels off both, four panes", kFour, 204, 146, 3},
        {"5 pixels off the vertical", kFour, 205, 150, 2},
        {"near the horizontal only", kFour, 50, 152, 2},
        {"near the vertical only", kFour, 197, 20, 1},
        {"on the crossing, side by side", kSideBySide, 200, 150, 2},
        {"on the crossing, stacked", kStacked, 200, 150, 2},
        {"in a pane", kFour, 100, 100, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(grabbedDivider(row.layout, 400, 300, 0.5, 0.5, row.x, row.y), row.grabbed);
    }
}

TEST(SplitLayout, DividersSnapToTheMiddleAndStayInsideTheHolder) {
    EXPECT_EQ(snapToMiddle(0.495), 0.5);
    EXPECT_EQ(snapToMiddle(0.5099), 0.5);
    EXPECT_EQ(snapToMiddle(0.51), 0.51);
    EXPECT_EQ(snapToMiddle(0.48), 0.48);
    EXPECT_EQ(dividerX(400, 0.0), 2);
    EXPECT_EQ(dividerX(400, 1.0), 396);
    EXPECT_EQ(dividerX(400, 0.5), 200);
    EXPECT_EQ(dividerY(300, 0.25), 75);
}

}  // namespace split_layout_test
