#include "io/decoder/bmp_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "io/decoder/descriptor_reads.h"

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kLongestInfo = 124;
enum Compression : uint32_t {
    kRgb = 0,
    kRunLength8 = 1,
    kRunLength4 = 2,
    kBitFields = 3,
    kJpeg = 4,
    kPng = 5,
    kAlphaBitFields = 6
};

DecodeReport ended(DecodeReport::Status status, const char* why) {
    DecodeReport report;
    report.status = status;
    report.message = why;
    return report;
}

DecodeReport refused(const char* why) {
    return ended(DecodeReport::kRefused, why);
}

DecodeReport unsupported(const char* why) {
    return ended(DecodeReport::kUnsupported, why);
}

// What the headers say.
struct BmpHeader {
    uint32_t pixelOffset = 0;
    uint32_t infoSize = 0;
    int64_t width = 0;
    int64_t height = 0;  // negative: the top row first
    uint32_t bitsPerPixel = 0;
    uint32_t compression = kRgb;
    uint32_t colorsUsed = 0;
    uint32_t masks[4] = {};  // red, green, blue, alpha, for bit fields
    int64_t paletteOffset = 0;
};

// A colour field of a 32-bit pixel, brought to a byte.
struct ByteField {
    int shift = 0;
    uint32_t max = 0;
    explicit ByteField(uint32_t mask) {
        if (!mask) return;
        shift = std::countr_zero(mask);
        max = mask >> shift;
    }
    uint8_t value(uint32_t pixel, uint8_t absent) const {
        if (!max) return absent;
        return uint8_t((uint64_t((pixel >> shift) & max) * 255 + max / 2) / max);
    }
};

// Reads the file header, the info header and the masks that follow a 40-byte one; a message
// when they cannot be right (or the file ends in them).
const char* readHeader(int fd, BmpHeader& h) {
    uint8_t b[kFileHeaderBytes + kLongestInfo + 16] = {};
    const size_t got = readAt(fd, 0, b, sizeof b);
    if (got < kFileHeaderBytes + 40) return "the file is cut short";
    h.pixelOffset = littleEndian32(b + 10);
    h.infoSize = littleEndian32(b + 14);
    if (h.infoSize < 40 || h.infoSize > kLongestInfo) return "the file's header is damaged";
    const uint8_t* info = b + kFileHeaderBytes;
    h.width = int32_t(littleEndian32(info + 4));
    h.height = int32_t(littleEndian32(info + 8));
    h.bitsPerPixel = littleEndian16(info + 14);
    h.compression = littleEndian32(info + 16);
    h.colorsUsed = littleEndian32(info + 32);
    const bool fields = h.compression == kBitFields || h.compression == kAlphaBitFields;
    // Version 2 and later headers hold the masks; after a 40-byte one they follow it.
    const int maskCount = h.compression == kAlphaBitFields || h.infoSize >= 56 ? 4 : 3;
    const size_t maskStart = kFileHeaderBytes + 40;
    if (fields && got < maskStart + 4 * size_t(maskCount)) return "the file is cut short";
    if (fields) {
        for (int i = 0; i < maskCount; ++i)
            h.masks[i] = littleEndian32(b + maskStart + 4 * i);
    }
    h.paletteOffset = kFileHeaderBytes + int64_t(h.infoSize) +
                      (fields && h.infoSize == 40 ? 4 * maskCount : 0);
    if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN) return "the file's header is damaged";
    return nullptr;
}

// The form of the pixels, when this reader reads it: a reason otherwise (status tells which).
DecodeReport checkForm(const BmpHeader& h) {
    if (h.compression == kRunLength8 || h.compression == kRunLength4) {
        return unsupported("run-length BMP files with a version 2 to 5 header are not supported");
    }
    if (h.compression == kJpeg || h.compression == kPng) {
        return unsupported("BMP files holding JPEG or PNG pixels are not supported");
    }
    const bool fields = h.compression == kBitFields || h.compression == kAlphaBitFields;
    if (h.compression != kRgb && !fields) return unsupported("this BMP compression is not supported");
    switch (h.bitsPerPixel) {
        case 1:
        case 4:
        case 8:
        case 24:
            if (fields) return refused("the file's header is damaged");
            break;
        case 16:
            if (fields && ((h.masks[0] | h.masks[1] | h.masks[2]) == 0 ||
                           ((h.masks[0] | h.masks[1] | h.masks[2] | h.masks[3]) >> 16) != 0)) {
                return refused("the file's header is damaged");
            }
            break;
        case 32:
            if (fields && (h.masks[0] | h.masks[1] | h.masks[2]) == 0) {
                return refused("the file's header is damaged");
            }
            break;
        case 2:
        case 64:
            return unsupported("BMP files of 2 or 64 bits a pixel are not supported");
        default:
            return refused("the file's header is damaged");
    }
    DecodeReport fine;
    fine.status = DecodeReport::kDecoded;
    return fine;
}

