#include "io/image_file_headers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Fields

uint32_t littleEndian16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

uint32_t littleEndian32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t bigEndian16(const uint8_t* p) {
    return uint32_t(p[0]) << 8 | uint32_t(p[1]);
}

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// a x b, held at the largest value instead of overflowing (sizes from headers are not trusted).
int64_t product(int64_t a, int64_t b) {
    int64_t result;
    if (a < 0 || b < 0 || __builtin_mul_overflow(a, b, &result)) return INT64_MAX;
    return result;
}

int64_t sum(int64_t a, int64_t b) {
    int64_t result;
    return __builtin_add_overflow(a, b, &result) ? INT64_MAX : result;
}

ImageFileHeader failed(HeaderCheck check) {
    ImageFileHeader header;
    header.check = check;
    return header;
}

// A picture of the size whose decoding takes bytesPerPixel for each pixel and extraBytes more.
ImageFileHeader declared(int64_t width, int64_t height, int64_t bytesPerPixel,
                         int64_t extraBytes = 0) {
    ImageFileHeader header;
    if (width <= 0 || height <= 0) return failed(HeaderCheck::kMalformed);
    header.width = width;
    header.height = height;
    header.decodingBytes = sum(product(product(width, height), bytesPerPixel), extraBytes);
    return header;
}

// ---------------------------------------------------------------------------------------------
// BMP

ImageFileHeader unsupported(const char* reason) {
    ImageFileHeader header = failed(HeaderCheck::kUnsupported);
    header.reason = reason;
    return header;
}

ImageFileHeader readBmp(const FileBytes& file) {
    uint8_t h[14 + 56] = {};
    const size_t got = file.readAt(0, h, sizeof h);
    if (got < 26 || h[0] != 'B' || h[1] != 'M') return failed(HeaderCheck::kMalformed);
    const uint32_t pixelOffset = littleEndian32(h + 10);
    const uint32_t infoSize = littleEndian32(h + 14);
    int64_t width, height;
    uint32_t bitsPerPixel, compression = 0;
    if (infoSize == 12) {  // the old OS/2 header
        width = littleEndian16(h + 18);
        height = littleEndian16(h + 20);
        bitsPerPixel = littleEndian16(h + 24);
    } else if (infoSize >= 16 && got >= 30) {
        width = int32_t(littleEndian32(h + 18));
        height = int32_t(littleEndian32(h + 22));
        bitsPerPixel = littleEndian16(h + 28);
        if (infoSize >= 20 && got >= 34) compression = littleEndian32(h + 30);
    } else {
        return failed(HeaderCheck::kMalformed);
    }
    height = std::llabs(height);  // negative: rows stored from the top
    if (width <= 0 || height == 0) return failed(HeaderCheck::kMalformed);
    // Valid forms that nothing here reads: CMYK and other device compressions, and 2- and
    // 64-bit pixels.
    if (compression > 6) return unsupported("BMP files of this compression are not supported");
    if (bitsPerPixel == 2 || bitsPerPixel == 64) {
        return unsupported("BMP files of 2 or 64 bits a pixel are not supported");
    }
    const bool knownDepth = bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 ||
                            bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
    if (!knownDepth) return failed(HeaderCheck::kMalformed);
    // Embedded JPEG or PNG pixels (compressions 4 and 5) may decode to 32 bits.
    const int64_t bytesPerPixel = (compression == 4 || compression == 5)
                                      ? 4
                                      : std::max<int64_t>(1, bitsPerPixel / 8);
    ImageFileHeader header = declared(width, height, bytesPerPixel);
    // A fourth byte that bit fields name as alpha is alpha, even where it is 0 throughout;
    // otherwise it is often padding.
    const bool fields = compression == 3 || compression == 6;
    const bool alphaMaskGiven = fields && (infoSize >= 56 || compression == 6) && got >= 14 + 56 &&
                                littleEndian32(h + 14 + 52) != 0;
    header.alphaMayBePadding = bitsPerPixel == 32 && !alphaMaskGiven;
    // Run-length and embedded pixels have no size known in advance; plain ones must all be there.
    const bool plain = compression == 0 || fields;
    if (plain) {
        const int64_t rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
        if (file.size() < sum(pixelOffset, product(rowBytes, height))) {
            header.check = HeaderCheck::kTruncated;
        }
    }
    return header;
}

