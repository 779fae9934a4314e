#pragma once
// vqPoint and vqRect: the integer point and rectangle values of the interface.
//
// Both carry a virtual table, as the interface classes derive from them and reach the edges
// through the virtual accessors. A rectangle is (left, top, right, bottom) with right and bottom
// exclusive for width and height (width = right - left), but the containment and segment tests
// count every edge as inside and accept rectangles whose bottom lies above their top.

#include <cstdint>

class vqPoint {
  public:
    vqPoint() = default;
    vqPoint(int32_t px, int32_t py) : x(px), y(py) {}
    vqPoint(const vqPoint&) = default;
    vqPoint& operator=(const vqPoint&) = default;
    virtual ~vqPoint() = default;

    void set(int32_t px, int32_t py) {
        x = px;
        y = py;
    }
    void offset(int32_t dx, int32_t dy) {
        x += dx;
        y += dy;
    }
    int32_t getX() const { return x; }
    int32_t getY() const { return y; }

    bool operator==(const vqPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const vqPoint& other) const { return !(*this == other); }

    int32_t x = 0;
    int32_t y = 0;
};

class vqRect {
  public:
    // Anchors of setWidth and setHeight: the edge (or the centre) that stays in place.
    enum Anchor : int { kAnchorStart = 0, kAnchorEnd = 1, kAnchorCenter = 2 };

    vqRect() = default;
    vqRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
        : left_(left), top_(top), right_(right), bottom_(bottom) {}
    vqRect(const vqRect&) = default;
    virtual ~vqRect() = default;
    virtual vqRect& operator=(const vqRect& other);

    virtual int32_t left() const { return left_; }
    virtual int32_t top() const { return top_; }
    virtual int32_t right() const { return right_; }
    virtual int32_t bottom() const { return bottom_; }

    // All four edges equal.
    bool operator==(const vqRect& other) const;
    bool operator!=(const vqRect& other) const { return !(*this == other); }

    void set(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // right = x + w, bottom = y + h.
    void setXYWH(int32_t x, int32_t y, int32_t w, int32_t h);
    void setLeft(int32_t v) { left_ = v; }
    void setTop(int32_t v) { top_ = v; }
    void setRight(int32_t v) { right_ = v; }
    void setBottom(int32_t v) { bottom_ = v; }
    // New width (height) keeping the left (top) edge for anchor 0, the right (bottom) edge for
    // anchor 1 and the centre for anchor 2.
    void setWidth(int32_t w, int anchor = kAnchorStart);
    void setHeight(int32_t h, int anchor = kAnchorStart);

    int32_t width() const { return right() - left(); }
    int32_t height() const { return bottom() - top(); }
    int64_t area() const { return int64_t{width()} * height(); }
    // left + (right - left) / 2, with integer division.
    int32_t centerX() const { return left() + (right() - left()) / 2; }
    int32_t centerY() const { return top() + (bottom() - top()) / 2; }

    // Moves all four edges.
    void offset(int32_t dx, int32_t dy);
    // offset (-left, -top).
    void moveToOrigin() { offset(-left(), -top()); }
    // Moves the rectangle horizontally so that its left edge is at x.
    void moveLeftTo(int32_t x) { offset(x - left(), 0); }
    // Keeps the overlap with other; a rectangle without overlap (or with one of no area)
    // becomes all zeros.
    void intersectWith(const vqRect& other);
    // Becomes the smallest rectangle holding both.
    void unionWith(const vqRect& other);
    // Moves the left and right edges inward by dx, the top and bottom edges by dy (negative
    // values grow the rectangle).
    void inset(int32_t dx, int32_t dy);

    // Edges inclusive, also for a rectangle whose bottom is above its top (or right left of
    // its left).
    bool containsPoint(int32_t x, int32_t y) const;
    bool containsPoint(const vqPoint& p) const { return containsPoint(p.x, p.y); }
    // True when the segment from p0 to p1 meets the rectangle (edges inclusive).
    bool intersectsSegment(const vqPoint& p0, const vqPoint& p1) const;
    // Shifts the rectangle inside outer and then, unless it already touches an edge of outer,
    // against the nearest edge of outer.
    void snapToNearestEdge(const vqRect& outer);

  protected:
    int32_t left_ = 0;
    int32_t top_ = 0;
    int32_t right_ = 0;
    int32_t bottom_ = 0;
};