// The palette of an indexed picture, as blue, green, red bytes and an opaque alpha.
const char* readPalette(int fd, const BmpHeader& h, DecodedBitmap& b) {
    const uint32_t most = 1u << h.bitsPerPixel;
    b.paletteCount = h.colorsUsed == 0 ? most : std::min(h.colorsUsed, most);
    std::vector<uint8_t> entries(size_t(b.paletteCount) * 4);
    if (readAt(fd, h.paletteOffset, entries.data(), entries.size()) != entries.size()) {
        return "the file is cut short";
    }
    for (uint32_t i = 0; i < b.paletteCount; ++i) {
        std::memcpy(b.palette[i], &entries[size_t(i) * 4], 3);
        b.palette[i][3] = 255;
    }
    return nullptr;
}

// 32-bit pixels of bit fields as blue, green, red (and alpha) bytes.
void unpackFields(const BmpHeader& h, const uint8_t* in, uint8_t* out, uint32_t width,
                  int bytesOut) {
    const ByteField red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]), alpha(h.masks[3]);
    for (uint32_t x = 0; x < width; ++x, in += 4, out += bytesOut) {
        const uint32_t v = littleEndian32(in);
        out[0] = blue.value(v, 0);
        out[1] = green.value(v, 0);
        out[2] = red.value(v, 0);
        if (bytesOut == 4) out[3] = alpha.value(v, 255);
    }
}

}  // namespace

bool isBmpTheLibraryLacks(const uint8_t* header, int length) {
    if (length < 34 || header[0] != 'B' || header[1] != 'M') return false;
    const uint32_t infoSize = littleEndian32(header + 14);
    const uint32_t compression = littleEndian32(header + 30);
    return infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124 ||
           (infoSize == 40 && compression == kAlphaBitFields);
}

DecodeReport readBmpTheLibraryLacks(int fd, std::vector<uint8_t>& pixels) {
    BmpHeader h;
    if (const char* why = readHeader(fd, h)) return refused(why);
    if (DecodeReport form = checkForm(h); form.status != DecodeReport::kDecoded) return form;
    const bool fields = h.compression == kBitFields || h.compression == kAlphaBitFields;
    const bool topDown = h.height < 0;
    const uint32_t width = uint32_t(h.width);
    const uint32_t height = uint32_t(topDown ? -h.height : h.height);
    const uint64_t stride = (uint64_t(width) * h.bitsPerPixel + 31) / 32 * 4;
    if (stride > UINT32_MAX / 4) return refused("the file's header is damaged");

    DecodeReport report;
    DecodedBitmap& b = report.bitmap;
    b.width = width;
    b.height = height;
    b.bitsPerPixel = h.bitsPerPixel;
    b.pitch = uint32_t(stride);
    if (h.bitsPerPixel <= 8) {
        if (const char* why = readPalette(fd, h, b)) return refused(why);
    } else if (h.bitsPerPixel == 16) {
        const uint32_t fiveFiveFive[4] = {0x7c00, 0x03e0, 0x001f, 0};
        const uint32_t* m = fields ? h.masks : fiveFiveFive;
        b.redMask = m[0];
        b.greenMask = m[1];
        b.blueMask = m[2];
        b.alphaMask = m[3];
    } else if (h.bitsPerPixel == 32 && fields) {
        // Repacked as bytes: with alpha as the library's 32-bit pixels, else as 24-bit ones.
        b.bitsPerPixel = h.masks[3] ? 32 : 24;
        b.pitch = (width * (b.bitsPerPixel / 8) + 3) & ~3u;
    }

    std::vector<uint8_t> data(size_t(stride) * height);
    if (readAt(fd, h.pixelOffset, data.data(), data.size()) != data.size()) {
        return refused("the file is cut short");
    }
    pixels.assign(size_t(b.pixelBytes()), 0);
    for (uint32_t y = 0; y < height; ++y) {
        // Row 0 of the pixels is the bottom row of the picture.
        const uint8_t* in = data.data() + size_t(topDown ? height - 1 - y : y) * stride;
        uint8_t* out = pixels.data() + size_t(y) * b.pitch;
        if (h.bitsPerPixel == 32 && fields) {
            unpackFields(h, in, out, width, int(b.bitsPerPixel / 8));
        } else {
            std::memcpy(out, in, size_t(stride));
        }
    }
    report.status = DecodeReport::kDecoded;
    return report;
}