// ---------------------------------------------------------------------------------------------
// Icons: the library reads the first picture, at the size its own header gives (a PNG, or a
// bitmap header whose height counts the mask too), and makes it 32 bits with alpha.

ImageFileHeader readIcon(const FileBytes& file) {
    uint8_t h[6 + 16];
    if (!file.readExactly(0, h, sizeof h)) return failed(HeaderCheck::kTruncated);
    const uint32_t type = littleEndian16(h + 2);
    if (littleEndian16(h) != 0 || (type != 1 && type != 2) || littleEndian16(h + 4) == 0) {
        return failed(HeaderCheck::kMalformed);
    }
    const int64_t imageBytes = littleEndian32(h + 6 + 8);
    const int64_t imageOffset = littleEndian32(h + 6 + 12);
    uint8_t image[40];
    if (sum(imageOffset, std::min<int64_t>(imageBytes, sizeof image)) > file.size() ||
        !file.readExactly(imageOffset, image, 24)) {
        return failed(HeaderCheck::kTruncated);
    }
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(image, kPng, 8) == 0) {
        return declared(bigEndian32(image + 16), bigEndian32(image + 20), 16);
    }
    if (!file.readExactly(imageOffset, image, sizeof image) || littleEndian32(image) < 40) {
        return failed(HeaderCheck::kMalformed);
    }
    const int64_t width = int32_t(littleEndian32(image + 4));
    const int64_t height = int32_t(littleEndian32(image + 8)) / 2;
    return declared(width, height, 8);
}

// ---------------------------------------------------------------------------------------------
// JPEG: the frame header gives the size. Progressive files, and files whose components come in
// separate scans, are decoded through a buffer of every coefficient of the picture. A file whose
// data after its first scan header is too short for the blocks its frame declares is cut short
// (or lies): refused before anything is decoded.

