// RasterImage to and from display pixels: bitmaps for drawing, pictures, ARGB byte blocks, and
// the built-in noise image.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/errors.h"
#include "materials/pixel_compositing.h"
#include "materials/raster_image.h"

namespace {

std::vector<float> makeDisplayRow(int width) {
    return std::vector<float>(size_t(std::max(0, width)) * 4);
}

constexpr int kNoiseWidth = 160;
constexpr int kNoiseHeight = 120;

// The built-in grey noise: 19,200 values k / 255 with k between -115 and 115, bell-shaped around
// 0, from a fixed generator so that every run sees the same pattern.
const std::vector<float>& noiseTable() {
    static std::vector<float> table;
    static std::once_flag made;
    std::call_once(made, [] {
        table.resize(size_t(kNoiseWidth) * kNoiseHeight);
        uint32_t state = 0x2545F491u;
        auto next = [&state] {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return double(state) / 4294967296.0;  // [0, 1)
        };
        for (float& value : table) {
            const double sum = next() + next() + next() - 1.5;  // -1.5 .. 1.5, bell-shaped
            const int k = std::clamp(int(std::lround(sum * 115.0 / 1.5)), -115, 115);
            value = float(k) / 255.0f;
        }
    });
    return table;
}

}  // namespace

platform::Bitmap* RasterImage::createDIB(bool flip) {
    deleteBitmap();
    if (!pixels_) return nullptr;
    bitmap_ = std::make_unique<platform::Bitmap>(width_, height_, 32, true);
    if (bitmap_->isEmpty()) return bitmap_.get();
    std::vector<float> row = makeDisplayRow(width_);
    for (int y = 0; y < height_; ++y) {
        readRow(y, row.data());
        uint8_t* out = bitmap_->pixelAddress(0, flip ? height_ - 1 - y : y);
        for (int x = 0; x < width_; ++x, out += 4) {
            const float* p = &row[4 * size_t(x)];
            out[0] = displayByte(p[2]);
            out[1] = displayByte(p[1]);
            out[2] = displayByte(p[0]);
            out[3] = displayByte(p[3]);
        }
    }
    return bitmap_.get();
}

void RasterImage::deleteBitmap() {
    bitmap_.reset();
}

uint8_t* RasterImage::dibPixelAddress(int x, int y) const {
    return bitmap_ ? bitmap_->pixelAddress(x, y) : nullptr;
}

std::unique_ptr<platform::Bitmap> RasterImage::drawToPicture(const RasterImage* background,
                                                             bool blackFrame, int borderX,
                                                             int borderY) {
    borderX = std::max(0, borderX);
    borderY = std::max(0, borderY);
    const int w = std::max(0, getWidth()) + 2 * borderX;
    const int h = std::max(0, getHeight()) + 2 * borderY;
    auto picture = std::make_unique<platform::Bitmap>(w, h, 24, false);
    drawToPicture(background, *picture, blackFrame, borderX, borderY);
    return picture;
}

void RasterImage::drawToPicture(const RasterImage* background, platform::Bitmap& picture,
                                bool blackFrame, int borderX, int borderY) {
    borderX = std::max(0, borderX);
    borderY = std::max(0, borderY);
    const int bpp = picture.bitCount() / 8;
    auto black = [&](int x, int y) {
        if (uint8_t* p = picture.pixelAddress(x, y)) std::memset(p, 0, size_t(std::min(bpp, 3)));
    };
    // Borders: the rows above and below, and the columns left and right.
    for (int y = 0; y < picture.height(); ++y) {
        const bool borderRow = y < borderY || y >= picture.height() - borderY;
        for (int x = 0; x < picture.width(); ++x) {
            if (borderRow || x < borderX || x >= picture.width() - borderX) black(x, y);
        }
    }
    if (!pixels_) return;
    std::vector<float> row = makeDisplayRow(width_);
    std::vector<float> back = makeDisplayRow(width_);
    for (int y = 0; y < height_; ++y) {
        readRow(y, row.data());
        if (background) {
            for (int x = 0; x < width_; ++x)
                background->getPixel(x, y, &back[4 * size_t(x)]);
            // Fully transparent pixels lose their colour in this image too, so that what is drawn
            // and what is kept agree.
            bool cleared = false;
            for (int x = 0; x < width_; ++x) {
                float* p = &row[4 * size_t(x)];
                if (p[3] == 0.0f && (p[0] != 0.0f || p[1] != 0.0f || p[2] != 0.0f)) {
                    p[0] = p[1] = p[2] = 0.0f;
                    cleared = true;
                }
            }
            if (cleared) writeRow(y, row.data());
        }
        for (int x = 0; x < width_; ++x) {
            uint8_t* out = picture.pixelAddress(x + borderX, y + borderY);
            if (!out) continue;
            const bool frame =
                blackFrame && (x == 0 || y == 0 || x == width_ - 1 || y == height_ - 1);
            float c[3] = {0, 0, 0};
            if (!frame) {
                const float* p = &row[4 * size_t(x)];
                for (int i = 0; i < 3; ++i) {
                    c[i] = background ? float(back[4 * size_t(x) + i] * (1.0 - p[3]) + p[i]) : p[i];
                }
            }
            out[0] = displayByte(c[2]);
            out[1] = displayByte(c[1]);
            out[2] = displayByte(c[0]);
        }
    }
}

