#include "core/vq_rect.h"

#include <algorithm>

namespace {

// Orientation of c against the line a -> b: positive left, negative right, 0 on the line.
// 128-bit products: the coordinate differences of 32-bit points need 33 bits each.
int orientation(const vqPoint& a, const vqPoint& b, const vqPoint& c) {
    __int128 abx = int64_t{b.x} - a.x, aby = int64_t{b.y} - a.y;
    __int128 acx = int64_t{c.x} - a.x, acy = int64_t{c.y} - a.y;
    __int128 cross = abx * acy - aby * acx;
    return cross > 0 ? 1 : (cross < 0 ? -1 : 0);
}

// c lies within the bounding box of a and b (used once c is known to be on their line).
bool withinBox(const vqPoint& a, const vqPoint& b, const vqPoint& c) {
    return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
           c.y <= std::max(a.y, b.y);
}

// Closed segments, degenerate ones (points) included.
bool segmentsMeet(const vqPoint& p1, const vqPoint& p2, const vqPoint& q1, const vqPoint& q2) {
    int d1 = orientation(q1, q2, p1), d2 = orientation(q1, q2, p2);
    int d3 = orientation(p1, p2, q1), d4 = orientation(p1, p2, q2);
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return (d1 == 0 && withinBox(q1, q2, p1)) || (d2 == 0 && withinBox(q1, q2, p2)) ||
           (d3 == 0 && withinBox(p1, p2, q1)) || (d4 == 0 && withinBox(p1, p2, q2));
}

}  // namespace

vqRect& vqRect::operator=(const vqRect& other) {
    left_ = other.left();
    top_ = other.top();
    right_ = other.right();
    bottom_ = other.bottom();
    return *this;
}

bool vqRect::operator==(const vqRect& other) const {
    return left() == other.left() && top() == other.top() && right() == other.right() &&
           bottom() == other.bottom();
}

void vqRect::set(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
}

void vqRect::setXYWH(int32_t x, int32_t y, int32_t w, int32_t h) {
    set(x, y, x + w, y + h);
}

void vqRect::setWidth(int32_t w, int anchor) {
    if (anchor == kAnchorEnd) {
        left_ = right_ - w;
    } else if (anchor == kAnchorCenter) {
        left_ = centerX() - w / 2;
        right_ = left_ + w;
    } else {
        right_ = left_ + w;
    }
}

void vqRect::setHeight(int32_t h, int anchor) {
    if (anchor == kAnchorEnd) {
        top_ = bottom_ - h;
    } else if (anchor == kAnchorCenter) {
        top_ = centerY() - h / 2;
        bottom_ = top_ + h;
    } else {
        bottom_ = top_ + h;
    }
}

void vqRect::offset(int32_t dx, int32_t dy) {
    left_ += dx;
    right_ += dx;
    top_ += dy;
    bottom_ += dy;
}

void vqRect::intersectWith(const vqRect& other) {
    int32_t l = std::max(left(), other.left());
    int32_t t = std::max(top(), other.top());
    int32_t r = std::min(right(), other.right());
    int32_t b = std::min(bottom(), other.bottom());
    if (l >= r || t >= b) {
        set(0, 0, 0, 0);
    } else {
        set(l, t, r, b);
    }
}

void vqRect::unionWith(const vqRect& other) {
    set(std::min(left(), other.left()), std::min(top(), other.top()),
        std::max(right(), other.right()), std::max(bottom(), other.bottom()));
}

void vqRect::inset(int32_t dx, int32_t dy) {
    left_ += dx;
    right_ -= dx;
    top_ += dy;
    bottom_ -= dy;
}

bool vqRect::containsPoint(int32_t x, int32_t y) const {
    const int32_t l = left(), r = right(), t = top(), b = bottom();
    return std::min(l, r) <= x && x <= std::max(l, r) && std::min(t, b) <= y && y <= std::max(t, b);
}

bool vqRect::intersectsSegment(const vqPoint& p0, const vqPoint& p1) const {
    if (containsPoint(p0) || containsPoint(p1)) return true;
    // Both ends outside: the segment meets the rectangle only by crossing its outline.
    const vqPoint corners[4] = {
        {left(), top()}, {right(), top()}, {right(), bottom()}, {left(), bottom()}};
    for (int i = 0; i < 4; ++i) {
        if (segmentsMeet(p0, p1, corners[i], corners[(i + 1) % 4])) return true;
    }
    return false;
}

void vqRect::snapToNearestEdge(const vqRect& outer) {
    // Inside first; a rectangle wider or taller than outer ends up at its left or top edge.
    if (right() > outer.right()) offset(outer.right() - right(), 0);
    if (left() < outer.left()) offset(outer.left() - left(), 0);
    if (bottom() > outer.bottom()) offset(0, outer.bottom() - bottom());
    if (top() < outer.top()) offset(0, outer.top() - top());

    if (left() == outer.left() || right() == outer.right() || top() == outer.top() ||
        bottom() == outer.bottom()) {
        return;
    }
    const int32_t toLeft = left() - outer.left();
    const int32_t toRight = outer.right() - right();
    const int32_t toTop = top() - outer.top();
    const int32_t toBottom = outer.bottom() - bottom();
    const int32_t nearest = std::min({toLeft, toRight, toTop, toBottom});
    if (nearest == toLeft) {
        offset(-toLeft, 0);
    } else if (nearest == toRight) {
        offset(toRight, 0);
    } else if (nearest == toTop) {
        offset(0, -toTop);
    } else {
        offset(0, toBottom);
    }
}