bool isStartOfFrame(int marker) {
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

constexpr int64_t kMostStrayBytes = 64 * 1024;

ImageFileHeader readJpeg(const FileBytes& file) {
    uint8_t b[4];
    if (!file.readExactly(0, b, 2) || b[0] != 0xff || b[1] != 0xd8) {
        return failed(HeaderCheck::kMalformed);
    }
    ImageFileHeader header = failed(HeaderCheck::kMalformed);
    int components = 0;
    int64_t coefficientBytes = 0;
    int64_t blocks = 0;
    bool progressive = false;
    bool huffman = false;
    int64_t at = 2;
    int64_t strayBytes = 0;
    while (at < file.size()) {
        // Find the next marker, past fill bytes and a little stray data (more is not a header).
        if (!file.readExactly(at, b, 1)) break;
        if (b[0] != 0xff) {
            if (++strayBytes > kMostStrayBytes) return failed(HeaderCheck::kMalformed);
            ++at;
            continue;
        }
        int marker = 0xff;
        while (marker == 0xff) {
            if (!file.readExactly(++at, b, 1)) return failed(HeaderCheck::kTruncated);
            marker = b[0];
        }
        ++at;
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) continue;
        if (marker == 0xd9) break;  // end of image before any scan
        if (!file.readExactly(at, b, 2)) return failed(HeaderCheck::kTruncated);
        const int64_t length = bigEndian16(b);
        if (length < 2) return failed(HeaderCheck::kMalformed);
        if (isStartOfFrame(marker)) {
            uint8_t frame[6 + 4 * 3];
            if (!file.readExactly(at + 2, frame, 6)) return failed(HeaderCheck::kTruncated);
            const int64_t height = bigEndian16(frame + 1);
            const int64_t width = bigEndian16(frame + 3);
            components = frame[5];
            if (height == 0 || width == 0 || components < 1 || components > 4) {
                return failed(HeaderCheck::kMalformed);
            }
            if (!file.readExactly(at + 2, frame, size_t(6 + 3 * components))) {
                return failed(HeaderCheck::kTruncated);
            }
            int maxH = 1, maxV = 1;
            for (int c = 0; c < components; ++c) {
                maxH = std::max(maxH, frame[6 + 3 * c + 1] >> 4);
                maxV = std::max(maxV, frame[6 + 3 * c + 1] & 15);
            }
            // 64 coefficients of 2 bytes for every 8 x 8 block of every component.
            for (int c = 0; c < components; ++c) {
                const int sh = std::max(1, frame[6 + 3 * c + 1] >> 4);
                const int sv = std::max(1, frame[6 + 3 * c + 1] & 15);
                const int64_t blocksAcross = (width * sh / maxH + 7) / 8 + 1;
                const int64_t blocksDown = (height * sv / maxV + 7) / 8 + 1;
                coefficientBytes = sum(coefficientBytes, product(blocksAcross * blocksDown, 128));
                blocks += ((width * sh + maxH - 1) / maxH + 7) / 8 *
                          (((height * sv + maxV - 1) / maxV + 7) / 8);
            }
            progressive = marker == 0xc2 || marker == 0xc6 || marker == 0xca || marker == 0xce;
            huffman = marker <= 0xc7;
            header = declared(width, height, 4);
        } else if (marker == 0xda) {  // the first scan
            if (!header.sizeKnown()) return failed(HeaderCheck::kMalformed);
            if (!file.readExactly(at + 2, b, 1)) return failed(HeaderCheck::kTruncated);
            if (progressive || b[0] < components) {
                header.decodingBytes = sum(header.decodingBytes, coefficientBytes);
            }
            // Huffman codes spend at least a bit on every block (the code of its first
            // coefficient), so data shorter than an eighth of a byte a block cannot hold the
            // picture its frame declares. (Arithmetic codes have no such floor.)
            if (huffman && file.size() - (at + length) < blocks / 8) {
                header.check = HeaderCheck::kTruncated;
            }
            return header;
        }
        at += length;
    }
    return header.sizeKnown() ? header : failed(HeaderCheck::kMalformed);
}

// ---------------------------------------------------------------------------------------------
// PNG. Deflate packs at most 1032 bytes into one, so compressed data much shorter than the rows
// its header announces cannot hold them: the file is cut short, or its header lies.

ImageFileHeader readPng(const FileBytes& file) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    uint8_t h[8 + 8 + 13];
    if (!file.readExactly(0, h, sizeof h)) return failed(HeaderCheck::kTruncated);
    if (std::memcmp(h, kSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) {
        return failed(HeaderCheck::kMalformed);
    }
    const int64_t width = bigEndian32(h + 16);
    const int64_t height = bigEndian32(h + 20);
    const int depth = h[24];
    const int colorType = h[25];
    static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    const int channels = colorType <= 6 ? kChannels[colorType] : 0;
    if (channels == 0 || width > INT32_MAX || height > INT32_MAX) {
        return failed(HeaderCheck::kMalformed);
    }
    // Sixteen-bit pictures are decoded at 16 bits, then brought to 8.
    ImageFileHeader header = declared(width, height, depth == 16 ? 12 : 4);
    if (header.check != HeaderCheck::kFine) return header;

    int64_t compressed = 0;
    int64_t at = 8;
    for (uint8_t chunk[8]; file.readExactly(at, chunk, sizeof chunk);) {
        const int64_t length = bigEndian32(chunk);
        if (length > INT32_MAX) return failed(HeaderCheck::kMalformed);
        if (std::memcmp(chunk + 4, "IEND", 4) == 0) break;
        if (std::memcmp(chunk + 4, "IDAT", 4) == 0) compressed += length;
        at += 12 + length;
    }
    const int64_t rowBytes = 1 + (width * channels * depth + 7) / 8;
    if (product(compressed, 1100) < product(rowBytes, height)) header.check = HeaderCheck::kTruncated;
    return header;
}

