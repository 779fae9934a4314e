#include "materials/raster_image.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "core/errors.h"
#include "materials/image_file_codec.h"
#include "materials/paged_pixel_store.h"
#include "materials/pixel_compositing.h"
#include "materials/texture_sampler.h"

namespace {

// One row of float RGBA pixels.
using Row = std::vector<float>;

Row makeRow(int width) {
    return Row(size_t(std::max(0, width)) * 4);
}

int bytesPerPixelOf(int pixelFormat) {
    if (pixelFormat == RasterImage::kFloatRGBA) return PixelBuffer::kFloatPixelBytes;
    if (pixelFormat == RasterImage::kByteRGBA) return PixelBuffer::kBytePixelBytes;
    throwAllocationFailure();
}

// Runs change over every pixel, row by row; a row goes back into the image only when change
// reports (true) that it altered one of its pixels.
template <typename Change>
void changePixels(RasterImage& image, int width, int height, Change change) {
    Row row = makeRow(width);
    for (int y = 0; y < height; ++y) {
        image.readRow(y, row.data());
        bool changed = false;
        for (int x = 0; x < width; ++x)
            changed |= change(&row[4 * size_t(x)]);
        if (changed) image.writeRow(y, row.data());
    }
}

// fg over b, written into fg: straight colours are weighted by the front alpha; the back colour
// is taken as it stands.
inline void over(float* fg, const float* b, bool straight) {
    const double fa = fg[3];
    const double t = 1.0 - fa;
    for (int i = 0; i < 3; ++i)
        fg[i] = float(straight ? fg[i] * fa + b[i] * t : fg[i] + b[i] * t);
    fg[3] = float(fa + t * b[3]);
}

}  // namespace

RasterImage::RasterImage() = default;

RasterImage::RasterImage(int width, int height, int pixelFormat, const void* initialPixels,
                         int64_t memoryBudget) {
    allocate(width, height, pixelFormat, initialPixels, memoryBudget);
}

RasterImage::RasterImage(const RasterImage& source, int pixelFormat) {
    path_ = source.path_;
    name_ = source.name_;
    if (!source.pixels_) return;
    const int format = pixelFormat == kNoPixels ? source.pixelFormat_ : pixelFormat;
    allocate(source.width_, source.height_, format, nullptr, 0);
    Row row = makeRow(width_);
    for (int y = 0; y < height_; ++y) {
        source.readRow(y, row.data());
        writeRow(y, row.data());
        for (int x = 0; x < width_ && !transparent_; ++x)
            noteAlpha(row[4 * x + 3]);
    }
    if (source.auxPlane_) {
        allocAuxPlane();
        std::memcpy(auxPlane_.get(), source.auxPlane_.get(), size_t(width_) * height_ * 8);
    }
}

RasterImage::~RasterImage() = default;

void RasterImage::allocate(int width, int height, int pixelFormat, const void* initialPixels,
                           int64_t memoryBudget) {
    const int bytesPerPixel = bytesPerPixelOf(pixelFormat);
    width = std::max(0, width);
    height = std::max(0, height);
    const int64_t bytes = int64_t(width) * height * bytesPerPixel;
    std::unique_ptr<PixelBuffer> store;
    if (memoryBudget == 0 || memoryBudget > bytes) {
        store = std::make_unique<PixelBuffer>(width, height, initialPixels, bytesPerPixel);
    } else {
        if (memoryBudget < kPagingReserve) throwAllocationFailure();
        const int64_t tiles = std::clamp<int64_t>(
            (memoryBudget - kPagingReserve) / (int64_t(bytesPerPixel) * kTileSize * kTileSize), 1,
            INT_MAX);
        store = std::make_unique<PixelBuffer>(width, height, bytesPerPixel, kTileSize, int(tiles));
        if (initialPixels) {
            const uint8_t* bytesIn = static_cast<const uint8_t*>(initialPixels);
            const size_t rowBytes = size_t(width) * size_t(bytesPerPixel);
            for (int y = 0; y < height; ++y)
                store->pagedStore()->writeRect(0, y, width - 1, y, bytesIn + y * rowBytes);
        }
    }
    pixels_ = std::move(store);
    width_ = width;
    height_ = height;
    pixelFormat_ = pixelFormat;
    if (initialPixels) updateTransparency();
}

