// vqPicture: bitmap resources read in place and owned DIB sections, drawn with the classic DIB
// transfer; the shared picture cache.

#include "toolkit/graphics/vq_picture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/ptr_array.h"
#include "platform/bitmap.h"
#include "platform/draw/canvas.h"
#include "platform/ui/resources.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_layer_rect.h"

namespace {

int dibSectionsMadeCount = 0;
int bitmapsDeletedCount = 0;
int resourcesLoadedCount = 0;
int resourcesFreedCount = 0;
std::set<int> missingResourceIds;

// trunc(c x 255) within 0..255. Clamped before the conversion to an integer: a value too large
// for an int (or not a number) has no defined conversion.
uint8_t channelByte(float c) {
    const float v = c * 255.0f;
    if (!(v > 0.0f)) return 0;
    return v >= 255.0f ? 255 : static_cast<uint8_t>(v);
}

}  // namespace

int vqPicture::dibSectionsMade() {
    return dibSectionsMadeCount;
}
int vqPicture::bitmapsDeleted() {
    return bitmapsDeletedCount;
}
int vqPicture::resourcesLoaded() {
    return resourcesLoadedCount;
}
const std::set<int>& vqPicture::missingResources() {
    return missingResourceIds;
}
int vqPicture::resourcesFreed() {
    return resourcesFreedCount;
}

// ---- Construction ----

vqPicture::vqPicture(int width, int height, int bitsPerPixel) {
    makeDIBSection(width, height, bitsPerPixel);
}

vqPicture::vqPicture(int resourceId) {
    if (resourceId != 0) loadFromResource(resourceId, false);
}

vqPicture::vqPicture(const vqPicture* source, int width, int height) {
    if (!source || source->isEmpty()) return;
    if (source->hasResource()) {
        loadFromResource(source->resourceId_, false);
        return;
    }
    if (!source->bitmap_) return;
    const int srcWidth = source->getWidth();
    const int srcHeight = source->getHeight();
    int offset = 0;
    if (width < 1 || height < 1) {
        width = srcWidth;
        height = srcHeight;
    } else {
        offset = static_cast<int>((srcWidth - width) * 0.5);
    }
    if (makeDIBSection(width, height, source->bitmap_->bitCount()) != 0) return;
    if (offset == 0 && width == srcWidth && height == srcHeight) {
        // Every padded row, so that rows whose length is not a multiple of 4 come over whole.
        std::memcpy(bitmap_->bytes(), source->bitmap_->bytes(), bitmap_->byteCount());
        // The stored thumbnail bytes come along: while the copy's pixels stay those they were
        // decoded to, writing the copy gives those bytes again instead of a new encoding.
        jpegSource_ = source->jpegSource_;
        jpegDecodedPixels_ = source->jpegDecodedPixels_;
        return;
    }
    // The middle part of the source; what lies beyond a smaller source stays black.
    const int bpp = bitmap_->bitCount() / 8;
    const int x0 = std::max(offset, 0);
    const int x1 = std::min(offset + width, srcWidth);
    for (int y = 0; y < std::min(height, srcHeight) && x0 < x1; ++y) {
        std::memcpy(bitmap_->pixelAddress(x0 - offset, y), source->bitmap_->pixelAddress(x0, y),
                    static_cast<size_t>(x1 - x0) * bpp);
    }
}

vqPicture::~vqPicture() {
    freeResource();
    deleteBitmap();
}

int vqPicture::makeDIBSection(int width, int height, int bitsPerPixel) {
    if (width <= 0 || height <= 0 || (bitsPerPixel != 24 && bitsPerPixel != 32)) return -1;
    auto made = std::make_unique<platform::Bitmap>(width, height, bitsPerPixel, true);
    deleteBitmap();
    isDIBSection_ = true;
    header_ = {};
    header_.width = width;
    header_.height = -height;
    header_.planes = 1;
    header_.bitCount = static_cast<uint16_t>(bitsPerPixel);
    header_.compression = 0;
    header_.sizeImage = static_cast<uint32_t>(bitsPerPixel / 8) * width * height;
    bitmap_ = std::move(made);
    width_ = width;
    height_ = height;
    ++dibSectionsMadeCount;
    return 0;
}

// ---- Resources ----

