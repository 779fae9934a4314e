#pragma once
// Where windows are: rectangles, client areas, mapping between windows, visibility, z-order and
// finding the window under a point.
//
// A window's rectangle is kept in its parent's client coordinates (top-level kinds: on the
// screen). Its client area is the rectangle less its frame insets; client coordinates start at
// the client area's top-left corner. The display's own decorations lie outside the layer, so a
// top-level window's insets are 0 unless the layer draws something in its frame (a menu bar).
// Changing a rectangle sends Move and Size synchronously before returning, when the client area's
// origin or size changed.

#include <cstdint>
#include <span>

#include "platform/rect.h"

namespace platform {

struct Win;

struct Insets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend constexpr bool operator==(const Insets&, const Insets&) = default;
};

// The rectangle in the parent's client coordinates (on the screen for top-level kinds).
Rect winRect(Win* win);
// Moves and sizes the window: Move when the client origin changed, then Size when the client size
// changed. False when win is not a window.
bool setRect(Win* win, const Rect& rect);
inline bool moveWin(Win* win, Point topLeft) {
    return setRect(win, winRect(win).movedTo(topLeft));
}
inline bool resizeWin(Win* win, Size size) {
    Rect r = winRect(win);
    return setRect(win, Rect::fromXYWH(r.left, r.top, size.width, size.height));
}

Insets frameInsets(Win* win);
bool setFrameInsets(Win* win, const Insets& insets);

// (0, 0, client width, client height).
Rect clientRect(Win* win);
// The window's rectangle on the screen.
Rect windowRect(Win* win);
// Where the client area's origin lies on the screen.
Point clientOrigin(Win* win);

// Converts points from the client coordinates of `from` to those of `to`; a null window stands
// for the screen. False (points unchanged) when a non-null window is not a window.
bool mapPoints(Win* from, Win* to, std::span<Point> points);
Point mapPoint(Win* from, Win* to, Point p);
Rect mapRect(Win* from, Win* to, const Rect& r);

// Shows or hides the window (ShowWindow message, repaint of what changes). Hiding moves the focus
// out of the window to its parent. Answers whether the window was shown before.
bool showWin(Win* win, bool show);
// True when the window and all its ancestors are shown.
bool isVisible(Win* win);

// Z-order among siblings (top-level kinds among the top-level windows; TopMost ones stay above).
bool raiseWin(Win* win);
bool lowerWin(Win* win);

namespace ChildAt {
inline constexpr uint32_t All = 0;
inline constexpr uint32_t SkipHidden = 1;
inline constexpr uint32_t SkipDisabled = 2;
}  // namespace ChildAt

// The topmost direct child of `parent` containing `pt` (parent's client coordinates), skipping
// what the flags say; `parent` itself when the point lies in its client area but on no such
// child; null when it lies outside the client area.
Win* childAt(Win* parent, Point pt, uint32_t flags = ChildAt::All);

// The window that takes pointer input at a screen point: the topmost shown top-level window
// containing it, then down through shown, enabled children to the deepest one under the point.
// A disabled child is passed through (its parent takes the point, so a click on a disabled
// control reaches the panel around it). Null over no window of the program.
Win* winAt(Point screenPt);

}  // namespace platform
