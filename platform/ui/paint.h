#pragma once
// Update regions and paint sessions.
//
// invalidate() adds to a window's update region; the event loop makes a Paint message for a shown
// window with a non-empty region when nothing else is waiting, and updateNow() sends one at once.
// The procedure answers Paint with beginPaint/endPaint: beginPaint sends EraseBkgnd when the
// erase was asked for, hands over the area to paint and empties the region; endPaint tells the
// display what to show again. The drawing surface joins the session when the canvas module is
// in place; until then a session is the area alone.

#include <vector>

#include "platform/rect.h"
#include "platform/rgb.h"

namespace platform {

struct Win;

struct PaintSession {
    Win* win = nullptr;
    Rect bounds{};              // the area to paint, client coordinates (the region's bounding box)
    std::vector<Rect> rects{};  // the area as non-overlapping rectangles
    bool erased = false;        // EraseBkgnd answered nonzero

    bool isOpen() const { return win != nullptr; }
};

// Adds `area` (client coordinates; null: the whole client area) to the update region, cut to
// what the window's ancestors leave visible of it. Ignored for windows that are not shown. False
// when win is not a window.
bool invalidate(Win* win, const Rect* area = nullptr, bool erase = true);
// Takes `area` (null: everything) out of the update region.
bool validate(Win* win, const Rect* area = nullptr);
// The update region's bounding box; false when the region is empty.
bool updateRect(Win* win, Rect* out);
// Sends Paint now when the window has something to paint; answers whether it did.
bool updateNow(Win* win);

// Opens a paint session on the window's update region (EraseBkgnd sent first when asked for);
// the region is empty afterwards. A closed session (win null) when win is not a window.
PaintSession beginPaint(Win* win);
void endPaint(PaintSession& session);

// Fills a paint session's area with a colour; installed by the drawing module, which owns the
// surfaces. The default EraseBkgnd uses it for classes with a background colour and answers
// whether it filled (0 while no painter is installed).
using BackgroundPainter = bool (*)(PaintSession& session, Rgb colour);
BackgroundPainter setBackgroundPainter(BackgroundPainter painter);

}  // namespace platform