void RasterImage::resetPixels(int width, int height, int pixelFormat) {
    releasePixels();
    allocate(width, height, pixelFormat, nullptr, 0);
}

void RasterImage::resetPixelsToOverwrite(int width, int height, int pixelFormat) {
    releasePixels();
    const int bytesPerPixel = bytesPerPixelOf(pixelFormat);
    pixels_ = std::make_unique<PixelBuffer>(std::max(0, width), std::max(0, height), bytesPerPixel,
                                            PixelBuffer::Unfilled{});
    width_ = pixels_->getWidth();
    height_ = pixels_->getHeight();
    pixelFormat_ = pixelFormat;
}

void RasterImage::releasePixels() {
    pixels_.reset();
    pixelFormat_ = kNoPixels;
}

std::unique_ptr<RasterImage> RasterImage::fromFile(const char* path, bool premultiply) {
    auto image = std::make_unique<RasterImage>();
    if (image->loadFromFile(path) == 0) {
        image->setFilePath(path);
        if (premultiply) image->premultiplyAlpha();
    }
    return image;
}

int RasterImage::getSize(int* width, int* height) const {
    if (!pixels_) return -1;
    *width = width_;
    *height = height_;
    return 0;
}

void RasterImage::setFilePath(const char* text) {
    if (!text) {
        name_.clear();
        return;
    }
    setName(text);
    path_ = text;
}

void RasterImage::setName(const char* text) {
    name_ = text ? text : "";
}

void* RasterImage::getPixelData() const {
    if (!pixels_ || pixelFormat_ == kNoPixels) return nullptr;
    return pixels_->data();
}

int RasterImage::getPixel(int x, int y, float* out) const {
    if (!pixels_) {
        std::fill(out, out + 4, 0.0f);
        return -1;
    }
    return pixels_->getPixel(x, y, out);
}

int RasterImage::setPixel(int x, int y, const float* in) {
    return pixels_ ? pixels_->setPixel(x, y, in) : -1;
}

int RasterImage::readRow(int y, float* out) const {
    return pixels_ ? pixels_->readRow(y, out) : -1;
}

int RasterImage::writeRow(int y, const float* in) {
    return pixels_ ? pixels_->writeRow(y, in) : -1;
}

void RasterImage::premultiplyAlpha() {
    if (!pixels_) return;
    changePixels(*this, width_, height_, [this](float* p) {
        if (!(p[3] < 1.0f)) return false;
        premultiply(p);
        transparent_ = true;
        return true;
    });
}

void RasterImage::unpremultiplyAlpha() {
    if (!pixels_) return;
    // Unlike unpremultiply (pixel_compositing.h), each colour channel is clamped at 1.
    changePixels(*this, width_, height_, [this](float* p) {
        if (!(p[3] > 0.0f && p[3] < 1.0f)) return false;
        for (int i = 0; i < 3; ++i)
            p[i] = std::min(float(double(p[i]) / p[3]), 1.0f);
        transparent_ = true;
        return true;
    });
}

void RasterImage::updateTransparency() {
    if (!pixels_ || pixelFormat_ == kNoPixels) return;
    if (!alphaChannel_) {
        transparent_ = false;
        return;
    }
    Row row = makeRow(width_);
    for (int y = 0; y < height_ && !transparent_; ++y) {
        readRow(y, row.data());
        for (int x = 0; x < width_; ++x) {
            if (!(row[4 * x + 3] >= 1.0f)) {
                transparent_ = true;
                break;
            }
        }
    }
}