void vqPicture::loadFromResource(int id, bool makeDIB) {
    freeResource();
    if (id != 0) resourceId_ = id;
    if (resourceId_ != 0) {
        std::span<const uint8_t> data = platform::Resources::bitmap(resourceId_);
        if (data.empty()) missingResourceIds.insert(resourceId_);
        platform::DibView parsed;
        if (!data.empty() && platform::readPackedDib(data, parsed) == 0) {
            resource_ = data;
            resourceView_ = parsed;
            if (data.size() >= 4 && data[0] == platform::DibHeader::Size) {
                resourceHeader_ = platform::DibHeader::read(data.data());
            } else {
                resourceHeader_ = {};
                resourceHeader_.width = parsed.width;
                resourceHeader_.height = parsed.height;
                resourceHeader_.bitCount = static_cast<uint16_t>(parsed.bitCount);
            }
            ++resourcesLoadedCount;
        }
    }
    if (!makeDIB || resource_.empty()) return;

    // The section is top-down where the resource is bottom-up: rows are copied so that the
    // picture looks the same, colour tables expanded.
    const platform::DibView src = resourceView_;
    if (makeDIBSection(src.width, src.rows(), 24) != 0) return;
    for (int y = 0; y < src.rows(); ++y) {
        const int stored = src.topDown() ? y : src.rows() - 1 - y;
        for (int x = 0; x < src.width; ++x) {
            uint32_t rgb = src.pixelRgb(x, stored);
            uint8_t* p = bitmap_->pixelAddress(x, y);
            p[0] = uint8_t(rgb);
            p[1] = uint8_t(rgb >> 8);
            p[2] = uint8_t(rgb >> 16);
        }
    }
    freeResource();
    resourceId_ = 0;
}

void vqPicture::freeResource() {
    if (resource_.empty()) return;
    resource_ = {};
    resourceView_ = {};
    resourceHeader_ = {};
    ++resourcesFreedCount;
}

void vqPicture::deleteBitmap() {
    if (!bitmap_) return;
    bitmap_.reset();
    isDIBSection_ = false;
    width_ = height_ = 0;
    ++bitmapsDeletedCount;
}

void vqPicture::clear() {
    height_ = width_ = 0;
    resource_ = {};
    resourceView_ = {};
    resourceHeader_ = {};
    resourceId_ = 0;
    isDIBSection_ = false;
    bitmap_.reset();
    header_ = {};
}

const uint8_t* vqPicture::getResourceBits() const {
    return resource_.empty() ? nullptr : resourceView_.bits;
}

int vqPicture::getColorCount() const {
    if (resource_.empty()) return 0;
    if (resourceHeader_.clrUsed != 0) return static_cast<int>(resourceHeader_.clrUsed);
    switch (resourceView_.bitCount) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            return 0;
    }
}

int vqPicture::getPaletteSize() const {
    return getColorCount() * resourceView_.colorEntrySize;
}

// ---- Geometry and pixels ----

int vqPicture::getWidth() const {
    if (!resource_.empty()) return resourceView_.width;
    return width_;
}

int vqPicture::getHeight() const {
    if (!resource_.empty()) return resourceView_.rows();
    return height_;
}

const platform::DibHeader* vqPicture::getHeaderPointer() const {
    if (isDIBSection_) return &header_;
    if (!resource_.empty()) return &resourceHeader_;
    return nullptr;
}

int vqPicture::getRowBytes() const {
    const platform::DibHeader* h = getHeaderPointer();
    return h ? getWidth() * ((h->bitCount + 7) / 8) : 0;
}

platform::DibView vqPicture::view() const {
    if (bitmap_) return bitmap_->view();
    if (!resource_.empty()) return resourceView_;
    return {};
}

uint8_t* vqPicture::pixelAddress(int x, int y) {
    return bitmap_ ? bitmap_->pixelAddress(x, y) : nullptr;
}

int64_t vqPicture::pixel(int x, int y) const {
    const platform::DibView v = view();
    if (!v.bits || x < 0 || y < 0 || x >= v.width || y >= v.rows()) return -1;
    const int stored = v.topDown() ? y : v.rows() - 1 - y;
    return v.pixelRgb(x, stored);
}

void vqPicture::fill(const float rgb[3]) {
    if (!bitmap_) return;
    bitmap_->fill({channelByte(rgb[0]), channelByte(rgb[1]), channelByte(rgb[2])});
}

void vqPicture::setPixel(int x, int y, float rgba[4]) {
    if (rgba[3] <= 0.0f) rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0.0f;
    uint8_t* p = pixelAddress(x, y);
    if (!p) return;
    p[0] = channelByte(rgba[2]);
    p[1] = channelByte(rgba[1]);
    p[2] = channelByte(rgba[0]);
}

void vqPicture::getPixel(int x, int y, float rgba[4]) const {
    int64_t rgb = pixel(x, y);
    if (rgb < 0) rgb = 0;
    rgba[0] = float((rgb >> 16) & 0xFF) / 255.0f;
    rgba[1] = float((rgb >> 8) & 0xFF) / 255.0f;
    rgba[2] = float(rgb & 0xFF) / 255.0f;
    rgba[3] = 1.0f;
}