void RasterImage::exportARGB(uint8_t* destination, int rowPadding) const {
    if (!pixels_) return;
    const size_t rowBytes = size_t(width_) * 4 + size_t(std::max(0, rowPadding)) * 4;
    std::vector<float> row = makeDisplayRow(width_);
    for (int y = 0; y < height_; ++y) {
        readRow(y, row.data());
        uint8_t* out = destination + size_t(y) * rowBytes;
        for (int x = 0; x < width_; ++x, out += 4) {
            const float* p = &row[4 * size_t(x)];
            out[0] = displayByte(p[3]);
            out[1] = displayByte(p[0]);
            out[2] = displayByte(p[1]);
            out[3] = displayByte(p[2]);
        }
    }
}

std::unique_ptr<RasterImage> RasterImage::fromARGBBytes(int width, int height, int rowPadding,
                                                        const uint8_t* bytes) {
    auto image = std::make_unique<RasterImage>(width, height, kFloatRGBA);
    const int w = image->width_;
    const size_t rowBytes = size_t(w) * 4 + size_t(std::max(0, rowPadding)) * 4;
    std::vector<float> row = makeDisplayRow(w);
    for (int y = 0; y < image->height_; ++y) {
        const uint8_t* in = bytes + size_t(y) * rowBytes;
        for (int x = 0; x < w; ++x, in += 4) {
            float* p = &row[4 * size_t(x)];
            p[0] = in[1] * kByteToFloat;
            p[1] = in[2] * kByteToFloat;
            p[2] = in[3] * kByteToFloat;
            p[3] = in[0] * kByteToFloat;
            image->noteAlpha(p[3]);
        }
        image->writeRow(y, row.data());
    }
    return image;
}

std::unique_ptr<RasterImage> RasterImage::fromPicture(const platform::Bitmap& picture) {
    auto image = std::make_unique<RasterImage>(picture.width(), picture.height(), kFloatRGBA);
    const int w = image->width_;
    const int h = image->height_;
    std::vector<float> row = makeDisplayRow(w);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* in = picture.pixelAddress(x, h - 1 - y);
            float* p = &row[4 * size_t(x)];
            p[0] = in[2] * kByteToFloat;
            p[1] = in[1] * kByteToFloat;
            p[2] = in[0] * kByteToFloat;
            p[3] = 1.0f;
        }
        image->writeRow(y, row.data());
    }
    return image;
}

std::unique_ptr<RasterImage> RasterImage::noiseImage() {
    auto image = std::make_unique<RasterImage>(kNoiseWidth, kNoiseHeight, kFloatRGBA);
    const std::vector<float>& table = noiseTable();
    std::vector<float> row = makeDisplayRow(kNoiseWidth);
    for (int y = 0; y < kNoiseHeight; ++y) {
        for (int x = 0; x < kNoiseWidth; ++x) {
            const float g = table[size_t(y) * kNoiseWidth + size_t(x)] + 0.5f;
            float* p = &row[4 * size_t(x)];
            p[0] = p[1] = p[2] = g;
            p[3] = 1.0f;
        }
        image->writeRow(y, row.data());
    }
    return image;
}
