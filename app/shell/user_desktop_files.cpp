#include "app/shell/user_desktop_files.h"

#include <cairo.h>
#include <unistd.h>

#include <cstdint>

#include "platform/folders.h"
#include "platform/temp_file.h"
#include "platform/ui/resources.h"

namespace {

cairo_status_t writeToDescriptor(void* closure, const unsigned char* data, unsigned int length) {
    const int fd = *static_cast<int*>(closure);
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n <= 0) return CAIRO_STATUS_WRITE_ERROR;
        data += n;
        length -= unsigned(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

// The icon's straight-alpha RGBA bytes as Cairo's premultiplied native-endian ARGB words.
cairo_surface_t* surfaceOfIcon(const platform::ImageResource& icon) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, icon.width, icon.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return surface;
    cairo_surface_flush(surface);
    unsigned char* rows = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* from = icon.rgba;
    for (int y = 0; y < icon.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(rows + size_t(y) * size_t(stride));
        for (int x = 0; x < icon.width; ++x, from += 4) {
            const uint32_t a = from[3];
            auto premultiplied = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = a << 24 | premultiplied(from[0]) << 16 | premultiplied(from[1]) << 8 |
                     premultiplied(from[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace

IconFileWriter iconResourcesAsPng() {
    return [](int iconResource, const std::string& path) {
        const platform::ImageResource* icon = platform::Resources::icon(iconResource);
        if (!icon || icon->width <= 0 || icon->height <= 0 || !icon->rgba) return false;
        platform::TempFile temp = platform::TempFile::beside(path, ".tolbrent-icon-");
        if (!temp.isValid()) return false;
        cairo_surface_t* surface = surfaceOfIcon(*icon);
        int fd = temp.fd();
        const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
                             cairo_surface_write_to_png_stream(surface, writeToDescriptor, &fd) ==
                                 CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(surface);
        return written && temp.replace(path) == 0;
    };
}

bool writeUserDesktopFiles(std::string* why) {
    const std::string program = platform::executablePath();
    if (program.empty()) {
        if (why) *why = "the program's own path is not known";
        return false;
    }
    return writeDesktopFiles(platform::userDataFolder(), program, iconResourcesAsPng(), why);
}
