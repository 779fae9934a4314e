#include "app/views/orvik_scene_view_vector_drawing.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/draw/canvas.h"
#include "profiles/composite_curve2.h"
#include "profiles/input_profile2.h"

namespace {

// Pixels beyond this distance from the view are drawn at it: the rasteriser's integers must not
// overflow when the view is zoomed far into an outline.
constexpr double kDrawnPixelLimit = 1.0e6;
constexpr double kStepPixels = 4.0;
constexpr int kMaxSteps = 64;

// The pixel of a plane point; none for a point that is not finite.
std::optional<platform::Point> pixelOf(const OrthoPixelMapping& mapping, const Vector2& p) {
    const Vector2 pixel = mapping.toPixel(p[0], p[1]);
    if (!std::isfinite(pixel[0]) || !std::isfinite(pixel[1])) return std::nullopt;
    return platform::Point{int(std::lround(std::clamp(pixel[0], -kDrawnPixelLimit, kDrawnPixelLimit))),
                           int(std::lround(std::clamp(pixel[1], -kDrawnPixelLimit, kDrawnPixelLimit)))};
}

void appendPixel(const OrthoPixelMapping& mapping, const Vector2& p,
                 std::vector<platform::Point>& line) {
    const std::optional<platform::Point> pixel = pixelOf(mapping, p);
    if (pixel && (line.empty() || !(line.back() == *pixel))) line.push_back(*pixel);
}

// The steps a cubic segment is cut into: the length of its control polygon in pixels decides.
int stepsFor(const CubicPiece& c, const OrthoPixelMapping& mapping) {
    double pixels = 0.0;
    for (int i = 0; i < 3; ++i)
        pixels += std::hypot((c[i + 1][0] - c[i][0]) / mapping.unitsX,
                             (c[i + 1][1] - c[i][1]) / mapping.unitsY);
    if (!std::isfinite(pixels)) return 1;
    return std::clamp(int(std::ceil(pixels / kStepPixels)), 1, kMaxSteps);
}

void appendCurvePixels(const Curve2& curve, const OrthoPixelMapping& mapping,
                       std::vector<platform::Point>& line) {
    if (curve.isLinear()) {
        for (int i = 0; i < curve.getPointCount(); ++i)
            appendPixel(mapping, curve.getPoint(i), line);
        return;
    }
    const int segments = curve.getSegmentCount();
    for (int k = 0; k < segments; ++k) {
        const CubicPiece c = curve.segmentAt(k);
        const int steps = stepsFor(c, mapping);
        if (k == 0) appendPixel(mapping, c[0], line);
        for (int s = 1; s <= steps; ++s) appendPixel(mapping, cubic::point(c, double(s) / steps), line);
    }
}

platform::Rect squareAround(const platform::Point& p, int radius) {
    return {p.x - radius, p.y - radius, p.x + radius + 1, p.y + radius + 1};
}

void drawPaths(platform::Canvas& canvas, const OrthoPixelMapping& mapping,
               const InputProfile2& outline, const VectorViewLook& look) {
    std::vector<std::vector<platform::Point>> lines;
    for (int i = 0; i < outline.getCompositeCount(); ++i) {
        const CompositeCurve2& path = *outline.getComposite(i);
        lines.clear();
        appendPathPixels(path, mapping, lines);
        const bool selected = path.selected != 0;
        canvas.setPen(platform::Pen::solid(selected ? 2 : 1, selected ? look.selectedPath : look.path));
        for (const std::vector<platform::Point>& line : lines) {
            if (line.size() >= 2) canvas.polyline(line);
            // A polyline leaves its last pixel out.
            if (!line.empty()) canvas.line(line.back().x, line.back().y, line.back().x + 1,
                                           line.back().y);
        }
    }
}

// A selected anchor's handles: the points next to it in its Bezier curve that are no anchors.
void drawHandlesOf(platform::Canvas& canvas, const OrthoPixelMapping& mapping, const Curve2& curve,
                   int anchorIndex, const platform::Point& anchor, const VectorViewLook& look) {
    if (!curve.isBezier()) return;
    for (int k : {anchorIndex - 1, anchorIndex + 1}) {
        const Curve2Point* handle = curve.getPointRecord(k);
        if (!handle || handle->isAnchor()) continue;
        const std::optional<platform::Point> at = pixelOf(mapping, handle->position());
        if (!at) continue;
        canvas.setPen(platform::Pen::solid(1, look.handle));
        canvas.line(anchor.x, anchor.y, at->x, at->y);
        canvas.setBrush(platform::Brush::solid(look.handle));
        canvas.ellipse(squareAround(*at, look.pointRadius));
    }
}

void drawPoints(platform::Canvas& canvas, const OrthoPixelMapping& mapping,
                const InputProfile2& outline, const VectorViewLook& look) {
    for (int i = 0; i < outline.getCompositeCount(); ++i) {
        const CompositeCurve2& path = *outline.getComposite(i);
        for (int c = 0; c < path.getCurveCount(); ++c) {
            const Curve2& curve = *path.getCurve(c);
            for (int k = 0; k < curve.getPointCount(); ++k) {
                const Curve2Point& point = *curve.getPointRecord(k);
                if (!point.isAnchor()) continue;
                const std::optional<platform::Point> at = pixelOf(mapping, point.position());
                if (!at) continue;
                if (point.selected) drawHandlesOf(canvas, mapping, curve, k, *at, look);
                canvas.setPen(platform::Pen::solid(1, point.selected ? look.selectedAnchor
                                                                     : look.anchor));
                canvas.setBrush(platform::Brush::solid(point.selected ? look.selectedAnchor
                                                                      : look.anchorFill));
                canvas.rect(squareAround(*at, look.pointRadius));
            }
        }
    }
}

}  // namespace

void appendPathPixels(const CompositeCurve2& path, const OrthoPixelMapping& mapping,
                      std::vector<std::vector<platform::Point>>& lines) {
    if (!mapping.isUsable()) return;
    for (int c = 0; c < path.getCurveCount(); ++c) {
        std::vector<platform::Point> line;
        appendCurvePixels(*path.getCurve(c), mapping, line);
        if (!line.empty()) lines.push_back(std::move(line));
    }
}

void drawVectorPicture(platform::Canvas& canvas, const platform::Rect& area,
                       const OrthoPixelMapping& mapping, const InputProfile2* outline,
                       const VectorViewLook& look) {
    canvas.fillRect(area, platform::Brush::solid(look.background));
    if (!outline || !mapping.isUsable()) return;
    drawPaths(canvas, mapping, *outline, look);
    drawPoints(canvas, mapping, *outline, look);
}

