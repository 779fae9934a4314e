#pragma once
// Integer points, sizes and rectangles in pixels, shared by every module of the platform layer.
//
// A rectangle holds its left, top, right and bottom edges; left and top lie inside it, right and
// bottom just outside, so a point is inside when left <= x < right and top <= y < bottom.

#include <algorithm>

namespace platform {

struct Point {
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(const Point&, const Point&) = default;
    constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
};

struct Size {
    int width = 0;
    int height = 0;

    friend constexpr bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr Rect fromXYWH(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr Size size() const { return {width(), height()}; }
    constexpr Point topLeft() const { return {left, top}; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }

    constexpr bool contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    // True when r lies wholly inside this rectangle (an empty r lies inside any rectangle).
    constexpr bool contains(const Rect& r) const {
        return r.isEmpty() ||
               (r.left >= left && r.top >= top && r.right <= right && r.bottom <= bottom);
    }
    constexpr bool intersects(const Rect& r) const { return !intersected(r).isEmpty(); }

    constexpr Rect offset(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    constexpr Rect offset(Point d) const { return offset(d.x, d.y); }
    constexpr Rect movedTo(Point p) const { return fromXYWH(p.x, p.y, width(), height()); }
    // Shrinks by dx on the left and right and dy on the top and bottom (grows when negative).
    constexpr Rect inset(int dx, int dy) const {
        return {left + dx, top + dy, right - dx, bottom - dy};
    }

    // The common part; an empty rectangle (all zero) when there is none.
    constexpr Rect intersected(const Rect& r) const {
        Rect out{std::max(left, r.left), std::max(top, r.top), std::min(right, r.right),
                 std::min(bottom, r.bottom)};
        return out.isEmpty() ? Rect{} : out;
    }
    // The smallest rectangle holding both; an empty operand does not count.
    constexpr Rect united(const Rect& r) const {
        if (r.isEmpty()) return isEmpty() ? Rect{} : *this;
        if (isEmpty()) return r;
        return {std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
                std::max(bottom, r.bottom)};
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform
