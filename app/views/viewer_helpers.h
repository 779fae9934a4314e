#pragma once
// Small pieces every window that shows the scene through a camera shares: the viewport rectangle
// in the order the picking and dragging arithmetic wants it, the mapping of a view point to the
// picture plane of an orthographic camera, and the distance of two points.

#include "core/vectors.h"

class Camera;
class vqRect;

// A view's pixel rectangle as left, right, bottom, top. Filled from a window's client rectangle,
// bottom is the row under the last one and top is 0, so top - bottom is negative and a vertical
// motion divided by it points upward.
struct ViewportRect {
    int left = 0;
    int right = 0;
    int bottom = 0;
    int top = 0;

    void set(int l, int r, int b, int t) {
        left = l;
        right = r;
        bottom = b;
        top = t;
    }
    void set(const vqRect& rect);
    int width() const { return right > left ? right - left : left - right; }
    int height() const { return bottom > top ? bottom - top : top - bottom; }
    bool isEmpty() const { return width() == 0 || height() == 0; }
};

// The point of the camera's picture plane (z 0) under the view point (x, y) of a width x height
// view (y down from the top row) whose aspect is `aspect`: with w the orthographic width,
// s = w / width and (cx, cy) the camera's world position, (cx - w/2 + x s, cy - (w/aspect)/2 +
// (height - y) s, 0). The origin for a perspective camera, a missing camera or an empty view.
Vector3 orthoViewToWorld(Camera* camera, int width, int height, double aspect, int x, int y);
// The inverse for a point of the plane: the view point, truncated towards zero. (0, 0) where
// orthoViewToWorld gives the origin.
void orthoWorldToView(Camera* camera, int width, int height, double aspect, const Vector3& world,
                      int& x, int& y);
// The scene units one pixel of the view spans for an orthographic camera; 0 otherwise.
double orthoUnitsPerPixel(Camera* camera, int width);

// |a - b|; 0 when the sum of squares is not positive.
double distance3(const Vector3& a, const Vector3& b);

// The bearing of a point from the centre of a rectangle in degrees, clockwise from straight up
// (right 90, below 180, left 270); 90 at the centre itself.
double bearingDegrees(int x, int y, const vqRect& rect);
