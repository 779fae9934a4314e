#include "io/image_file_headers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/a_file.h"
#include "core/a_file_reader.h"

namespace {

uint32_t littleEndian16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

uint32_t littleEndian32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

int64_t fileSize(const char* path) {
    AFile file(path);
    if (file.openRead() != 0) return -1;
    return file.getSize();
}

// Reads up to n bytes from the start of the file; the count read.
int readHead(const char* path, uint8_t* buf, int n) {
    AFile file(path);
    if (file.openRead() != 0) return 0;
    return file.read(buf, n);
}

HeaderCheck checkBmp(const char* path) {
    uint8_t h[54] = {};
    const int got = readHead(path, h, sizeof h);
    if (got < 26 || h[0] != 'B' || h[1] != 'M') return HeaderCheck::kMalformed;
    const uint32_t pixelOffset = littleEndian32(h + 10);
    const uint32_t infoSize = littleEndian32(h + 14);
    int64_t width, height;
    uint32_t bitsPerPixel, compression = 0;
    if (infoSize == 12) {  // the old OS/2 header
        width = littleEndian16(h + 18);
        height = littleEndian16(h + 20);
        bitsPerPixel = littleEndian16(h + 24);
    } else if (infoSize >= 40 && got >= 34) {
        width = int32_t(littleEndian32(h + 18));
        height = int32_t(littleEndian32(h + 22));
        bitsPerPixel = littleEndian16(h + 28);
        compression = littleEndian32(h + 30);
    } else {
        return HeaderCheck::kMalformed;
    }
    // Run-length pixels have no size known in advance; the library checks their runs.
    const bool plain = compression == 0 || compression == 3 || compression == 6;
    if (!plain) return HeaderCheck::kFine;
    if (width <= 0 || height == 0 || bitsPerPixel == 0 || bitsPerPixel > 32) {
        return HeaderCheck::kMalformed;
    }
    const int64_t rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    const int64_t needed = int64_t(pixelOffset) + rowBytes * std::llabs(height);
    return fileSize(path) < needed ? HeaderCheck::kTruncated : HeaderCheck::kFine;
}

HeaderCheck checkTarga(const char* path) {
    uint8_t h[18] = {};
    if (readHead(path, h, sizeof h) < int(sizeof h)) return HeaderCheck::kTruncated;
    const int idLength = h[0];
    const int colorMapType = h[1];
    const int imageType = h[2];
    const int64_t colorMapLength = littleEndian16(h + 5);
    const int colorMapDepth = h[7];
    const int64_t width = littleEndian16(h + 12);
    const int64_t height = littleEndian16(h + 14);
    const int depth = h[16];
    const int pixelBytes = (depth + 7) / 8;
    if (width == 0 || height == 0 || pixelBytes == 0 || pixelBytes > 4) {
        return HeaderCheck::kMalformed;
    }
    const int64_t dataStart =
        18 + idLength + (colorMapType ? colorMapLength * ((colorMapDepth + 7) / 8) : 0);
    const int64_t size = fileSize(path);
    const int64_t pixels = width * height;
    if (imageType == 1 || imageType == 2 || imageType == 3) {
        return size < dataStart + pixels * pixelBytes ? HeaderCheck::kTruncated
                                                      : HeaderCheck::kFine;
    }
    if (imageType != 9 && imageType != 10 && imageType != 11) return HeaderCheck::kFine;
    // Run-length packets: walk them until every pixel is accounted for.
    AFileReader reader{APath(path)};
    if (!reader.isOpen()) return HeaderCheck::kTruncated;
    reader.skip(dataStart);
    int64_t remaining = pixels;
    while (remaining > 0) {
        const int packet = reader.readByte();
        if (packet < 0) return HeaderCheck::kTruncated;
        const int count = (packet & 0x7f) + 1;
        reader.skip((packet & 0x80) ? pixelBytes : int64_t(count) * pixelBytes);
        remaining -= count;
    }
    return reader.tell() > size ? HeaderCheck::kTruncated : HeaderCheck::kFine;
}

// Bytes per value of a TIFF field type; 0 for a type not known here.
int tiffTypeSize(uint32_t type) {
    switch (type) {
        case 1:
        case 2:
        case 6:
        case 7:
            return 1;  // bytes, text, signed bytes, undefined
        case 3:
        case 8:
            return 2;  // shorts
        case 4:
        case 9:
        case 11:
        case 13:
            return 4;  // longs, floats, sub-directories
        case 5:
        case 10:
        case 12:
        case 16:
        case 17:
        case 18:
            return 8;  // rationals, doubles, 64-bit values
        default:
            return 0;
    }
}

// Reads n bytes at an absolute position; false when they are not all there.
bool readAt(AFile& file, int64_t position, uint8_t* buf, int n) {
    return file.seekFromMark(position) == 0 && file.read(buf, n) == n;
}

HeaderCheck checkTiff(const char* path) {
    AFile file(path);
    if (file.openRead() != 0 || file.markPosition() != 0) return HeaderCheck::kTruncated;
    const int64_t size = file.getSize();
    uint8_t h[8];
    if (!readAt(file, 0, h, 8)) return HeaderCheck::kTruncated;
    const bool little = h[0] == 'I' && h[1] == 'I';
    if (!little && !(h[0] == 'M' && h[1] == 'M')) return HeaderCheck::kMalformed;
    auto u16 = [little](const uint8_t* p) {
        return little ? littleEndian16(p) : (uint32_t(p[0]) << 8 | p[1]);
    };
    auto u32 = [little](const uint8_t* p) { return little ? littleEndian32(p) : bigEndian32(p); };
    if (u16(h + 2) != 42) return HeaderCheck::kFine;  // BigTIFF and others: left to the library
    const int64_t directory = u32(h + 4);
    uint8_t countBytes[2];
    if (!readAt(file, directory, countBytes, 2)) return HeaderCheck::kTruncated;
    const int64_t entries = u16(countBytes);
    if (directory + 2 + entries * 12 + 4 > size) return HeaderCheck::kTruncated;

    // Every value stored outside its entry must lie inside the file; the strip (or tile) offsets
    // and byte counts are kept to check the pixels themselves.
    std::vector<int64_t> offsets, counts;
    for (int64_t e = 0; e < entries; ++e) {
        uint8_t entry[12];
        if (!readAt(file, directory + 2 + e * 12, entry, 12)) return HeaderCheck::kTruncated;
        const uint32_t tag = u16(entry);
        const uint32_t type = u16(entry + 2);
        const int64_t count = u32(entry + 4);
        const int width = tiffTypeSize(type);
        if (width == 0) continue;  // a type this check does not know: left to the library
        const int64_t bytes = count * width;
        const int64_t at = u32(entry + 8);
        if (bytes > 4 && at + bytes > size) return HeaderCheck::kTruncated;
        if (tag != 273 && tag != 279 && tag != 324 && tag != 325) continue;
        if ((type != 3 && type != 4) || count <= 0 || count > (1 << 24)) {
            return HeaderCheck::kMalformed;
        }
        std::vector<uint8_t> values(static_cast<size_t>(bytes));
        if (bytes <= 4) {
            std::memcpy(values.data(), entry + 8, values.size());
        } else if (!readAt(file, at, values.data(), int(values.size()))) {
            return HeaderCheck::kTruncated;
        }
        std::vector<int64_t>& list = (tag == 273 || tag == 324) ? offsets : counts;
        list.clear();
        for (int64_t i = 0; i < count; ++i) {
            const uint8_t* v = values.data() + i * width;
            list.push_back(width == 2 ? u16(v) : u32(v));
        }
    }
    if (offsets.empty() || offsets.size() != counts.size()) return HeaderCheck::kFine;
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (offsets[i] + counts[i] > size) return HeaderCheck::kTruncated;
    }
    return HeaderCheck::kFine;
}

