#pragma once
// OrthoPixelMapping: how the pixels of a flat (orthographic) view map to the plane it shows and
// back. Pixels are measured from the view's left and top edges, y downward; the plane's y runs
// upward. The mapping is the plane point of the view's bottom-left corner and the plane units one
// pixel spans in x and in y, so that every flat view (a camera's picture plane, a profile editor,
// the outline drawing) converts through the same arithmetic and round trips agree.

#include <algorithm>
#include <cmath>

#include "core/vectors.h"
#include "geometry/bounds2d.h"

struct OrthoPixelMapping {
    double left = 0.0;    // plane x of the view's left edge
    double bottom = 0.0;  // plane y of the view's bottom edge
    double unitsX = 1.0;  // plane units per pixel across
    double unitsY = 1.0;  // plane units per pixel down
    int height = 0;       // the view's height in pixels

    // The plane point under the pixel position (x, y).
    Vector2 toPlane(double x, double y) const {
        return {left + x * unitsX, bottom + (height - y) * unitsY};
    }
    // The pixel position of a plane point, not rounded; (0, 0) for a mapping without extent.
    Vector2 toPixel(double px, double py) const {
        if (unitsX == 0.0 || unitsY == 0.0) return {0.0, 0.0};
        return {(px - left) / unitsX, height - (py - bottom) / unitsY};
    }
    bool isUsable() const { return unitsX > 0.0 && unitsY > 0.0 && height > 0; }

    // Square pixels of unitsPerPixel plane units, the plane point (cx, cy) at the centre of a
    // width x height view.
    static OrthoPixelMapping centred(double cx, double cy, double unitsPerPixel, int width,
                                     int height) {
        OrthoPixelMapping m;
        m.unitsX = m.unitsY = unitsPerPixel;
        m.left = cx - unitsPerPixel * width / 2.0;
        m.bottom = cy - unitsPerPixel * height / 2.0;
        m.height = height;
        return m;
    }

    // Square pixels that show the whole box, centred, with margin pixels free on every side (a
    // view narrower than twice the margin keeps one pixel). An empty box, or one without extent,
    // is shown around its centre (the origin for an empty box) at one unit per pixel, so that a
    // lone point or an empty outline still gives a usable view.
    static OrthoPixelMapping fitting(const Bounds2D& box, int width, int height, int margin) {
        const double cx = box.isEmpty() ? 0.0 : (box.minX + box.maxX) / 2.0;
        const double cy = box.isEmpty() ? 0.0 : (box.minY + box.maxY) / 2.0;
        const int inner = 1;
        const double across = std::max(width - 2 * margin, inner);
        const double down = std::max(height - 2 * margin, inner);
        double units = 1.0;
        if (!box.isEmpty() && (box.width() > 0.0 || box.height() > 0.0))
            units = std::max(box.width() / across, box.height() / down);
        return centred(cx, cy, units, width, height);
    }
};
