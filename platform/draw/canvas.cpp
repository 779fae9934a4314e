#include "platform/draw/canvas.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/draw/canvas_state.h"
#include "platform/draw/raster.h"

namespace platform {

namespace {

bool hatchBit(Hatch hatch, int x, int y) {
    const int cx = x & 7;
    const int cy = y & 7;
    const bool horizontal = cy == 3;
    const bool vertical = cx == 4;
    const bool forward = ((x - y) & 7) == 0;
    const bool backward = ((x + y) & 7) == 7;
    switch (hatch) {
        case Hatch::Horizontal:
            return horizontal;
        case Hatch::Vertical:
            return vertical;
        case Hatch::ForwardDiagonal:
            return forward;
        case Hatch::BackwardDiagonal:
            return backward;
        case Hatch::Cross:
            return horizontal || vertical;
        case Hatch::DiagonalCross:
            return forward || backward;
    }
    return false;
}

Rect normalized(const Rect& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

bool thinPen(const Pen& pen) {
    return pen.width <= 1;
}

void putColor(uint8_t* p, Rgb c) {
    p[0] = c.b;
    p[1] = c.g;
    p[2] = c.r;
    p[3] = 0xFF;
}

void invertPixel(uint8_t* p) {
    p[0] = static_cast<uint8_t>(~p[0]);
    p[1] = static_cast<uint8_t>(~p[1]);
    p[2] = static_cast<uint8_t>(~p[2]);
    p[3] = 0xFF;
}

void setSource(cairo_t* cr, Rgb c) {
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

// The end of an arc on the pixel grid.
Point arcPoint(int cx, int cy, int radius, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    return {cx + static_cast<int>(std::lround(radius * std::cos(a))),
            cy - static_cast<int>(std::lround(radius * std::sin(a)))};
}

// Adds a circle arc to the Cairo path; the interface code's angles turn counter-clockwise on
// screen.
void arcPath(cairo_t* cr, int cx, int cy, int radius, double start, double sweep) {
    const double a0 = -start * std::numbers::pi / 180.0;
    const double a1 = -(start + sweep) * std::numbers::pi / 180.0;
    if (sweep >= 0) {
        cairo_arc_negative(cr, cx + 0.5, cy + 0.5, radius, a0, a1);
    } else {
        cairo_arc(cr, cx + 0.5, cy + 0.5, radius, a0, a1);
    }
}

void strokeWith(Canvas::State& s, cairo_t* cr, const Pen& pen) {
    setSource(cr, pen.color);
    cairo_set_line_width(cr, pen.width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    double x0, y0, x1, y1;
    cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
    s.touchUser(x0, y0, x1, y1);
    cairo_stroke(cr);
}

// The rows of the circle of pixels around (cx, cy), as far as the clip can show them.
std::vector<raster::Span> circleRows(const Canvas::State& s, int cx, int cy, int radius) {
    std::vector<raster::Span> rows;
    const Rect lc = s.logicalClip();
    raster::ellipseRows(Rect{cx - radius, cy - radius, cx + radius + 1, cy + radius + 1},
                        lc.top - 1, lc.bottom + 1, rows);
    return rows;
}

// Paints the pixels of the spans (logical coordinates) whose direction from the centre lies on
// the arc.
void paintOnArc(Canvas::State& s, const std::vector<raster::Span>& spans, int cx, int cy,
                double startDegrees, double sweepDegrees, const Canvas::State::Ink& ink) {
    for (const raster::Span& span : spans) {
        for (int x = span.x0; x < span.x1; ++x) {
            if (raster::onArc(cx, cy, x, span.y, startDegrees, sweepDegrees)) {
                s.paintPixel(s.sx(x), s.sy(span.y), ink);
            }
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// State

Canvas::State::~State() {
    if (cairo) cairo_destroy(cairo);
    if (surface) cairo_surface_destroy(surface);
}

void Canvas::State::updateClip() {
    clipRects.clear();
    clipBounds = {};
    if (!surface) return;
    Region area(Rect{0, 0, width, height});
    if (visible) {
        Region v(*visible);
        v.offset(deviceOrigin.x, deviceOrigin.y);
        area.intersect(v);
    }
    if (dc.clip) {
        Region c(*dc.clip);
        c.offset(deviceOrigin.x, deviceOrigin.y);
        area.intersect(c);
    }
    clipRects = area.rects();
    clipBounds = area.bounds();
}

bool Canvas::State::inClip(int x, int y) const {
    if (!clipBounds.contains(Point{x, y})) return false;
    for (const Rect& r : clipRects) {
        if (r.contains(Point{x, y})) return true;
    }
    return false;
}

std::optional<Canvas::State::Ink> Canvas::State::brushInk(const Brush& b) const {
    switch (b.style) {
        case Brush::Style::Solid:
            return colorInk(b.color);
        case Brush::Style::Hatched:
            return Ink{Paint::Hatch, b.color, dc.backgroundColor,
                       dc.backgroundMode == BackgroundMode::Opaque, b.hatch};
        case Brush::Style::Null:
            break;
    }
    return std::nullopt;
}

void Canvas::State::paintSpan(int y, int x0, int x1, const Ink& ink) {
    if (y < clipBounds.top || y >= clipBounds.bottom) return;
    x0 = std::max(x0, clipBounds.left);
    x1 = std::min(x1, clipBounds.right);
    if (x0 >= x1) return;
    for (const Rect& r : clipRects) {
        if (y < r.top || y >= r.bottom) continue;
        const int a = std::max(x0, r.left);
        const int b = std::min(x1, r.right);
        if (a >= b) continue;
        uint8_t* p = data + static_cast<size_t>(y) * stride + static_cast<size_t>(a) * 4;
        const int dy = y - deviceOrigin.y;
        if (ink.paint == Paint::Color) {
            // Solid fills are most of what windows paint: one word a pixel, in one pass.
            uint8_t pixel[4];
            putColor(pixel, ink.color);
            uint32_t word;
            std::memcpy(&word, pixel, 4);
            // Surface rows are whole 32-bit words (the stride is a multiple of 4).
            std::fill_n(reinterpret_cast<uint32_t*>(p), b - a, word);
            touch(Rect{a, y, b, y + 1});
            continue;
        }
        for (int x = a; x < b; ++x, p += 4) {
            const int dx = x - deviceOrigin.x;
            switch (ink.paint) {
                case Paint::Color:
                    putColor(p, ink.color);
                    break;
                case Paint::Invert:
                    invertPixel(p);
                    break;
                case Paint::FocusDots:
                    if (((dx + dy) & 1) == 0) invertPixel(p);
                    break;
                case Paint::Hatch:
                    if (hatchBit(ink.hatch, dx, dy)) {
                        putColor(p, ink.color);
                    } else if (ink.opaque) {
                        putColor(p, ink.background);
                    }
                    break;
            }
        }
        touch(Rect{a, y, b, y + 1});
    }
}

void Canvas::State::paintRect(const Rect& r, const Ink& ink) {
    const Rect c = r.intersected(clipBounds);
    for (int y = c.top; y < c.bottom; ++y)
        paintSpan(y, c.left, c.right, ink);
}

void Canvas::State::paintFrame(const Rect& r, const Ink& ink) {
    // Each pixel of the frame exactly once, so that an inverting ink drawn twice restores it.
    paintRect(Rect{r.left, r.top, r.right, r.top + 1}, ink);
    if (r.height() > 1) paintRect(Rect{r.left, r.bottom - 1, r.right, r.bottom}, ink);
    paintRect(Rect{r.left, r.top + 1, r.left + 1, r.bottom - 1}, ink);
    if (r.width() > 1) paintRect(Rect{r.right - 1, r.top + 1, r.right, r.bottom - 1}, ink);
}

void Canvas::State::touch(const Rect& r) {
    dirty = dirty.united(r);
}

void Canvas::State::begin() {
    dirty = {};
    cairoDrew = false;
    // Whatever Cairo still holds back must reach the pixels before they are read or written.
    if (surface) cairo_surface_flush(surface);
}

void Canvas::State::finish() {
    if (!surface) return;
    if (cairoDrew) cairo_surface_flush(surface);
    const Rect d = dirty.intersected(Rect{0, 0, width, height});
    if (d.isEmpty()) return;
    cairo_surface_mark_dirty_rectangle(surface, d.left, d.top, d.width(), d.height());
    if (bitmap) {
        // The shadow is the bitmap's picture top-down, row for row.
        const int bpp = bitmap->bitCount() / 8;
        for (int y = d.top; y < d.bottom; ++y) {
            const uint8_t* from = data + static_cast<size_t>(y) * stride + d.left * 4;
            uint8_t* to = bitmap->rowAddress(y) + static_cast<size_t>(d.left) * bpp;
            for (int x = d.left; x < d.right; ++x, from += 4, to += bpp) {
                to[0] = from[0];
                to[1] = from[1];
                to[2] = from[2];
            }
        }
    }
    dirty = {};
}

cairo_t* Canvas::State::cairoForDrawing() {
    if (!cairo) cairo = cairo_create(surface);
    cairo_t* cr = cairo;
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    cairo_new_path(cr);
    for (const Rect& r : clipRects)
        cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    cairo_clip(cr);
    cairo_translate(cr, deviceOrigin.x - dc.windowOrigin.x, deviceOrigin.y - dc.windowOrigin.y);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairoDrew = true;
    return cr;
}

void Canvas::State::touchUser(double x0, double y0, double x1, double y1) {
    cairo_user_to_device(cairo, &x0, &y0);
    cairo_user_to_device(cairo, &x1, &y1);
    // One pixel more all round covers what rounding of the extents could miss.
    const Rect r{static_cast<int>(std::floor(std::min(x0, x1))) - 1,
                 static_cast<int>(std::floor(std::min(y0, y1))) - 1,
                 static_cast<int>(std::ceil(std::max(x0, x1))) + 1,
                 static_cast<int>(std::ceil(std::max(y0, y1))) + 1};
    touch(r.intersected(clipBounds));
}

// ---------------------------------------------------------------------------------------------
// Construction

Canvas::Canvas() : s_(std::make_unique<State>()) {}

Canvas::Canvas(Bitmap& bitmap) : s_(std::make_unique<State>()) {
    if (bitmap.isEmpty()) return;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, bitmap.width(), bitmap.height());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw std::bad_alloc();
    }
    State& s = *s_;
    s.surface = surface;
    s.bitmap = &bitmap;
    s.data = cairo_image_surface_get_data(surface);
    s.stride = cairo_image_surface_get_stride(surface);
    s.width = bitmap.width();
    s.height = bitmap.height();
    const int bpp = bitmap.bitCount() / 8;
    for (int y = 0; y < s.height; ++y) {
        const uint8_t* from = bitmap.rowAddress(y);
        uint8_t* to = s.data + static_cast<size_t>(y) * s.stride;
        for (int x = 0; x < s.width; ++x, from += bpp, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 0xFF;
        }
    }
    cairo_surface_mark_dirty(surface);
    s.updateClip();
}

Canvas::Canvas(cairo_surface_t* surface, Point deviceOrigin, const Region* visible)
    : s_(std::make_unique<State>()) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return;
    State& s = *s_;
    s.surface = cairo_surface_reference(surface);
    s.data = cairo_image_surface_get_data(surface);
    s.stride = cairo_image_surface_get_stride(surface);
    s.width = cairo_image_surface_get_width(surface);
    s.height = cairo_image_surface_get_height(surface);
    s.deviceOrigin = deviceOrigin;
    if (visible) s.visible = *visible;
    s.updateClip();
}

Canvas::~Canvas() = default;

Canvas::Canvas(Canvas&& other) : s_(std::move(other.s_)) {
    other.s_ = std::make_unique<State>();
}

Canvas& Canvas::operator=(Canvas&& other) {
    if (this != &other) {
        s_ = std::move(other.s_);
        other.s_ = std::make_unique<State>();
    }
    return *this;
}

bool Canvas::isNull() const {
    return s_->surface == nullptr;
}

Rect Canvas::deviceBounds() const {
    const State& s = *s_;
    return Rect{0, 0, s.width, s.height}.offset(-s.deviceOrigin.x, -s.deviceOrigin.y);
}

cairo_surface_t* Canvas::surface() const {
    return s_->surface;
}

// ---------------------------------------------------------------------------------------------
// Selectable state

Point Canvas::windowOrigin() const {
    return s_->dc.windowOrigin;
}

Point Canvas::setWindowOrigin(Point origin) {
    return std::exchange(s_->dc.windowOrigin, origin);
}

int Canvas::save() {
    s_->saved.push_back(s_->dc);
    return static_cast<int>(s_->saved.size());
}

void Canvas::restore(int depth) {
    State& s = *s_;
    const int size = static_cast<int>(s.saved.size());
    const int target = depth < 0 ? size + depth : depth - 1;
    if (target < 0 || target >= size) return;
    s.dc = s.saved[target];
    s.saved.resize(target);
    s.updateClip();
}

bool Canvas::getClip(Region& out) const {
    if (!s_->dc.clip) return false;
    out = *s_->dc.clip;
    return true;
}

void Canvas::selectClip(const Region* region) {
    if (region) {
        s_->dc.clip = *region;
    } else {
        s_->dc.clip.reset();
    }
    s_->updateClip();
}

void Canvas::intersectClip(const Rect& logical) {
    State& s = *s_;
    const Region r(normalized(logical).offset(-s.dc.windowOrigin.x, -s.dc.windowOrigin.y));
    if (s.dc.clip) {
        s.dc.clip->intersect(r);
    } else {
        s.dc.clip = r;
    }
    s.updateClip();
}

void Canvas::excludeClip(const Rect& logical) {
    State& s = *s_;
    const Region r(normalized(logical).offset(-s.dc.windowOrigin.x, -s.dc.windowOrigin.y));
    if (!s.dc.clip) s.dc.clip = Region(deviceBounds());
    s.dc.clip->subtract(r);
    s.updateClip();
}

Rect Canvas::clipBox() const {
    const State& s = *s_;
    return s.clipBounds.offset(s.dc.windowOrigin.x - s.deviceOrigin.x,
                               s.dc.windowOrigin.y - s.deviceOrigin.y);
}

Pen Canvas::setPen(const Pen& pen) {
    return std::exchange(s_->dc.pen, pen);
}
const Pen& Canvas::pen() const {
    return s_->dc.pen;
}
Brush Canvas::setBrush(const Brush& brush) {
    return std::exchange(s_->dc.brush, brush);
}
const Brush& Canvas::brush() const {
    return s_->dc.brush;
}
Font Canvas::setFont(const Font& font) {
    return std::exchange(s_->dc.font, font);
}
const Font& Canvas::font() const {
    return s_->dc.font;
}
Rgb Canvas::setTextColor(Rgb color) {
    return std::exchange(s_->dc.textColor, color);
}
Rgb Canvas::textColor() const {
    return s_->dc.textColor;
}
Rgb Canvas::setBackgroundColor(Rgb color) {
    return std::exchange(s_->dc.backgroundColor, color);
}
Rgb Canvas::backgroundColor() const {
    return s_->dc.backgroundColor;
}
BackgroundMode Canvas::setBackgroundMode(BackgroundMode mode) {
    return std::exchange(s_->dc.backgroundMode, mode);
}
BackgroundMode Canvas::backgroundMode() const {
    return s_->dc.backgroundMode;
}

// ---------------------------------------------------------------------------------------------
// Lines

void Canvas::moveTo(int x, int y) {
    s_->dc.position = {x, y};
}

Point Canvas::position() const {
    return s_->dc.position;
}

void Canvas::lineTo(int x, int y) {
    State& s = *s_;
    const Point from = s.dc.position;
    s.dc.position = {x, y};
    if (!s.drawable() || s.dc.pen.style == Pen::Style::Null) return;
    DrawingCall call(s);
    if (thinPen(s.dc.pen)) {
        const auto ink = State::colorInk(s.dc.pen.color);
        raster::line(s.sx(from.x), s.sy(from.y), s.sx(x), s.sy(y), s.clipBounds,
                     [&](int px, int py) { s.paintPixel(px, py, ink); });
    } else {
        cairo_t* cr = s.cairoForDrawing();
        cairo_move_to(cr, from.x + 0.5, from.y + 0.5);
        cairo_line_to(cr, x + 0.5, y + 0.5);
        strokeWith(s, cr, s.dc.pen);
    }
}

void Canvas::polyline(std::span<const Point> points) {
    State& s = *s_;
    if (points.size() < 2 || !s.drawable() || s.dc.pen.style == Pen::Style::Null) return;
    DrawingCall call(s);
    if (thinPen(s.dc.pen)) {
        const auto ink = State::colorInk(s.dc.pen.color);
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            raster::line(s.sx(points[i].x), s.sy(points[i].y), s.sx(points[i + 1].x),
                         s.sy(points[i + 1].y), s.clipBounds,
                         [&](int px, int py) { s.paintPixel(px, py, ink); });
        }
    } else {
        cairo_t* cr = s.cairoForDrawing();
        cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
        for (size_t i = 1; i < points.size(); ++i) {
            cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
        }
        strokeWith(s, cr, s.dc.pen);
    }
}

void Canvas::arc(int cx, int cy, int radius, double startDegrees, double sweepDegrees) {
    State& s = *s_;
    const Point from = s.dc.position;
    radius = std::max(radius, 0);
    const Point start = arcPoint(cx, cy, radius, startDegrees);
    s.dc.position = arcPoint(cx, cy, radius, startDegrees + sweepDegrees);
    if (!s.drawable() || s.dc.pen.style == Pen::Style::Null) return;
    DrawingCall call(s);
    if (thinPen(s.dc.pen)) {
        const auto ink = State::colorInk(s.dc.pen.color);
        raster::line(s.sx(from.x), s.sy(from.y), s.sx(start.x), s.sy(start.y), s.clipBounds,
                     [&](int px, int py) { s.paintPixel(px, py, ink); });
        std::vector<raster::Span> outline, inside;
        raster::splitOutline(circleRows(s, cx, cy, radius), outline, inside);
        paintOnArc(s, outline, cx, cy, startDegrees, sweepDegrees, ink);
    } else {
        cairo_t* cr = s.cairoForDrawing();
        cairo_move_to(cr, from.x + 0.5, from.y + 0.5);
        arcPath(cr, cx, cy, radius, startDegrees, sweepDegrees);
        strokeWith(s, cr, s.dc.pen);
    }
}

// ---------------------------------------------------------------------------------------------
// Shapes

void Canvas::rect(const Rect& rIn) {
    State& s = *s_;
    if (!s.drawable()) return;
    const Rect r = normalized(rIn);
    if (r.isEmpty()) return;
    DrawingCall call(s);
    const Pen& pen = s.dc.pen;
    const auto fill = s.brushInk(s.dc.brush);
    const Rect sr = s.toSurface(r);
    if (pen.style == Pen::Style::Null) {
        if (fill) s.paintRect(Rect{sr.left, sr.top, sr.right - 1, sr.bottom - 1}, *fill);
        return;
    }
    if (fill) s.paintRect(sr.inset(1, 1), *fill);
    if (thinPen(pen)) {
        s.paintFrame(sr, State::colorInk(pen.color));
    } else {
        cairo_t* cr = s.cairoForDrawing();
        cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, r.width() - 1, r.height() - 1);
        strokeWith(s, cr, pen);
    }
}

void Canvas::ellipse(const Rect& rIn) {
    State& s = *s_;
    if (!s.drawable()) return;
    Rect r = normalized(rIn);
    DrawingCall call(s);
    const Pen& pen = s.dc.pen;
    const auto fill = s.brushInk(s.dc.brush);
    if (pen.style == Pen::Style::Null) r = Rect{r.left, r.top, r.right - 1, r.bottom - 1};
    std::vector<raster::Span> rows, outline, inside;
    const Rect lc = s.logicalClip();
    raster::ellipseRows(r, lc.top - 1, lc.bottom + 1, rows);
    if (pen.style == Pen::Style::Null || !thinPen(pen)) {
        if (fill) {
            for (const raster::Span& sp : rows)
                s.paintSpan(s.sy(sp.y), s.sx(sp.x0), s.sx(sp.x1), *fill);
        }
        if (pen.style == Pen::Style::Solid && r.width() > 0 && r.height() > 0) {
            cairo_t* cr = s.cairoForDrawing();
            cairo_save(cr);
            cairo_translate(cr, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
            cairo_scale(cr, std::max(r.width() - 1, 1) / 2.0, std::max(r.height() - 1, 1) / 2.0);
            cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
            cairo_restore(cr);
            strokeWith(s, cr, pen);
        }
        return;
    }
    raster::splitOutline(rows, outline, inside);
    if (fill) {
        for (const raster::Span& sp : inside)
            s.paintSpan(s.sy(sp.y), s.sx(sp.x0), s.sx(sp.x1), *fill);
    }
    const auto ink = State::colorInk(pen.color);
    for (const raster::Span& sp : outline)
        s.paintSpan(s.sy(sp.y), s.sx(sp.x0), s.sx(sp.x1), ink);
}

void Canvas::pie(int cx, int cy, int radius, double startDegrees, double sweepDegrees) {
    State& s = *s_;
    if (!s.drawable()) return;
    radius = std::max(radius, 0);
    DrawingCall call(s);
    const Pen& pen = s.dc.pen;
    const auto fill = s.brushInk(s.dc.brush);
    std::vector<raster::Span> rows = circleRows(s, cx, cy, radius), outline, inside;
    const bool thinOutline = pen.style == Pen::Style::Solid && thinPen(pen);
    if (thinOutline) {
        raster::splitOutline(rows, outline, inside);
    } else {
        inside = std::move(rows);
    }
    if (fill) paintOnArc(s, inside, cx, cy, startDegrees, sweepDegrees, *fill);
    const Point a = arcPoint(cx, cy, radius, startDegrees);
    const Point b = arcPoint(cx, cy, radius, startDegrees + sweepDegrees);
    if (thinOutline) {
        const auto ink = State::colorInk(pen.color);
        paintOnArc(s, outline, cx, cy, startDegrees, sweepDegrees, ink);
        // The two radii close the figure; both end on the arc, which holds their end points.
        auto plot = [&](int px, int py) { s.paintPixel(px, py, ink); };
        raster::line(s.sx(cx), s.sy(cy), s.sx(a.x), s.sy(a.y), s.clipBounds, plot);
        raster::line(s.sx(cx), s.sy(cy), s.sx(b.x), s.sy(b.y), s.clipBounds, plot);
    } else if (pen.style == Pen::Style::Solid) {
        cairo_t* cr = s.cairoForDrawing();
        cairo_move_to(cr, cx + 0.5, cy + 0.5);
        cairo_line_to(cr, a.x + 0.5, a.y + 0.5);
        arcPath(cr, cx, cy, radius, startDegrees, sweepDegrees);
        cairo_close_path(cr);
        strokeWith(s, cr, pen);
    }
}

void Canvas::polygon(std::span<const Point> points, FillMode mode) {
    State& s = *s_;
    if (points.size() < 2 || !s.drawable()) return;
    DrawingCall call(s);
    if (const auto fill = s.brushInk(s.dc.brush)) {
        std::vector<raster::Span> spans;
        const Rect lc = s.logicalClip();
        raster::polygonSpans(points, mode, lc.top, lc.bottom, spans);
        for (const raster::Span& sp : spans)
            s.paintSpan(s.sy(sp.y), s.sx(sp.x0), s.sx(sp.x1), *fill);
    }
    const Pen& pen = s.dc.pen;
    if (pen.style == Pen::Style::Null) return;
    if (thinPen(pen)) {
        const auto ink = State::colorInk(pen.color);
        const size_t n = points.size();
        for (size_t i = 0; i < n; ++i) {
            const Point a = points[i];
            const Point b = points[(i + 1) % n];
            raster::line(s.sx(a.x), s.sy(a.y), s.sx(b.x), s.sy(b.y), s.clipBounds,
                         [&](int px, int py) { s.paintPixel(px, py, ink); });
        }
    } else {
        cairo_t* cr = s.cairoForDrawing();
        cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
        for (size_t i = 1; i < points.size(); ++i) {
            cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
        }
        cairo_close_path(cr);
        strokeWith(s, cr, pen);
    }
}

// ---------------------------------------------------------------------------------------------
// Brush and raster operations

void Canvas::fillRect(const Rect& r, const Brush& brush) {
    State& s = *s_;
    if (!s.drawable()) return;
    const auto ink = s.brushInk(brush);
    if (!ink) return;
    DrawingCall call(s);
    s.paintRect(s.toSurface(normalized(r)), *ink);
}

void Canvas::frameRect(const Rect& rIn, const Brush& brush) {
    State& s = *s_;
    if (!s.drawable()) return;
    const auto ink = s.brushInk(brush);
    const Rect r = normalized(rIn);
    if (!ink || r.isEmpty()) return;
    DrawingCall call(s);
    s.paintFrame(s.toSurface(r), *ink);
}

void Canvas::invertRect(const Rect& r) {
    State& s = *s_;
    if (!s.drawable()) return;
    DrawingCall call(s);
    s.paintRect(s.toSurface(normalized(r)), State::invertInk());
}

void Canvas::focusRect(const Rect& rIn) {
    State& s = *s_;
    const Rect r = normalized(rIn);
    if (!s.drawable() || r.isEmpty()) return;
    DrawingCall call(s);
    s.paintFrame(s.toSurface(r), {State::Paint::FocusDots, {}, {}, false, Hatch::Horizontal});
}

void Canvas::fillRegion(const Region& region, const Brush& brush) {
    State& s = *s_;
    if (!s.drawable()) return;
    const auto ink = s.brushInk(brush);
    if (!ink) return;
    DrawingCall call(s);
    for (const Rect& r : region.rects())
        s.paintRect(s.toSurface(r), *ink);
}

void Canvas::frameRegion(const Region& region, const Brush& brush, int width, int height) {
    State& s = *s_;
    if (!s.drawable() || width <= 0 || height <= 0) return;
    // The frame is what the region loses when it shrinks by width across and height down.
    Region inner(region);
    const Point shifts[4] = {{-width, 0}, {width, 0}, {0, -height}, {0, height}};
    for (const Point& d : shifts) {
        Region moved(region);
        moved.offset(d.x, d.y);
        inner.intersect(moved);
    }
    Region frame(region);
    frame.subtract(inner);
    fillRegion(frame, brush);
}

void Canvas::invertRegion(const Region& region) {
    State& s = *s_;
    if (!s.drawable()) return;
    DrawingCall call(s);
    for (const Rect& r : region.rects())
        s.paintRect(s.toSurface(r), State::invertInk());
}

// ---------------------------------------------------------------------------------------------
// Pixels

std::optional<Rgb> Canvas::pixel(int x, int y) const {
    State& s = *s_;
    if (!s.surface) return std::nullopt;
    const int px = s.sx(x);
    const int py = s.sy(y);
    if (!s.inClip(px, py)) return std::nullopt;
    cairo_surface_flush(s.surface);
    const uint8_t* p = s.data + static_cast<size_t>(py) * s.stride + static_cast<size_t>(px) * 4;
    return Rgb{p[2], p[1], p[0]};
}

void Canvas::setPixel(int x, int y, Rgb color) {
    State& s = *s_;
    if (!s.drawable()) return;
    DrawingCall call(s);
    s.paintPixel(s.sx(x), s.sy(y), State::colorInk(color));
}

}  // namespace platform
