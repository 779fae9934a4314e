#pragma once
// Where the Object Drawing frame's vector view lies in the program's window, for the display
// tests that drive it.

#include <unistd.h>

#include <string>
#include <vector>

#include "tests/display/display_fixture.h"

namespace drawingview {

// The Object Drawing tab of the top right frame, and its vector view a few pixels in from its
// edges (frame window pixels).
inline constexpr int kDrawingTabX = 945, kDrawingTabY = 90;
inline constexpr int kVectorLeft = 684, kVectorTop = 140, kVectorWidth = 410, kVectorHeight = 314;
// The panel's place in the Panel menu (1 the first item).
inline constexpr int kObjectDrawingPanelItem = 7;
// The panel with its tool shelf above the vector view (frame window pixels).
inline constexpr int kPanelLeft = 684, kPanelTop = 104, kPanelWidth = 410, kPanelHeight = 350;

// The panel's tool shelf: its buttons in a row from x 5, each 24 wide, centred 16 below the
// panel's top (panel pixels); Arrow, Pencil and Corner come first.
inline constexpr int kShelfFirstButtonX = 5, kShelfButtonWidth = 24, kShelfButtonCentreY = 16;
inline constexpr int kArrowButton = 0, kPencilButton = 1, kCornerButton = 2;

// A pixel of the vector view's picture; -1 for none.
struct Pixel {
    int x = -1, y = -1;
};

// A press at (x, y) of the frame window, the pointer taken to (x + dx, y + dy) in ten steps,
// and the release, each step given time to be drawn.
inline bool dragInFrame(unsigned long frame, int x, int y, int dx, int dy) {
    const auto at = [&](int step) {
        return std::vector<std::string>{"mousemove", "--window", std::to_string(frame),
                                        std::to_string(x + dx * step / 10),
                                        std::to_string(y + dy * step / 10)};
    };
    if (!displaytest::xdo(at(0)) || !displaytest::xdo({"mousedown", "1"})) return false;
    for (int step = 1; step <= 10; ++step) {
        usleep(20000);
        if (!displaytest::xdo(at(step))) return false;
    }
    usleep(50000);
    return displaytest::xdo({"mouseup", "1"});
}

}  // namespace drawingview
