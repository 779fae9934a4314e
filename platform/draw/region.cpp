#include "platform/draw/region.h"

#include <cairo.h>

#include <new>
#include <utility>

#include "platform/draw/raster.h"

namespace platform {

namespace {

cairo_region_t* checked(cairo_region_t* region) {
    if (cairo_region_status(region) != CAIRO_STATUS_SUCCESS) {
        cairo_region_destroy(region);
        throw std::bad_alloc();
    }
    return region;
}

void check(cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS) throw std::bad_alloc();
}

}  // namespace

Region::Region() : region_(checked(cairo_region_create())) {}

Region::Region(const Rect& rect) : region_(nullptr) {
    if (rect.isEmpty()) {
        region_ = checked(cairo_region_create());
    } else {
        const cairo_rectangle_int_t r{rect.left, rect.top, rect.width(), rect.height()};
        region_ = checked(cairo_region_create_rectangle(&r));
    }
}

Region::Region(const Region& other) : region_(checked(cairo_region_copy(other.region_))) {}

// A moved-from region is left empty, never without a handle.
Region::Region(Region&& other) noexcept : region_(other.region_) {
    other.region_ = cairo_region_create();
}

Region& Region::operator=(const Region& other) {
    if (this != &other) {
        cairo_region_t* copy = checked(cairo_region_copy(other.region_));
        cairo_region_destroy(region_);
        region_ = copy;
    }
    return *this;
}

Region& Region::operator=(Region&& other) noexcept {
    if (this != &other) {
        std::swap(region_, other.region_);
    }
    return *this;
}

Region::~Region() {
    cairo_region_destroy(region_);
}

Region Region::polygon(std::span<const Point> points, FillMode mode) {
    // Rows are taken within the 16-bit range of interface coordinates, which keeps a stray
    // coordinate from making millions of rows.
    std::vector<raster::Span> spans;
    raster::polygonSpans(points, mode, -32768, 32768, spans);
    Region result;
    for (const raster::Span& s : spans) {
        const cairo_rectangle_int_t r{s.x0, s.y, s.x1 - s.x0, 1};
        check(cairo_region_union_rectangle(result.region_, &r));
    }
    return result;
}

bool Region::isEmpty() const {
    return cairo_region_is_empty(region_);
}

Rect Region::bounds() const {
    if (isEmpty()) return {};
    cairo_rectangle_int_t r;
    cairo_region_get_extents(region_, &r);
    return Rect::fromXYWH(r.x, r.y, r.width, r.height);
}

bool Region::contains(Point p) const {
    return cairo_region_contains_point(region_, p.x, p.y);
}

int Region::rectCount() const {
    return cairo_region_num_rectangles(region_);
}

std::vector<Rect> Region::rects() const {
    std::vector<Rect> out;
    const int n = rectCount();
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region_, i, &r);
        out.push_back(Rect::fromXYWH(r.x, r.y, r.width, r.height));
    }
    return out;
}

void Region::offset(int dx, int dy) {
    cairo_region_translate(region_, dx, dy);
}

void Region::combine(const Region& a, const Region& b, RegionOp op) {
    Region result(a);
    switch (op) {
        case RegionOp::And:
            check(cairo_region_intersect(result.region_, b.region_));
            break;
        case RegionOp::Or:
            check(cairo_region_union(result.region_, b.region_));
            break;
        case RegionOp::Xor:
            check(cairo_region_xor(result.region_, b.region_));
            break;
        case RegionOp::Diff:
            check(cairo_region_subtract(result.region_, b.region_));
            break;
        case RegionOp::Copy:
            break;
    }
    *this = std::move(result);
}

Region& Region::unite(const Region& other) {
    combine(*this, other, RegionOp::Or);
    return *this;
}

Region& Region::intersect(const Region& other) {
    combine(*this, other, RegionOp::And);
    return *this;
}

Region& Region::subtract(const Region& other) {
    combine(*this, other, RegionOp::Diff);
    return *this;
}

Region& Region::exclusiveOr(const Region& other) {
    combine(*this, other, RegionOp::Xor);
    return *this;
}

bool operator==(const Region& a, const Region& b) {
    if (a.isEmpty() || b.isEmpty()) return a.isEmpty() == b.isEmpty();
    return cairo_region_equal(a.region_, b.region_);
}

}  // namespace platform
