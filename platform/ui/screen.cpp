#include "platform/ui/screen.h"

#include <cairo.h>

#include <algorithm>

#include "platform/ui/paint.h"
#include "platform/ui/ui_state.h"
#include "platform/ui/window_geometry.h"

namespace platform {

namespace {

// What the layer itself shows in `area`: its shown top-level windows, the lowest first.
void composeWindows(detail::UiState& s, const Rect& area, Bitmap& out) {
    cairo_surface_t* target = cairo_image_surface_create_for_data(
        out.bytes(), CAIRO_FORMAT_RGB24, out.width(), out.height(), out.stride());
    cairo_t* cr = cairo_create(target);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Reverse iterators rather than a reversed view: clang 14 cannot read libstdc++ 12's views.
    for (auto it = s.topLevels.rbegin(); it != s.topLevels.rend(); ++it) {
        Win* top = *it;
        if (!isVisible(top)) continue;
        cairo_surface_t* pixels = topLevelSurface(top);
        if (!pixels) continue;
        cairo_surface_flush(pixels);
        Rect r = windowRect(top);
        cairo_set_source_surface(cr, pixels, r.left - area.left, r.top - area.top);
        cairo_rectangle(cr, r.left - area.left, r.top - area.top, r.width(), r.height());
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
}

}  // namespace

Bitmap grabScreen(const Rect& area) {
    detail::UiState* s = detail::state();
    if (!s || area.isEmpty()) return {};
    Bitmap out(area.width(), area.height(), 32, true);
    Size screen = s->backend->screenSize();
    Rect onScreen = area.intersected({0, 0, screen.width, screen.height});
    if (onScreen.isEmpty()) return out;
    Bitmap shown;
    if (s->backend->grabScreen(onScreen, shown) && shown.width() == onScreen.width() &&
        shown.height() == onScreen.height()) {
        for (int y = 0; y < onScreen.height(); ++y) {
            std::copy_n(shown.rowAddress(y), size_t(onScreen.width()) * 4,
                        out.pixelAddress(onScreen.left - area.left, onScreen.top - area.top + y));
        }
        return out;
    }
    composeWindows(*s, area, out);
    // Off the screen stays black, as a display shows nothing there.
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            if (!onScreen.contains(Point{area.left + x, area.top + y})) out.setPixel(x, y, {0, 0, 0});
        }
    }
    return out;
}

std::optional<Rgb> screenPixel(Point screenPt) {
    detail::UiState* s = detail::state();
    if (!s) return std::nullopt;
    Size screen = s->backend->screenSize();
    if (screenPt.x < 0 || screenPt.y < 0 || screenPt.x >= screen.width ||
        screenPt.y >= screen.height) {
        return std::nullopt;
    }
    Bitmap one = grabScreen(Rect::fromXYWH(screenPt.x, screenPt.y, 1, 1));
    return one.pixel(0, 0);
}

}  // namespace platform
