#include "tools/rescomp/png_image.h"

#include <FreeImage.h>

#include <memory>

namespace rescomp {

namespace {
struct BitmapDeleter {
    void operator()(FIBITMAP* b) const { FreeImage_Unload(b); }
};
using BitmapPtr = std::unique_ptr<FIBITMAP, BitmapDeleter>;
}  // namespace

Image readPng(const std::string& path) {
    BitmapPtr loaded(FreeImage_Load(FIF_PNG, path.c_str(), PNG_DEFAULT));
    if (!loaded) throw ResourceError(path + ": not a readable PNG file");
    BitmapPtr rgba(FreeImage_ConvertTo32Bits(loaded.get()));
    if (!rgba) throw ResourceError(path + ": the PNG's pixel format cannot be converted");
    Image image;
    image.width = int(FreeImage_GetWidth(rgba.get()));
    image.height = int(FreeImage_GetHeight(rgba.get()));
    image.rgba.resize(size_t(image.width) * image.height * 4);
    // FreeImage keeps the bottom row first and orders the bytes by its FI_RGBA_* offsets.
    for (int y = 0; y < image.height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(rgba.get(), image.height - 1 - y);
        uint8_t* out = image.rgba.data() + size_t(y) * image.width * 4;
        for (int x = 0; x < image.width; ++x) {
            out[x * 4 + 0] = line[x * 4 + FI_RGBA_RED];
            out[x * 4 + 1] = line[x * 4 + FI_RGBA_GREEN];
            out[x * 4 + 2] = line[x * 4 + FI_RGBA_BLUE];
            out[x * 4 + 3] = line[x * 4 + FI_RGBA_ALPHA];
        }
    }
    return image;
}

bool writePng(const Image& image, const std::string& path) {
    BitmapPtr bitmap(FreeImage_Allocate(image.width, image.height, 32));
    if (!bitmap) return false;
    for (int y = 0; y < image.height; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap.get(), image.height - 1 - y);
        const uint8_t* in = image.rgba.data() + size_t(y) * image.width * 4;
        for (int x = 0; x < image.width; ++x) {
            line[x * 4 + FI_RGBA_RED] = in[x * 4 + 0];
            line[x * 4 + FI_RGBA_GREEN] = in[x * 4 + 1];
            line[x * 4 + FI_RGBA_BLUE] = in[x * 4 + 2];
            line[x * 4 + FI_RGBA_ALPHA] = in[x * 4 + 3];
        }
    }
    return FreeImage_Save(FIF_PNG, bitmap.get(), path.c_str(), PNG_DEFAULT) != 0;
}

}  // namespace rescomp
