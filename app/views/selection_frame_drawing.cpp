#include "app/views/selection_frame_drawing.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/canvas.h"

namespace {

constexpr platform::Rgb kFrameColour{60, 60, 60};
constexpr platform::Rgb kHandleFill{255, 255, 255};
constexpr platform::Rgb kMarqueeColour{90, 90, 90};
constexpr int kHandleHalf = int(SelectionFrame::kHandlePixels);

platform::Point pixelAt(const OrthoPixelMapping& mapping, const Vector2& p) {
    const Vector2 at = mapping.toPixel(p[0], p[1]);
    // Far-off points are held to a range the canvas takes without overflow.
    const auto clampToInt = [](double v) { return int(std::lround(std::clamp(v, -1e6, 1e6))); };
    return {clampToInt(at[0]), clampToInt(at[1])};
}

void drawHandleSquare(platform::Canvas& canvas, const platform::Point& at) {
    canvas.setBrush(platform::Brush::solid(kHandleFill));
    canvas.rect({at.x - kHandleHalf, at.y - kHandleHalf, at.x + kHandleHalf + 1,
                 at.y + kHandleHalf + 1});
}

}  // namespace

void drawSelectionFrame(platform::Canvas& canvas, const OrthoPixelMapping& mapping,
                        const SelectionFrame& frame) {
    if (!frame.shown || !mapping.isUsable()) return;
    canvas.setPen(platform::Pen::solid(1, kFrameColour));
    const platform::Point c0 = pixelAt(mapping, frame.cornerInOutline(0));
    const platform::Point c1 = pixelAt(mapping, frame.cornerInOutline(1));
    const platform::Point c2 = pixelAt(mapping, frame.cornerInOutline(2));
    const platform::Point c3 = pixelAt(mapping, frame.cornerInOutline(3));
    const platform::Point box[] = {c0, c1, c3, c2, c0};
    canvas.polyline(box);
    const platform::Point top = pixelAt(mapping, frame.handleInOutline(frameparts::kTopMiddle));
    const platform::Point knob = pixelAt(mapping, frame.rotateHandleInOutline(mapping.unitsX));
    canvas.line(top.x, top.y, knob.x, knob.y);
    canvas.setBrush(platform::Brush::solid(kHandleFill));
    canvas.ellipse({knob.x - kHandleHalf, knob.y - kHandleHalf, knob.x + kHandleHalf + 1,
                    knob.y + kHandleHalf + 1});
    if (frame.hasArea())
        for (int part = frameparts::kTopLeft; part <= frameparts::kBottomMiddle; ++part)
            drawHandleSquare(canvas, pixelAt(mapping, frame.handleInOutline(part)));
    const platform::Point pivot = pixelAt(mapping, {frame.pivot[0], frame.pivot[1]});
    const int r = kHandleHalf + 1;
    canvas.ellipse({pivot.x - r, pivot.y - r, pivot.x + r + 1, pivot.y + r + 1});
    canvas.line(pivot.x - r - 2, pivot.y, pivot.x + r + 3, pivot.y);
    canvas.line(pivot.x, pivot.y - r - 2, pivot.x, pivot.y + r + 3);
}

void drawMarquee(platform::Canvas& canvas, const platform::Point& from, const platform::Point& to) {
    canvas.setPen(platform::Pen::solid(1, kMarqueeColour));
    const platform::Point box[] = {from, {to.x, from.y}, to, {from.x, to.y}, from};
    canvas.polyline(box);
}