void vqPicture::combineWithAlpha(const vqPicture& color, const vqPicture& alpha) {
    if (!bitmap_) return;
    for (int y = 0; y < getHeight(); ++y) {
        for (int x = 0; x < getWidth(); ++x) {
            int64_t a8 = alpha.pixel(x, y);
            int64_t c = color.pixel(x, y);
            double a = a8 < 0 ? 0.0 : double((a8 >> 16) & 0xFF) / 255.0;
            if (c < 0) c = 0;
            uint8_t* p = bitmap_->pixelAddress(x, y);
            p[0] = uint8_t(static_cast<int>(double(c & 0xFF) * a));
            p[1] = uint8_t(static_cast<int>(double((c >> 8) & 0xFF) * a));
            p[2] = uint8_t(static_cast<int>(double((c >> 16) & 0xFF) * a));
        }
    }
}

void vqPicture::flipVertical() {
    if (!bitmap_) return;
    const int h = getHeight();
    const size_t rowBytes = static_cast<size_t>(bitmap_->stride());
    std::vector<uint8_t> temp(rowBytes);
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = bitmap_->rowAddress(y);
        uint8_t* b = bitmap_->rowAddress(h - 1 - y);
        std::memcpy(temp.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, temp.data(), rowBytes);
    }
}

void vqPicture::copyAlternateRows(const vqPicture& source, bool other) {
    if (!bitmap_ || !source.bitmap_) return;
    const int h = std::min(getHeight(), source.getHeight());
    const size_t bytes = static_cast<size_t>(std::min(bitmap_->stride(), source.bitmap_->stride()));
    for (int row = 0; row < h; ++row) {
        const bool odd = (getHeight() - 1 - row) % 2 != 0;
        if (odd == other) continue;
        std::memcpy(bitmap_->rowAddress(row), source.bitmap_->rowAddress(row), bytes);
    }
}

// ---- Drawing ----

bool vqPicture::draw(vqDevice& device, int x, int y, int width) {
    platform::Canvas* canvas = device.getDC();
    const platform::DibView v = view();
    if (!canvas || !v.bits) return true;
    const int picWidth = getWidth();
    const int picHeight = getHeight();
    if (isDIBSection_) {
        canvas->setDIBits(x, y, picWidth, picHeight, 0, 0, 0, picHeight, v);
        return true;
    }
    if (picWidth <= 0 || picHeight <= 0) return true;
    if (width == 0) width = picWidth;
    vqRect clip;
    device.getClientRect(clip);
    if (clip.width() <= 0 || clip.height() <= 0) clip.set(0, 0, picWidth, picHeight);
    // Tiles side by side; the last is moved left so that it ends exactly at x + width.
    for (int left = x; left < x + width; left += picWidth) {
        const int tile = std::min(left, x + width - picWidth);
        canvas->setDIBits(0, 0, clip.width(), clip.height(), -tile,
                          clip.top() - clip.bottom() + picHeight + y, 0, picHeight, v);
    }
    return true;
}

bool vqPicture::drawPart(vqDevice& device, const vqRect& source, const vqRect& target) {
    platform::Canvas* canvas = device.getDC();
    const platform::DibView v = view();
    if (!canvas || !v.bits) return true;
    canvas->drawBitmap(v, toLayerRect(source), {target.left(), target.top()});
    return true;
}

// ---- The shared cache ----

namespace {

// One program-wide array indexed directly by bitmap id, with empty entries for ids never asked
// for; it grows by the growable array's own rule.
PtrArray<vqPicture*>& pictureCache() {
    static PtrArray<vqPicture*> cache;
    return cache;
}

}  // namespace

vqPicture* getCachedPicture(int bitmapId) {
    if (bitmapId < 0) return nullptr;
    PtrArray<vqPicture*>& cache = pictureCache();
    if (bitmapId < cache.count() && cache[bitmapId]) return cache[bitmapId];
    if (bitmapId >= cache.count()) {
        int old = cache.count();
        cache.setCount(bitmapId + 1);
        for (int i = old; i <= bitmapId; ++i)
            cache[i] = nullptr;
    }
    vqPicture* made = new vqPicture(bitmapId);
    cache[bitmapId] = made;
    return made;
}

void freePictureCache() {
    PtrArray<vqPicture*>& cache = pictureCache();
    for (vqPicture* p : cache)
        delete p;
    cache.clear();
}

int pictureCacheCount() {
    return pictureCache().count();
}