int RasterImage::compositeOver(const RasterImage* background, bool straight, bool flipBackground) {
    if (!background || !pixels_ || !background->pixels_) return -1;
    if (background->width_ != width_ || background->height_ != height_) return -1;
    Row row = makeRow(width_);
    Row back = makeRow(width_);
    for (int y = 0; y < height_; ++y) {
        readRow(y, row.data());
        background->readRow(flipBackground ? height_ - 1 - y : y, back.data());
        for (int x = 0; x < width_; ++x) {
            over(&row[4 * x], &back[4 * x], straight);
            noteAlpha(row[4 * x + 3]);
        }
        writeRow(y, row.data());
    }
    return 0;
}

void RasterImage::compositeOverColor(const float* color, bool straight) {
    if (!pixels_) return;
    Row row = makeRow(width_);
    for (int y = 0; y < height_; ++y) {
        readRow(y, row.data());
        for (int x = 0; x < width_; ++x) {
            over(&row[4 * x], color, straight);
            noteAlpha(row[4 * x + 3]);
        }
        writeRow(y, row.data());
    }
}

std::unique_ptr<RasterImage> RasterImage::flattenOver(const float* color, bool straight) const {
    auto result = std::make_unique<RasterImage>(*this, pixelFormat_);
    if (!result->pixels_) return result;
    Row row = makeRow(width_);
    for (int y = 0; y < height_; ++y) {
        readRow(y, row.data());
        for (int x = 0; x < width_; ++x) {
            over(&row[4 * x], color, straight);
            row[4 * x + 3] = 1.0f;
        }
        result->writeRow(y, row.data());
    }
    result->transparent_ = false;
    return result;
}

void RasterImage::fill(const float* color) {
    if (!pixels_) return;
    Row row = makeRow(width_);
    for (int x = 0; x < width_; ++x)
        std::copy(color, color + 4, &row[4 * x]);
    for (int y = 0; y < height_; ++y)
        writeRow(y, row.data());
    noteAlpha(color[3]);
}

int RasterImage::resampleInto(RasterImage& destination) const {
    if (!pixels_ || !destination.pixels_) return -1;
    const int sw = width_, sh = height_;
    const int dw = destination.width_, dh = destination.height_;
    if (sw < 1 || sh < 1 || dw < 1 || dh < 1) return 0;
    // Each source pixel spreads its colour over the destination pixels its footprint covers,
    // weighted by the covered fraction of each.
    std::vector<double> sum(size_t(dw) * size_t(dh) * 4, 0.0);
    // Column spans and weights are the same for every source row.
    struct Span {
        int first, last;
        double x0, x1;
    };
    auto spanOf = [](int s, int sourceSize, int destSize) {
        Span span;
        span.x0 = double(s) * destSize / sourceSize;
        span.x1 = double(s + 1) * destSize / sourceSize;
        span.first = std::max(int(span.x0), 0);
        span.last = std::min(int(span.x1), destSize - 1);
        return span;
    };
    auto weight = [](const Span& span, int i) {
        return 1.0 - std::max(0.0, span.x0 - i) - std::max(0.0, i + 1 - span.x1);
    };
    std::vector<Span> columns(static_cast<size_t>(sw));
    for (int sx = 0; sx < sw; ++sx)
        columns[size_t(sx)] = spanOf(sx, sw, dw);
    Row row = makeRow(sw);
    for (int sy = 0; sy < sh; ++sy) {
        readRow(sy, row.data());
        const Span rows = spanOf(sy, sh, dh);
        for (int iy = rows.first; iy <= rows.last; ++iy) {
            const double wy = weight(rows, iy);
            if (wy <= 0.0) continue;
            double* destRow = &sum[size_t(iy) * size_t(dw) * 4];
            for (int sx = 0; sx < sw; ++sx) {
                const Span& span = columns[size_t(sx)];
                const float* c = &row[4 * size_t(sx)];
                for (int ix = span.first; ix <= span.last; ++ix) {
                    const double w = weight(span, ix) * wy;
                    double* d = destRow + 4 * size_t(ix);
                    for (int i = 0; i < 4; ++i)
                        d[i] += c[i] * w;
                }
            }
        }
    }
    Row out = makeRow(dw);
    for (int y = 0; y < dh; ++y) {
        const double* s = &sum[size_t(y) * size_t(dw) * 4];
        for (int i = 0; i < dw * 4; ++i)
            out[size_t(i)] = float(s[i]);
        for (int x = 0; x < dw; ++x)
            destination.noteAlpha(out[4 * size_t(x) + 3]);
        destination.writeRow(y, out.data());
    }
    return 0;
}

