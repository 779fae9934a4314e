#include "materials/image_file_picture.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "materials/image_file_codec.h"
#include "materials/raster_image.h"
#include "platform/bitmap.h"

namespace {

uint8_t pictureByte(float value) {
    return uint8_t(std::clamp(value * 255.0f, 0.0f, 255.0f));
}

}  // namespace

bool readImageFilePicture(const char* path, int width, int height, platform::Bitmap& picture) {
    if (!path || width < 1 || height < 1) return false;
    RasterImage file;
    if (readImageFile(file, path) != 0 || !file.hasPixels()) return false;
    RasterImage scaled(width, height, RasterImage::kFloatRGBA);
    if (file.resampleInto(scaled) != 0) return false;

    // The image's row 0 is the picture's bottom row; the picture counts its rows from the top.
    platform::Bitmap drawn(width, height, 24, true);
    std::vector<float> row(4 * size_t(width));
    for (int y = 0; y < height; ++y) {
        scaled.readRow(height - 1 - y, row.data());
        for (int x = 0; x < width; ++x) {
            const float* p = &row[4 * size_t(x)];
            uint8_t* out = drawn.pixelAddress(x, y);
            out[0] = pictureByte(p[2] * p[3]);
            out[1] = pictureByte(p[1] * p[3]);
            out[2] = pictureByte(p[0] * p[3]);
        }
    }
    picture = std::move(drawn);
    return true;
}
