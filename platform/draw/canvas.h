#pragma once
// The drawing surface of windows, controls and pictures: a device in the classic interface
// style over a Cairo image surface. It keeps a window origin, a clip, a pen, a brush, a font,
// text and background colours and a background mode, and draws exact one-pixel lines, frames,
// fills, inversions, dotted focus frames, ellipses, arcs, polygons and regions with the
// layer's own rasteriser; wide pens go through Cairo without anti-aliasing, text through
// Pango. It also transfers DIB pixel rows with the classic row and band arithmetic.
//
// Coordinates: drawing calls take logical coordinates; logical (x, y) is device
// (x - windowOrigin.x, y - windowOrigin.y). Device coordinates are those of the window's
// client area (or the bitmap); where that area lies on the surface is the device origin given
// at construction. Clip regions are in device coordinates, clip rectangles logical.
//
// A Canvas made with no surface is null: every drawing call does nothing, measuring still
// answers. Canvases, fonts and their caches belong to the interface thread. Drawing into a Bitmap
// goes through a 32-bit shadow surface whose changes are written back into the bitmap after every
// call, so the bitmap is always current.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/dib.h"
#include "platform/draw/font.h"
#include "platform/draw/region.h"
#include "platform/rect.h"
#include "platform/rgb.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

struct Pen {
    enum class Style { Solid, Null };
    Style style = Style::Solid;
    int width = 1;  // 0 and 1 are the exact one-pixel pen
    Rgb color{0, 0, 0};

    static Pen solid(int width, Rgb color) { return {Style::Solid, width, color}; }
    static Pen none() { return {Style::Null, 1, {}}; }
};

// Eight-by-eight hatch patterns, anchored at device (0, 0).
enum class Hatch {
    Horizontal,        // row 3 of each cell
    Vertical,          // column 4
    ForwardDiagonal,   // falling to the right: x - y = 0 (mod 8)
    BackwardDiagonal,  // rising to the right: x + y = 7 (mod 8)
    Cross,             // horizontal and vertical
    DiagonalCross,     // both diagonals
};

struct Brush {
    enum class Style { Solid, Hatched, Null };
    Style style = Style::Solid;
    Rgb color{255, 255, 255};
    Hatch hatch = Hatch::Horizontal;

    static Brush solid(Rgb color) { return {Style::Solid, color, Hatch::Horizontal}; }
    // Pattern pixels take the colour; the others take the background colour when the
    // background mode is opaque and are left alone when it is transparent.
    static Brush hatched(Hatch hatch, Rgb color) { return {Style::Hatched, color, hatch}; }
    static Brush none() { return {Style::Null, {}, Hatch::Horizontal}; }
};

enum class BackgroundMode { Transparent, Opaque };

enum class RasterOp {
    Copy,  // the source replaces the destination
    Xor,   // the source is combined with the destination by exclusive or
};

class Canvas {
  public:
    Canvas();  // null
    // Draws into the bitmap (24 or 32 bits, either row order), which must outlive the canvas.
    explicit Canvas(Bitmap& bitmap);
    // Draws into a Cairo image surface (ARGB32 or RGB24): a window's backing surface, kept
    // opaque (every pixel the canvas touches ends fully opaque). The device area starts at
    // deviceOrigin on the surface; visible, in device coordinates, limits every drawing (no
    // limit when null) beyond any clip the drawing code selects.
    Canvas(cairo_surface_t* surface, Point deviceOrigin = {}, const Region* visible = nullptr);
    ~Canvas();
    Canvas(Canvas&& other);  // leaves other null
    Canvas& operator=(Canvas&& other);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool isNull() const;
    // The device area the surface offers, in device coordinates.
    Rect deviceBounds() const;

    // --- State -----------------------------------------------------------------------------
    Point windowOrigin() const;
    Point setWindowOrigin(Point origin);  // returns the previous origin
    // Saves origin, clip, pen, brush, font, colours, background mode and position; returns
    // the depth after saving. restore() goes back to the last save, restore(n) to the state
    // saved by the save that returned n.
    int save();
    void restore(int depth = -1);

    // No clip selected when false; otherwise out receives a copy of it.
    bool getClip(Region& out) const;
    void selectClip(const Region* region);  // null removes the clip
    void intersectClip(const Rect& logical);
    void excludeClip(const Rect& logical);
    // Smallest logical rectangle around what can be drawn (visible area and clip).
    Rect clipBox() const;

