#pragma once
// Inside the drawing module: what a Canvas keeps, and the pixel writing every drawing call
// shares. Pixels are 32-bit (blue, green, red, unused) on a Cairo image surface; the canvas's
// own rasteriser writes them directly and marks what it touched, Cairo draws what needs it.

#include <cairo.h>

#include <optional>
#include <vector>

#include "platform/draw/canvas.h"

namespace platform {

struct Canvas::State {
    // What the device draws into.
    cairo_surface_t* surface = nullptr;  // referenced; null for a null canvas
    Bitmap* bitmap = nullptr;            // a bitmap shadowed by the surface, or null
    uint8_t* data = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
    Point deviceOrigin;             // where device (0, 0) lies on the surface
    std::optional<Region> visible;  // device coordinates
    cairo_t* cairo = nullptr;       // made on first use

    // The selectable state, saved and restored as a whole.
    struct Dc {
        Point windowOrigin;
        std::optional<Region> clip;  // device coordinates
        Pen pen;
        Brush brush;
        Font font;
        Rgb textColor{0, 0, 0};
        Rgb backgroundColor{255, 255, 255};
        BackgroundMode backgroundMode = BackgroundMode::Opaque;
        Point position;
    };
    Dc dc;
    std::vector<Dc> saved;

    // Visible and clipped area in surface coordinates, as rectangles.
    std::vector<Rect> clipRects;
    Rect clipBounds;
    // Surface area changed by the drawing call in progress.
    Rect dirty;
    bool cairoDrew = false;

    ~State();

    bool drawable() const { return surface != nullptr && !clipRects.empty(); }
    // Logical to surface coordinates.
    int sx(int x) const { return x - dc.windowOrigin.x + deviceOrigin.x; }
    int sy(int y) const { return y - dc.windowOrigin.y + deviceOrigin.y; }
    Point toSurface(Point p) const { return {sx(p.x), sy(p.y)}; }
    Rect toSurface(const Rect& r) const {
        return r.offset(deviceOrigin.x - dc.windowOrigin.x, deviceOrigin.y - dc.windowOrigin.y);
    }
    // The clip bounds in logical coordinates: shapes need no rows outside them.
    Rect logicalClip() const {
        return clipBounds.offset(dc.windowOrigin.x - deviceOrigin.x,
                                 dc.windowOrigin.y - deviceOrigin.y);
    }

    void updateClip();
    bool inClip(int x, int y) const;

    // How a span of pixels changes.
    enum class Paint { Color, Invert, Hatch, FocusDots };
    struct Ink {
        Paint paint = Paint::Color;
        Rgb color;
        Rgb background;
        bool opaque = false;  // hatch gaps take the background colour
        Hatch hatch = Hatch::Horizontal;
    };
    static Ink colorInk(Rgb c) { return {Paint::Color, c, {}, false, Hatch::Horizontal}; }
    static Ink invertInk() { return {Paint::Invert, {}, {}, false, Hatch::Horizontal}; }
    std::optional<Ink> brushInk(const Brush& b) const;

    // Pixels x0 .. x1 - 1 of row y in surface coordinates, limited to the clip.
    void paintSpan(int y, int x0, int x1, const Ink& ink);
    void paintPixel(int x, int y, const Ink& ink) { paintSpan(y, x, x + 1, ink); }
    void paintRect(const Rect& surfaceRect, const Ink& ink);
    // The one-pixel frame along the inside of the rectangle.
    void paintFrame(const Rect& surfaceRect, const Ink& ink);
    void touch(const Rect& surfaceRect);

    // Around every drawing call: begin() before the first pixel is read or written,
    // finish() after the last, which hands the changes to Cairo and to a shadowed bitmap.
    void begin();
    void finish();
    // Cairo set up for logical coordinates and clipped like the canvas.
    cairo_t* cairoForDrawing();
    // Marks the rectangle (x0, y0) .. (x1, y1) of Cairo's user space as changed.
    void touchUser(double x0, double y0, double x1, double y1);
};

// Runs begin() and finish() around one drawing call.
class DrawingCall {
  public:
    explicit DrawingCall(Canvas::State& s) : s_(s) { s_.begin(); }
    ~DrawingCall() { s_.finish(); }
    DrawingCall(const DrawingCall&) = delete;
    DrawingCall& operator=(const DrawingCall&) = delete;

  private:
    Canvas::State& s_;
};

}  // namespace platform