// ---------------------------------------------------------------------------------------------
// GIF: the library reads the first picture at the size of its own descriptor.

ImageFileHeader readGif(const FileBytes& file) {
    uint8_t h[13];
    if (!file.readExactly(0, h, sizeof h)) return failed(HeaderCheck::kTruncated);
    if (std::memcmp(h, "GIF87a", 6) != 0 && std::memcmp(h, "GIF89a", 6) != 0) {
        return failed(HeaderCheck::kMalformed);
    }
    int64_t at = 13 + ((h[10] & 0x80) ? 3 * (2 << (h[10] & 7)) : 0);
    for (uint8_t b[10]; file.readExactly(at, b, 1);) {
        if (b[0] == 0x2c) {  // image descriptor
            if (!file.readExactly(at, b, sizeof b)) return failed(HeaderCheck::kTruncated);
            return declared(littleEndian16(b + 5), littleEndian16(b + 7), 2, 1 << 20);
        }
        if (b[0] != 0x21) return failed(HeaderCheck::kMalformed);  // not an extension
        at += 2;                                                    // introducer and label
        for (;;) {                                                  // its data blocks
            if (!file.readExactly(at, b, 1)) return failed(HeaderCheck::kTruncated);
            at += 1 + b[0];
            if (b[0] == 0) break;
        }
    }
    return failed(HeaderCheck::kTruncated);
}

// ---------------------------------------------------------------------------------------------
// Targa

ImageFileHeader readTarga(const FileBytes& file) {
    uint8_t h[18];
    if (!file.readExactly(0, h, sizeof h)) return failed(HeaderCheck::kTruncated);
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
        return failed(HeaderCheck::kMalformed);
    }
    ImageFileHeader header = declared(width, height, 4);
    header.alphaMayBePadding = depth == 32;
    const int64_t dataStart =
        18 + idLength + (colorMapType ? colorMapLength * ((colorMapDepth + 7) / 8) : 0);
    const int64_t size = file.size();
    const int64_t pixels = width * height;
    if (imageType == 1 || imageType == 2 || imageType == 3) {
        if (size < dataStart + pixels * pixelBytes) header.check = HeaderCheck::kTruncated;
        return header;
    }
    if (imageType != 9 && imageType != 10 && imageType != 11) return header;
    // Run-length packets: walk them until every pixel is accounted for.
    std::vector<uint8_t> buffer(64 * 1024);
    int64_t bufferStart = 0, bufferEnd = 0;
    int64_t at = dataStart;
    int64_t remaining = pixels;
    while (remaining > 0) {
        if (at >= bufferEnd) {
            bufferStart = at;
            bufferEnd = at + int64_t(file.readAt(at, buffer.data(), buffer.size()));
            if (bufferEnd <= at) {
                header.check = HeaderCheck::kTruncated;
                return header;
            }
        }
        const int packet = buffer[size_t(at - bufferStart)];
        const int count = (packet & 0x7f) + 1;
        at += 1 + ((packet & 0x80) ? pixelBytes : int64_t(count) * pixelBytes);
        remaining -= count;
    }
    if (at > size) header.check = HeaderCheck::kTruncated;
    return header;
}

// ---------------------------------------------------------------------------------------------
// TIFF: the first directory gives the size, the samples, the strips or tiles, and what an extra
// sample means; every value stored outside its entry, and every strip or tile, must lie inside
// the file.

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

