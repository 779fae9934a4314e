#include "platform/ui/test_snapshot.h"

#include <cairo.h>

#include <filesystem>
#include <system_error>

#include "platform/ui/paint.h"
#include "platform/ui/window.h"
#include "platform/ui/window_geometry.h"

namespace platform::test {

bool snapshot(Win* win, const std::string& pngPath) {
    if (!isWin(win)) return false;
    Win* top = topLevelOf(win);
    cairo_surface_t* surface = topLevelSurface(top);
    if (!surface) return false;
    Rect area = windowRect(win).offset(Point{} - windowRect(top).topLeft());
    Rect onSurface = area.intersected(
        {0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)});
    if (onSurface.isEmpty()) return false;

    std::error_code error;
    std::filesystem::path folder = std::filesystem::path(pngPath).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, error);

    cairo_surface_t* part =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, onSurface.width(), onSurface.height());
    cairo_t* cr = cairo_create(part);
    cairo_set_source_surface(cr, surface, -onSurface.left, -onSurface.top);
    cairo_paint(cr);
    cairo_destroy(cr);
    bool written = cairo_surface_write_to_png(part, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(part);
    return written;
}

}  // namespace platform::test
