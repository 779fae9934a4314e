#include "platform/ui/backing_surface.h"

#include <cairo.h>

namespace platform::detail {

BackingSurface::~BackingSurface() {
    reset();
}

void BackingSurface::reset() {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = nullptr;
}

cairo_surface_t* BackingSurface::ensure(Size size) {
    if (size.width <= 0 || size.height <= 0) {
        reset();
        return nullptr;
    }
    if (surface_ && cairo_image_surface_get_width(surface_) == size.width &&
        cairo_image_surface_get_height(surface_) == size.height) {
        return surface_;
    }
    cairo_surface_t* made =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height);
    if (cairo_surface_status(made) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(made);
        return surface_;  // keep painting into the old one rather than into nothing
    }
    cairo_t* cr = cairo_create(made);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (surface_) {
        cairo_set_source_surface(cr, surface_, 0, 0);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(made);
    reset();
    surface_ = made;
    return surface_;
}

}  // namespace platform::detail