// The size in a codestream's SIZ segment, which follows the start-of-codestream marker.
bool codestreamSize(const uint8_t* p, int64_t n, int64_t* width, int64_t* height) {
    if (n < 4 + 2 + 2 + 16 || p[0] != 0xff || p[1] != 0x4f || p[2] != 0xff || p[3] != 0x51) {
        return false;
    }
    const uint8_t* siz = p + 4 + 2 + 2;  // marker, segment length, capabilities
    const int64_t xs = bigEndian32(siz), ys = bigEndian32(siz + 4);
    const int64_t xo = bigEndian32(siz + 8), yo = bigEndian32(siz + 12);
    if (xs <= xo || ys <= yo) return false;
    *width = xs - xo;
    *height = ys - yo;
    return true;
}

}  // namespace

HeaderCheck checkImageFileComplete(const char* path, ImageKind kind) {
    switch (kind) {
        case ImageKind::kBmp:
            return checkBmp(path);
        case ImageKind::kTarga:
            return checkTarga(path);
        case ImageKind::kTiff:
            return checkTiff(path);
        case ImageKind::kOther:
            break;
    }
    return HeaderCheck::kFine;
}

bool jpeg2000Size(const char* path, int64_t* width, int64_t* height) {
    // The header boxes and the codestream's first segment lie near the start.
    constexpr int kHead = 4096;
    uint8_t buf[kHead];
    const int64_t n = readHead(path, buf, kHead);
    if (codestreamSize(buf, n, width, height)) return true;
    // A box file: the image header box 'ihdr' inside the header box 'jp2h'.
    int64_t at = 0;
    int64_t end = n;
    while (at + 8 <= end) {
        int64_t length = bigEndian32(buf + at);
        const uint8_t* type = buf + at + 4;
        int64_t header = 8;
        if (length == 1) {
            if (at + 16 > end) return false;
            length = int64_t(bigEndian32(buf + at + 8)) << 32 | bigEndian32(buf + at + 12);
            header = 16;
        } else if (length == 0) {
            length = end - at;  // the last box runs to the end
        }
        if (length < header) return false;
        if (std::memcmp(type, "jp2h", 4) == 0) {
            // Descend: its content is a sequence of boxes.
            end = std::min(end, at + length);
            at += header;
            continue;
        }
        if (std::memcmp(type, "ihdr", 4) == 0) {
            if (at + header + 8 > n) return false;
            *height = bigEndian32(buf + at + header);
            *width = bigEndian32(buf + at + header + 4);
            return *width > 0 && *height > 0;
        }
        if (std::memcmp(type, "jp2c", 4) == 0) {
            return codestreamSize(buf + at + header, n - at - header, width, height);
        }
        at += length;
    }
    return false;
}