std::unique_ptr<RasterImage> RasterImage::scaledCopy(int newWidth, int newHeight) const {
    const int format = pixels_ ? pixelFormat_ : kFloatRGBA;
    auto result = std::make_unique<RasterImage>(newWidth, newHeight, format);
    if (!pixels_ || result->width_ < 1 || result->height_ < 1) return result;
    Row row = makeRow(result->width_);
    if (result->width_ == width_ && result->height_ == height_) {
        for (int y = 0; y < height_; ++y) {
            readRow(y, row.data());
            result->writeRow(y, row.data());
        }
        result->transparent_ = transparent_;
        return result;
    }
    const TextureSampler sampler(*this);
    const double sx = double(width_) / result->width_;
    const double sy = double(height_) / result->height_;
    for (int y = 0; y < result->height_; ++y) {
        for (int x = 0; x < result->width_; ++x) {
            float* p = &row[4 * size_t(x)];
            sampler.filteredAverage(x * sx, y * sy, (x + 1) * sx, (y + 1) * sy, p);
            result->noteAlpha(p[3]);
        }
        result->writeRow(y, row.data());
    }
    return result;
}

std::unique_ptr<RasterImage> RasterImage::crop(int x, int y, int w, int h, bool flip) const {
    if (!pixels_) return std::make_unique<RasterImage>();
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (w < 1) w = width_;
    if (h < 1) h = height_;
    if (x + w > width_) x = std::max(0, width_ - w);
    if (y + h > height_) y = std::max(0, height_ - h);
    auto result = std::make_unique<RasterImage>(w, h, pixelFormat_);
    Row source = makeRow(width_);
    Row row = makeRow(w);
    for (int r = 0; r < h; ++r) {
        // Rows past the image repeat its edge row, as the accessors clamp.
        const int sourceRow = std::clamp(flip ? y + h - 1 - r : y + r, 0, height_ - 1);
        readRow(sourceRow, source.data());
        for (int c = 0; c < w; ++c) {
            const int sx = std::min(x + c, width_ - 1);
            std::copy_n(&source[4 * size_t(sx)], 4, &row[4 * size_t(c)]);
            result->noteAlpha(row[4 * size_t(c) + 3]);
        }
        result->writeRow(r, row.data());
    }
    return result;
}

int RasterImage::flipVertical() {
    if (!pixels_ || pixelFormat_ == kNoPixels) return -1;
    pixels_->flipRows();
    return 0;
}

int RasterImage::copyFieldRows(const RasterImage& source, bool odd) {
    if (!pixels_ || !source.pixels_) return -1;
    if (source.width_ != width_ || source.height_ != height_) return -1;
    Row row = makeRow(width_);
    for (int y = odd ? 1 : 0; y < height_; y += 2) {
        source.readRow(y, row.data());
        writeRow(y, row.data());
        for (int x = 0; x < width_; ++x)
            noteAlpha(row[4 * size_t(x) + 3]);
    }
    return 0;
}

uint8_t* RasterImage::allocAuxPlane() {
    if (!auxPlane_) {
        const size_t bytes = size_t(std::max(0, width_)) * size_t(std::max(0, height_)) * 8;
        auxPlane_.reset(new uint8_t[bytes > 0 ? bytes : 1]());
    }
    return auxPlane_.get();
}

int RasterImage::loadFromFile(const char* path) {
    return readImageFile(*this, path);
}

int RasterImage::saveToFile(const char* path, bool withAlpha, int quality) const {
    return writeImageFile(*this, path, withAlpha, quality);
}