    Pen setPen(const Pen& pen);  // each setter returns the previous value
    const Pen& pen() const;
    Brush setBrush(const Brush& brush);
    const Brush& brush() const;
    Font setFont(const Font& font);
    const Font& font() const;
    Rgb setTextColor(Rgb color);
    Rgb textColor() const;
    Rgb setBackgroundColor(Rgb color);
    Rgb backgroundColor() const;
    BackgroundMode setBackgroundMode(BackgroundMode mode);
    BackgroundMode backgroundMode() const;

    // --- Lines with the pen ----------------------------------------------------------------
    void moveTo(int x, int y);
    Point position() const;
    // From the current position to (x, y), the end point excluded; (x, y) becomes current.
    void lineTo(int x, int y);
    void line(int x0, int y0, int x1, int y1) {
        moveTo(x0, y0);
        lineTo(x1, y1);
    }
    // Joined segments, each excluding its end point (so the last point is not drawn); the
    // current position is neither used nor changed.
    void polyline(std::span<const Point> points);
    // A line from the current position to the start of the arc, then the arc of the circle
    // around (cx, cy) from startDegrees turning by sweepDegrees (counter-clockwise on screen
    // when positive); the end of the arc becomes current.
    void arc(int cx, int cy, int radius, double startDegrees, double sweepDegrees);

    // --- Shapes: the brush inside, the pen around ------------------------------------------
    // The frame of the rectangle's outer pixels with the pen and its inside with the brush;
    // with no pen, the brush fills (left, top) .. (right - 1, bottom - 1), right and bottom
    // excluded, one pixel less than the rectangle each way.
    void rect(const Rect& r);
    // The ellipse inscribed in r (right and bottom excluded): outline with the pen, inside
    // with the brush.
    void ellipse(const Rect& r);
    // The sector of the circle around (cx, cy): closed from the centre along the arc and back,
    // filled with the brush and outlined with the pen.
    void pie(int cx, int cy, int radius, double startDegrees, double sweepDegrees);
    // The polygon (closed) filled by the fill rule with the brush and outlined with the pen.
    void polygon(std::span<const Point> points, FillMode mode = FillMode::Alternate);

    // --- Brush and raster operations -------------------------------------------------------
    void fillRect(const Rect& r, const Brush& brush);   // right and bottom excluded
    void frameRect(const Rect& r, const Brush& brush);  // a one-pixel frame inside r
    void invertRect(const Rect& r);
    // The dotted focus frame: every other pixel of the one-pixel frame inside r is inverted
    // (those whose device x + y is even), so a second call removes it.
    void focusRect(const Rect& r);
    // Regions are in logical coordinates here.
    void fillRegion(const Region& region, const Brush& brush);
    // A frame width pixels wide and height pixels high along the inside of the region.
    void frameRegion(const Region& region, const Brush& brush, int width, int height);
    void invertRegion(const Region& region);

    // --- Pixels ----------------------------------------------------------------------------
    std::optional<Rgb> pixel(int x, int y) const;  // none outside the visible, clipped area
    void setPixel(int x, int y, Rgb color);

    // --- Pixel transfers -------------------------------------------------------------------
    // Copies source pixels the classic way: the band of numScans rows starting at scan line
    // startScan (counted from the bottom for bottom-up rows) is what source.bits holds; the
    // width x height rectangle at (xSrc, ySrc) in those coordinates (y upwards from the bottom
    // for bottom-up rows) lands with its top-left at logical (xDest, yDest). Parts outside the
    // band, the picture or the clip are skipped. Returns the rows handed over (0 when nothing
    // could be drawn at all).
    int setDIBits(int xDest, int yDest, int width, int height, int xSrc, int ySrc, int startScan,
                  int numScans, const DibView& source);
    // Copies the part src (top-down picture coordinates) of the picture to logical dest.
    void drawBitmap(const DibView& source, const Rect& src, Point dest);
    // Stretches src (top-down picture coordinates) onto the logical rectangle dst. Shrinking
    // combines the source pixels that fall on one device pixel by and, as the classic default
    // stretching did; enlarging repeats pixels.
    void stretchDIBits(const Rect& dst, const Rect& src, const DibView& source, RasterOp op);

    // --- Text with the font ----------------------------------------------------------------
    // Draws text in the box by the TextFormat flags, in the text colour; with an opaque
    // background mode each line's cell is first filled with the background colour. Returns
    // the height of the lines.
    int drawText(std::string_view text, const Rect& box, unsigned format);
    Size textExtent(std::string_view text) const;
    Size measureText(std::string_view text, int maxWidth, unsigned format) const;
    TextMetrics metrics() const;
    int charAdvance(char32_t character) const;

    // The Cairo surface drawn into (for the layer's own blits); null when the canvas is null.
    cairo_surface_t* surface() const;

    struct State;  // the drawing module's own

  private:
    std::unique_ptr<State> s_;
};

}  // namespace platform
