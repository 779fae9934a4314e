// Bitmap thumbnails through the picture's thumbnail form, with the JPEG of recent reads kept.

#include "toolkit/graphics/vq_bitmap_thumbnail.h"

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "platform/bitmap.h"
#include "toolkit/graphics/vq_picture.h"

namespace {

// How many read thumbnails keep their JPEG: a scene or a library holds a few dozen.
constexpr size_t kRememberedReads = 256;

struct ReadThumbnail {
    int width;
    int height;
    std::vector<uint8_t> rgb;
    std::vector<uint8_t> jpeg;
};

std::deque<ReadThumbnail>& recentReads() {
    static std::deque<ReadThumbnail> reads;
    return reads;
}

std::vector<uint8_t> rgbOf(const platform::Bitmap& picture) {
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(picture.width()) * size_t(picture.height()) * 3);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            platform::Rgb c = picture.pixel(x, y);
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    }
    return rgb;
}

}  // namespace

int vqWriteBitmapThumbnail(CommandIO& io, const platform::Bitmap& picture, bool binary) {
    if (picture.isEmpty()) return -1;
    vqPicture thumbnail(picture.width(), picture.height(), 24);
    if (thumbnail.isEmpty()) return -1;
    for (int y = 0; y < picture.height(); ++y) {
        uint8_t* p = thumbnail.pixelAddress(0, y);
        for (int x = 0; x < picture.width(); ++x, p += 3) {
            platform::Rgb c = picture.pixel(x, y);
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
        }
    }
    std::vector<uint8_t> rgb = rgbOf(picture);
    for (const ReadThumbnail& read : recentReads()) {
        if (read.width == picture.width() && read.height == picture.height() && read.rgb == rgb) {
            thumbnail.adoptThumbnailSource(read.jpeg);
            break;
        }
    }
    return thumbnail.writeThumbnail(io, binary);
}

int vqReadBitmapThumbnail(CommandIO& io, platform::Bitmap& picture, bool binary) {
    if (picture.isEmpty()) return -1;
    vqPicture thumbnail(picture.width(), picture.height(), 24);
    if (thumbnail.isEmpty() || thumbnail.readThumbnail(io, binary) != 0) return -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            auto c = uint32_t(thumbnail.pixel(x, y));
            picture.setPixel(x, y, {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
        }
    }
    if (!thumbnail.thumbnailSource().empty()) {
        std::deque<ReadThumbnail>& reads = recentReads();
        reads.push_front({picture.width(), picture.height(), rgbOf(picture),
                          thumbnail.thumbnailSource()});
        if (reads.size() > kRememberedReads) reads.pop_back();
    }
    return 0;
}
