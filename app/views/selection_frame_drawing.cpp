#include "app/views/selection_frame_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/draw/canvas.h"
#include "render/transform_box_geometry.h"
#include "render/view_render_params.h"

namespace {

constexpr platform::Rgb kHandleRed{255, 0, 0};
constexpr platform::Rgb kMarqueeColour{90, 90, 90};
constexpr int kOutlinePathColor = 0;

platform::Rgb toRgb(const ColorF& c) {
    const auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {byte(c[0]), byte(c[1]), byte(c[2])};
}

int toPixelInt(double v) {
    // Far-off points are held to a range the canvas takes without overflow.
    return int(std::lround(std::clamp(v, -1e6, 1e6)));
}

platform::Point pixelAt(const OrthoPixelMapping& mapping, const Vector3& p) {
    const Vector2 at = mapping.toPixel(p[0], p[1]);
    return {toPixelInt(at[0]), toPixelInt(at[1])};
}

template <size_t N>
void polyline(platform::Canvas& canvas, const OrthoPixelMapping& mapping,
              const std::array<Vector3, N>& points, bool closed) {
    std::vector<platform::Point> pixels;
    for (const Vector3& p : points) pixels.push_back(pixelAt(mapping, p));
    if (closed) pixels.push_back(pixels.front());
    canvas.polyline(pixels);
}

// From its lower-left pixel, so that rounding never makes a square a pixel narrower or wider.
void fillSquare(platform::Canvas& canvas, const OrthoPixelMapping& mapping,
                const transformbox::HandleSquare& s) {
    const platform::Point lowerLeft = pixelAt(mapping, {s.left, s.bottom, 0});
    const int width = toPixelInt((s.right - s.left) / mapping.unitsX);
    const int height = toPixelInt((s.top - s.bottom) / mapping.unitsY);
    canvas.fillRect({lowerLeft.x, lowerLeft.y - height, lowerLeft.x + width, lowerLeft.y},
                    platform::Brush::solid(kHandleRed));
}

}  // namespace

void drawSelectionFrame(platform::Canvas& canvas, const OrthoPixelMapping& mapping,
                        const SelectionFrame& frame) {
    if (!frame.shown || !mapping.isUsable()) return;
    std::array<Vector3, 8> corners{};
    for (int i = 0; i < 4; ++i) {
        const Vector2 c = frame.cornerInOutline(i);
        corners[size_t(i)] = {c[0], c[1], 0.0};
    }
    const double turn = transformbox::placementTurnDegrees(&frame.transform);
    const transformbox::FlatBox box =
        transformbox::flatBoxOf(corners, frame.pivot, turn, mapping.unitsX);
    const ColorF& outline = ViewRenderParams::defaultDisplayColors()[kOutlinePathColor];
    canvas.setPen(platform::Pen::solid(2, toRgb(outline)));
    polyline(canvas, mapping, box.outline, true);
    for (const transformbox::HandleSquare& s : box.handles) fillSquare(canvas, mapping, s);
    canvas.setPen(platform::Pen::solid(1, kHandleRed));
    polyline(canvas, mapping, box.rotateBase, false);
    polyline(canvas, mapping, box.rotateArc, false);
    const platform::Point a = pixelAt(mapping, box.pivotCross[0]);
    const platform::Point b = pixelAt(mapping, box.pivotCross[1]);
    const platform::Point c = pixelAt(mapping, box.pivotCross[2]);
    const platform::Point d = pixelAt(mapping, box.pivotCross[3]);
    canvas.line(a.x, a.y, b.x, b.y);
    canvas.line(c.x, c.y, d.x, d.y);
}

void drawMarquee(platform::Canvas& canvas, const platform::Point& from, const platform::Point& to) {
    canvas.setPen(platform::Pen::solid(1, kMarqueeColour));
    const platform::Point box[] = {from, {to.x, from.y}, to, {from.x, to.y}, from};
    canvas.polyline(box);
}
