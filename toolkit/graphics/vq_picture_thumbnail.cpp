// Pictures as JPEG thumbnails inside keyword text: the hexadecimal and the binary forms.

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/command_io.h"
#include "platform/bitmap.h"
#include "toolkit/graphics/vq_jpeg_memory.h"
#include "toolkit/graphics/vq_picture.h"

namespace {

constexpr int kThumbnailQuality = 100;
// Leading line feeds of binary data the reader passes over (a file whose lines end in CR LF
// leaves one behind the count); more than this are taken as data.
constexpr int kMaxLeadingLineFeeds = 19;

int hexValue(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The data of the text form: blanks (the indentation), then count digits, turned into bytes.
int readHexData(CommandIO& io, int count, std::vector<uint8_t>& data) {
    uint8_t c = ' ';
    do {
        if (io.readBytes(&c, 1) != 0) {
            io.recordError("Thumbnail error: the data ends before its %d digits.", count);
            return -1;
        }
    } while (c == ' ' || c == '\t' || c == '\r' || c == '\n');
    std::vector<uint8_t> digits(static_cast<size_t>(count));
    digits[0] = c;
    if (count > 1 && io.readBytes(digits.data() + 1, count - 1) != 0) {
        io.recordError("Thumbnail error: the data ends before its %d digits.", count);
        return -1;
    }
    data.resize(static_cast<size_t>(count / 2));
    for (size_t i = 0; i < data.size(); ++i) {
        int high = hexValue(digits[2 * i]);
        int low = hexValue(digits[2 * i + 1]);
        if (high < 0 || low < 0) {
            io.recordError("Thumbnail error: '%c%c' at digit %zu is not hexadecimal.",
                           digits[2 * i], digits[2 * i + 1], 2 * i);
            return -1;
        }
        data[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return 0;
}

// The data of the binary form: count raw bytes, after the line feeds a CR LF file leaves.
int readBinaryData(CommandIO& io, int count, std::vector<uint8_t>& data) {
    data.resize(static_cast<size_t>(count));
    if (io.readBytes(data.data(), count) != 0) {
        io.recordError("Thumbnail error: the data ends before its %d bytes.", count);
        return -1;
    }
    int feeds = 0;
    while (feeds < count && data[static_cast<size_t>(feeds)] == '\n')
        ++feeds;
    if (feeds >= 1 && feeds <= kMaxLeadingLineFeeds) {
        data.erase(data.begin(), data.begin() + feeds);
        data.resize(static_cast<size_t>(count));
        if (io.readBytes(data.data() + count - feeds, feeds) != 0) {
            io.recordError("Thumbnail error: the data ends before its %d bytes.", count);
            return -1;
        }
    }
    return 0;
}

}  // namespace

int vqPicture::compressToJPEG(std::vector<uint8_t>& out, int quality) {
    if (!jpegSource_.empty() && bitmap_ &&
        std::equal(jpegDecodedPixels_.begin(), jpegDecodedPixels_.end(), bitmap_->bytes(),
                   bitmap_->bytes() + bitmap_->byteCount()) &&
        jpegDecodedPixels_.size() == bitmap_->byteCount()) {
        out = jpegSource_;
        return 0;
    }
    int w = width_;
    int h = height_;
    auto row = [this, w](int y, uint8_t* rgb) {
        for (int x = 0; x < w; ++x) {
            int64_t c = pixel(x, y);
            uint32_t v = c < 0 ? 0 : static_cast<uint32_t>(c);
            rgb[3 * x] = static_cast<uint8_t>(v >> 16);
            rgb[3 * x + 1] = static_cast<uint8_t>(v >> 8);
            rgb[3 * x + 2] = static_cast<uint8_t>(v);
        }
    };
    vqJpegResult result = vqJpegCompress(w, h, quality, row, out);
    return result.ok ? 0 : -1;
}

int vqPicture::decompressJPEG(const uint8_t* data, int size, std::string* error) {
    if (!bitmap_ || size <= 0) {
        if (error) *error = "no data or no picture to decode into";
        return -1;
    }
    int bytesPerPixel = bitmap_->bitCount() / 8;
    int w = width_;
    auto row = [this, w, bytesPerPixel](int y, const uint8_t* rgb) {
        uint8_t* p = pixelAddress(0, y);
        if (!p) return;
        for (int x = 0; x < w; ++x, p += bytesPerPixel) {
            p[0] = rgb[3 * x + 2];
            p[1] = rgb[3 * x + 1];
            p[2] = rgb[3 * x];
        }
    };
    vqJpegResult result =
        vqJpegDecompress(data, static_cast<unsigned int>(size), width_, height_, row);
    if (error) *error = result.message;
    jpegSource_.clear();
    jpegDecodedPixels_.clear();
    if (!result.ok) return -1;
    if (result.warnings == 0) {
        jpegSource_.assign(data, data + size);
        jpegDecodedPixels_.assign(bitmap_->bytes(), bitmap_->bytes() + bitmap_->byteCount());
    }
    return 0;
}

void vqPicture::adoptThumbnailSource(std::vector<uint8_t> jpeg) {
    if (!bitmap_) return;
    jpegSource_ = std::move(jpeg);
    jpegDecodedPixels_.assign(bitmap_->bytes(), bitmap_->bytes() + bitmap_->byteCount());
}

int vqPicture::writeThumbnail(CommandIO& io, bool binary) {
    int w = getWidth();
    int h = getHeight();
    if (w == 0 || h == 0 || width_ == 0 || height_ == 0) return -1;
    std::vector<uint8_t> jpeg;
    if (compressToJPEG(jpeg, kThumbnailQuality) != 0) return -1;
    int n = static_cast<int>(jpeg.size());
    io.writeFormatted("ThumbnailSize %d %d\n", w, h);
    io.writeFormatted(binary ? "JPEGBinaryThumbnail\n" : "JPEGThumbnail\n");
    if (binary) {
        io.writeFormatted("%d\n", n);
        if (io.writeBytes(jpeg.data(), n) != 0) return -1;
    } else {
        io.writeFormatted("%d\n", 2 * n);
        io.hexEncode(jpeg.data(), n);
        io.writeLine();
    }
    return io.hasWriteError() ? -1 : 0;
}

int vqPicture::readThumbnail(CommandIO& io, bool binary) {
    if (width_ == 0 || height_ == 0) return -1;
    int count = 0;
    if (io.readOnOff(count) != 0) {
        io.recordError("Thumbnail error: the byte count cannot be read.");
        return -1;
    }
    // No JPEG of the picture's size is longer than this: a larger count is damage, not data.
    size_t longest = vqJpegWorstCaseSize(width_, height_) * (binary ? 1 : 2);
    if (count <= 0 || static_cast<size_t>(count) > longest || (!binary && count % 2 != 0)) {
        io.recordError("Thumbnail error: %d is not a byte count of a %dx%d thumbnail.", count,
                       width_, height_);
        return -1;
    }
    std::vector<uint8_t> data;
    int read = binary ? readBinaryData(io, count, data) : readHexData(io, count, data);
    if (read != 0) return -1;
    std::string message;
    if (decompressJPEG(data.data(), static_cast<int>(data.size()), &message) != 0) {
        io.recordError("Thumbnail error: %s.", message.c_str());
        return -1;
    }
    // Data that ended early still gave a picture; the reader hears of it.
    if (!message.empty()) io.recordError("Thumbnail warning: %s.", message.c_str());
    return 0;
}
