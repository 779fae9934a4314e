#pragma once
// An area of whole pixels: rectangles, polygons and their combinations. Regions clip canvases
// and are filled and framed with brushes. A polygon region takes the pixels inside the polygon,
// pixel (x, y) being the point (x, y); pixels on its left and top edges belong to it, pixels on
// its right and bottom edges do not.

#include <span>
#include <vector>

#include "platform/rect.h"

typedef struct _cairo_region cairo_region_t;

namespace platform {

// Which inside a self-crossing polygon has: alternate (even-odd) or winding (non-zero).
enum class FillMode { Alternate, Winding };

enum class RegionOp {
    And,   // both
    Or,    // either
    Xor,   // exactly one
    Diff,  // the first without the second
    Copy,  // the first
};

class Region {
  public:
    Region();  // empty
    explicit Region(const Rect& rect);
    Region(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(const Region& other);
    Region& operator=(Region&& other) noexcept;
    ~Region();

    // The pixels inside a polygon of at least three points (the last joins the first), within
    // the rows -32768 .. 32767.
    static Region polygon(std::span<const Point> points, FillMode mode = FillMode::Alternate);

    bool isEmpty() const;
    Rect bounds() const;  // (0, 0, 0, 0) when empty
    bool contains(Point p) const;
    bool contains(int x, int y) const { return contains(Point{x, y}); }
    int rectCount() const;
    std::vector<Rect> rects() const;  // banded: by rows of equal extent, then left to right

    void offset(int dx, int dy);
    // Sets this region to a op b (either may be this region).
    void combine(const Region& a, const Region& b, RegionOp op);
    Region& unite(const Region& other);
    Region& intersect(const Region& other);
    Region& subtract(const Region& other);
    Region& exclusiveOr(const Region& other);

    friend bool operator==(const Region& a, const Region& b);

    cairo_region_t* handle() const { return region_; }

  private:
    cairo_region_t* region_;
};

}  // namespace platform
