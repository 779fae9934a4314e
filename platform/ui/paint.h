#pragma once
// Update regions, paint sessions and drawing on windows.
//
// Every top-level (and pop-up) window owns one surface of its own size, in its own coordinates;
// every window inside it draws into that surface at its client origin, and the display shows it.
// What a window may draw on is what can be seen of it: its client area, cut by its ancestors'
// client areas, by the siblings above it and above each of its ancestors, and by its own shown
// children (children and siblings are clipped, as overlapping interface windows expect).
//
// invalidate() adds to a window's update region; the event loop makes a Paint message for a shown
// window with a non-empty region when nothing else is waiting, and updateNow() sends one at once.
// The procedure answers Paint with beginPaint/endPaint: beginPaint hands out a canvas limited to
// the update region, sends EraseBkgnd when the erase was asked for, and empties the region;
// endPaint tells the display what to show again.

#include <functional>
#include <optional>

#include "platform/draw/canvas.h"
#include "platform/draw/region.h"
#include "platform/rect.h"
#include "platform/rgb.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

struct Win;

struct PaintSession {
    Win* win = nullptr;
    Rect bounds{};        // the area to paint, client coordinates (the region's bounding box)
    Region area{};        // the update region taken by the session, client coordinates
    bool erased = false;  // EraseBkgnd answered nonzero
    // Draws on the window in client coordinates, limited to the area and to what can be seen of
    // the window. Null for a closed session.
    Canvas canvas{};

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
// A copy of the update region (client coordinates); empty when win is not a window.
Region updateRegion(Win* win);
// Sends Paint now when the window has something to paint; answers whether it did.
bool updateNow(Win* win);

// Called before each Paint the layer delivers (made up by the loop or sent by updateNow), before
// the window is looked at: what windows draw from catches up there first (the program delivers
// its waiting change announcements), so that no paint shows a state older than the model. The
// call may invalidate, show, hide or destroy windows; a paint it causes does not call it again.
// One at a time, kept across the layer's init and shutdown; null: none. Answers the one replaced.
std::function<void()> setBeforePaint(std::function<void()> call);
// Runs the before-paint call now (nothing when there is none, or from within it): for drawing
// that comes without a Paint, such as the toolkit's redraw pass over windowless windows.
void runBeforePaint();

// Opens a paint session on the window's update region (EraseBkgnd sent first when asked for,
// with Msg::data = the session); the region is empty afterwards. A closed session (win null)
// when win is not a window.
PaintSession beginPaint(Win* win);
// Closes the session's canvas and tells the display what changed.
void endPaint(PaintSession& session);

// What can be seen of a window, in its client coordinates (see the top of this file); empty for
// a window that is not shown.
Region visibleRegion(Win* win);

// Drawing on a window outside a paint session, as a window's own device allowed: a canvas on the
// window's client area at once, limited to what can be seen of it. Closing (or destruction)
// tells the display to show the window again. Null canvas when win is not a window.
class WindowCanvas {
  public:
    WindowCanvas() = default;
    explicit WindowCanvas(Win* win);
    ~WindowCanvas();
    WindowCanvas(WindowCanvas&& other) noexcept;
    WindowCanvas& operator=(WindowCanvas&& other) noexcept;
    WindowCanvas(const WindowCanvas&) = delete;
    WindowCanvas& operator=(const WindowCanvas&) = delete;

    Canvas& canvas() { return canvas_; }
    Win* win() const { return win_; }
    bool isOpen() const { return win_ != nullptr; }
    void close();

  private:
    Win* win_ = nullptr;
    Canvas canvas_;
    Rect shown_;  // what the canvas may touch, in the top-level window's coordinates
};

// The surface of a top-level or pop-up window (made at its size when needed), in the window's
// own coordinates: what the display shows. Null for other windows or an empty window.
cairo_surface_t* topLevelSurface(Win* topLevel);

// A pixel of a window as it was last drawn (client coordinates); none outside the window's
// surface or when win is not a window.
std::optional<Rgb> windowPixel(Win* win, Point clientPt);

}  // namespace platform