ImageFileHeader readTiff(const FileBytes& file) {
    const int64_t size = file.size();
    uint8_t h[8];
    if (!file.readExactly(0, h, 8)) return failed(HeaderCheck::kTruncated);
    const bool little = h[0] == 'I' && h[1] == 'I';
    if (!little && !(h[0] == 'M' && h[1] == 'M')) return failed(HeaderCheck::kMalformed);
    auto u16 = [little](const uint8_t* p) { return little ? littleEndian16(p) : bigEndian16(p); };
    auto u32 = [little](const uint8_t* p) { return little ? littleEndian32(p) : bigEndian32(p); };
    if (u16(h + 2) != 42) return ImageFileHeader();  // BigTIFF and others: left to the library
    const int64_t directory = u32(h + 4);
    uint8_t countBytes[2];
    if (!file.readExactly(directory, countBytes, 2)) return failed(HeaderCheck::kTruncated);
    const int64_t entries = u16(countBytes);
    if (directory + 2 + entries * 12 + 4 > size) return failed(HeaderCheck::kTruncated);

    int64_t width = 0, height = 0, bitsPerSample = 1, samples = 1, rowsPerStrip = INT32_MAX;
    int64_t tileWidth = 0, tileLength = 0, extraSample = -1;
    std::vector<int64_t> offsets, counts;
    for (int64_t e = 0; e < entries; ++e) {
        uint8_t entry[12];
        if (!file.readExactly(directory + 2 + e * 12, entry, 12)) {
            return failed(HeaderCheck::kTruncated);
        }
        const uint32_t tag = u16(entry);
        const uint32_t type = u16(entry + 2);
        const int64_t count = u32(entry + 4);
        const int valueSize = tiffTypeSize(type);
        if (valueSize == 0) continue;  // a type this check does not know: left to the library
        const int64_t bytes = count * valueSize;
        const int64_t at = u32(entry + 8);
        if (bytes > 4 && at + bytes > size) return failed(HeaderCheck::kTruncated);
        // The values, read where they lie (only shorts and longs are wanted here).
        const bool wanted = tag == 256 || tag == 257 || tag == 258 || tag == 273 ||
                            tag == 277 || tag == 278 || tag == 279 || tag == 322 || tag == 323 ||
                            tag == 324 || tag == 325 || tag == 338;
        if (!wanted) continue;
        if ((type != 3 && type != 4) || count <= 0 || count > (1 << 24)) {
            return failed(HeaderCheck::kMalformed);
        }
        std::vector<uint8_t> values(static_cast<size_t>(bytes));
        if (bytes <= 4) {
            std::memcpy(values.data(), entry + 8, values.size());
        } else if (!file.readExactly(at, values.data(), values.size())) {
            return failed(HeaderCheck::kTruncated);
        }
        auto value = [&](int64_t i) -> int64_t {
            const uint8_t* v = values.data() + i * valueSize;
            return valueSize == 2 ? u16(v) : u32(v);
        };
        switch (tag) {
            case 256: width = value(0); break;
            case 257: height = value(0); break;
            case 258:
                bitsPerSample = 0;
                for (int64_t i = 0; i < count; ++i)
                    bitsPerSample = std::max(bitsPerSample, value(i));
                break;
            case 277: samples = value(0); break;
            case 278: rowsPerStrip = value(0); break;
            case 322: tileWidth = value(0); break;
            case 323: tileLength = value(0); break;
            case 338: extraSample = value(0); break;
            default: {
                std::vector<int64_t>& list = (tag == 273 || tag == 324) ? offsets : counts;
                list.clear();
                for (int64_t i = 0; i < count; ++i)
                    list.push_back(value(i));
                break;
            }
        }
    }
    if (width == 0 || height == 0) return failed(HeaderCheck::kMalformed);
    const int64_t pixelBytes =
        std::max<int64_t>(1, (std::min<int64_t>(samples, 16) * std::min<int64_t>(bitsPerSample, 64) + 7) / 8);
    // The library's bitmap, a 32-bit raster for the colour conversions, one strip or one tile.
    ImageFileHeader header = declared(
        width, height, pixelBytes + 4,
        sum(product(product(tileWidth, tileLength), pixelBytes),
            product(product(std::min(rowsPerStrip, height), width), pixelBytes)));
    header.associatedAlpha = samples >= 2 && extraSample == 1;
    if (offsets.empty() || offsets.size() != counts.size()) return header;
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (offsets[i] + counts[i] > size) header.check = HeaderCheck::kTruncated;
    }
    return header;
}

// ---------------------------------------------------------------------------------------------
// Photoshop files: every channel is read whole before the picture is made.

ImageFileHeader readPsd(const FileBytes& file) {
    uint8_t h[26];
    if (!file.readExactly(0, h, sizeof h)) return failed(HeaderCheck::kTruncated);
    const uint32_t version = bigEndian16(h + 4);
    const int64_t channels = bigEndian16(h + 12);
    const int64_t height = bigEndian32(h + 14);
    const int64_t width = bigEndian32(h + 18);
    const uint32_t depth = bigEndian16(h + 22);
    if (std::memcmp(h, "8BPS", 4) != 0 || (version != 1 && version != 2) || channels < 1 ||
        channels > 56 || (depth != 1 && depth != 8 && depth != 16 && depth != 32)) {
        return failed(HeaderCheck::kMalformed);
    }
    return declared(width, height, (channels + 4) * std::max<int64_t>(1, depth / 8));
}

// ---------------------------------------------------------------------------------------------
// PCX: a row's bytes must hold its pixels, or the decoder runs past its rows.

ImageFileHeader readPcx(const FileBytes& file) {
    uint8_t h[128];
    if (!file.readExactly(0, h, sizeof h)) return failed(HeaderCheck::kTruncated);
    const int bits = h[3];
    const int64_t xMin = littleEndian16(h + 4), yMin = littleEndian16(h + 6);
    const int64_t xMax = littleEndian16(h + 8), yMax = littleEndian16(h + 10);
    const int planes = h[65];
    const int64_t rowBytes = littleEndian16(h + 66);
    if (h[0] != 0x0a || xMax < xMin || yMax < yMin || planes < 1 || planes > 4 ||
        (bits != 1 && bits != 2 && bits != 4 && bits != 8)) {
        return failed(HeaderCheck::kMalformed);
    }
    const int64_t width = xMax - xMin + 1;
    if (rowBytes * 8 < width * bits) return failed(HeaderCheck::kMalformed);
    return declared(width, yMax - yMin + 1, 4, 2 * rowBytes * planes);
}

// ---------------------------------------------------------------------------------------------
// JPEG 2000: the size lies in the codestream's SIZ segment, which follows the start-of-codestream
// marker, either bare or inside the box file's 'jp2c' box (the image header box 'ihdr' inside
// 'jp2h' gives it first).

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

bool jpeg2000Size(const FileBytes& file, int64_t* width, int64_t* height) {
    // The header boxes and the codestream's first segment lie near the start.
    constexpr int kHead = 4096;
    uint8_t buf[kHead];
    const int64_t n = int64_t(file.readAt(0, buf, kHead));
    if (codestreamSize(buf, n, width, height)) return true;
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
        if (length > end - at) return false;
        at += length;
    }
    return false;
}

ImageFileHeader readJpeg2000(const FileBytes& file) {
    int64_t width = 0, height = 0;
    if (!jpeg2000Size(file, &width, &height)) return ImageFileHeader();
    // The decoder keeps every component as 32-bit integers before the bitmap is made.
    return declared(width, height, 4 * 4 + 4);
}

// ---------------------------------------------------------------------------------------------
// Smaller kinds whose size sits at a fixed place.

ImageFileHeader readSgi(const FileBytes& file) {
    uint8_t h[12];
    if (!file.readExactly(0, h, sizeof h)) return failed(HeaderCheck::kTruncated);
    const int bytesPerChannel = std::max(1, int(h[3]));
    const int64_t dimensions = bigEndian16(h + 4);
    const int64_t channels = std::max<int64_t>(1, bigEndian16(h + 10));
    const int64_t height = dimensions >= 2 ? bigEndian16(h + 8) : 1;
    // Run-length files carry a table of two 4-byte numbers for every row of every channel.
    return declared(bigEndian16(h + 6), height, std::min<int64_t>(channels, 4) * bytesPerChannel + 4,
                    product(height, product(channels, 8)));
}

ImageFileHeader readSunRaster(const FileBytes& file) {
    uint8_t h[16];
    if (!file.readExactly(0, h, sizeof h)) return failed(HeaderCheck::kTruncated);
    return declared(bigEndian32(h + 4), bigEndian32(h + 8), 4);
}

ImageFileHeader readDds(const FileBytes& file) {
    uint8_t h[20];
    if (!file.readExactly(0, h, sizeof h)) return failed(HeaderCheck::kTruncated);
    return declared(littleEndian32(h + 16), littleEndian32(h + 12), 4);
}

// ---------------------------------------------------------------------------------------------
// WBMP: a type field and a fixed header byte, extension header bytes while the top bit says more
// follow, then the width and the height as multi-byte numbers (seven bits a byte, the top bit set
// on all but the last), then one bit a pixel, rows padded to bytes. The library waits for the end
// of an extension header that the file never brings, for ever: a file cut short is refused here.

// The multi-byte number at the offset, which moves past it; false when the file ends inside it or
// it does not fit 32 bits.
bool readWbmpNumber(const FileBytes& file, int64_t& offset, int64_t& value) {
    value = 0;
    for (int bytes = 0; bytes < 5; ++bytes) {
        uint8_t b;
        if (!file.readExactly(offset++, &b, 1)) return false;
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80)) return value <= INT32_MAX;
    }
    return false;
}

ImageFileHeader readWbmp(const FileBytes& file) {
    int64_t offset = 0, type = 0;
    if (!readWbmpNumber(file, offset, type)) return failed(HeaderCheck::kTruncated);
    if (type != 0) return failed(HeaderCheck::kMalformed);
    uint8_t field;
    if (!file.readExactly(offset++, &field, 1)) return failed(HeaderCheck::kTruncated);
    while (field & 0x80) {
        if (!file.readExactly(offset++, &field, 1)) return failed(HeaderCheck::kTruncated);
    }
    int64_t width = 0, height = 0;
    if (!readWbmpNumber(file, offset, width) || !readWbmpNumber(file, offset, height))
        return failed(HeaderCheck::kTruncated);
    ImageFileHeader header = declared(width, height, 4);
    if (header.check != HeaderCheck::kFine) return header;
    if (sum(offset, product((width + 7) / 8, height)) > file.size())
        header.check = HeaderCheck::kTruncated;
    return header;
}

}  // namespace

ImageFileHeader readImageFileHeader(const FileBytes& file, ImageKind kind) {
    switch (kind) {
        case ImageKind::kBmp:
            return readBmp(file);
        case ImageKind::kIcon:
            return readIcon(file);
        case ImageKind::kJpeg:
            return readJpeg(file);
        case ImageKind::kPng:
            return readPng(file);
        case ImageKind::kGif:
            return readGif(file);
        case ImageKind::kTarga:
            return readTarga(file);
        case ImageKind::kTiff:
            return readTiff(file);
        case ImageKind::kPsd:
            return readPsd(file);
        case ImageKind::kPcx:
            return readPcx(file);
        case ImageKind::kJpeg2000:
            return readJpeg2000(file);
        case ImageKind::kSgi:
            return readSgi(file);
        case ImageKind::kSunRaster:
            return readSunRaster(file);
        case ImageKind::kDds:
            return readDds(file);
        case ImageKind::kWbmp:
            return readWbmp(file);
        case ImageKind::kOther:
            break;
    }
    return ImageFileHeader();
}
