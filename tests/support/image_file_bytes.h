#pragma once
// Small image files made byte by byte, for the tests and the fuzzer: each builder writes the
// plainest form of its format (stored deflate blocks, uncompressed strips, literal-only LZW), so a
// test states exactly what the file holds and can damage any byte of it.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testimages {

using Bytes = std::vector<uint8_t>;

inline void put16le(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void put32le(Bytes& out, uint32_t v) {
    put16le(out, v & 0xffff);
    put16le(out, v >> 16);
}
inline void put16be(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}
inline void put32be(Bytes& out, uint32_t v) {
    put16be(out, v >> 16);
    put16be(out, v & 0xffff);
}
inline void append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

inline Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// ---------------------------------------------------------------------------------------------
// PNG

inline uint32_t crc32(const uint8_t* data, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}

// A zlib stream of stored (uncompressed) deflate blocks.
inline Bytes zlibStored(const Bytes& raw) {
    Bytes out = {0x78, 0x01};
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        out.push_back(at + n == raw.size() ? 1 : 0);
        put16le(out, uint32_t(n));
        put16le(out, uint32_t(~n & 0xffff));
        out.insert(out.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32be(out, b << 16 | a);
    return out;
}

inline void pngChunk(Bytes& png, const char* type, const Bytes& data) {
    put32be(png, uint32_t(data.size()));
    Bytes body(type, type + 4);
    append(body, data);
    append(png, body);
    put32be(png, crc32(body.data(), body.size()));
}

// rows: each row's bytes without the filter byte (filter 0 is added).
inline Bytes pngFile(uint32_t width, uint32_t height, int depth, int colorType,
                     const std::vector<Bytes>& rows, const Bytes& palette = {},
                     const Bytes& transparency = {}) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    put32be(header, width);
    put32be(header, height);
    header.insert(header.end(), {uint8_t(depth), uint8_t(colorType), 0, 0, 0});
    pngChunk(png, "IHDR", header);
    if (!palette.empty()) pngChunk(png, "PLTE", palette);
    if (!transparency.empty()) pngChunk(png, "tRNS", transparency);
    Bytes raw;
    for (const Bytes& row : rows) {
        raw.push_back(0);
        append(raw, row);
    }
    pngChunk(png, "IDAT", zlibStored(raw));
    pngChunk(png, "IEND", {});
    return png;
}

// ---------------------------------------------------------------------------------------------
// BMP: rows bottom-up, each padded to 4 bytes by the caller; compression as in the header.

inline Bytes bmpFile(int32_t width, int32_t height, int bits, const Bytes& pixels,
                     uint32_t compression = 0, const Bytes& palette = {}, uint32_t infoSize = 40,
                     std::vector<uint32_t> masks = {}) {
    masks.resize(4, 0);
    // Bit fields after a 40-byte header: three masks, four with alpha bit fields (compression
    // 6); the longer headers (52, 56, 108, 124 bytes) hold them.
    const bool fields = compression == 3 || compression == 6;
    const uint32_t masksAfter = infoSize == 40 && fields ? (compression == 6 ? 16 : 12) : 0;
    const uint32_t offset = 14 + infoSize + masksAfter + uint32_t(palette.size());
    Bytes bmp = {'B', 'M'};
    put32le(bmp, offset + uint32_t(pixels.size()));
    put32le(bmp, 0);
    put32le(bmp, offset);
    put32le(bmp, infoSize);
    put32le(bmp, uint32_t(width));
    put32le(bmp, uint32_t(height));
    put16le(bmp, 1);
    put16le(bmp, uint32_t(bits));
    put32le(bmp, compression);
    put32le(bmp, uint32_t(pixels.size()));
    put32le(bmp, 2835);
    put32le(bmp, 2835);
    put32le(bmp, uint32_t(palette.size() / 4));
    put32le(bmp, 0);
    for (uint32_t i = 0; i < masksAfter / 4; ++i)
        put32le(bmp, masks[i]);
    // The fields of the version 2 to 5 headers: masks, colour space "sRGB", endpoints, gammas,
    // intent, no profile.
    for (uint32_t at = 40, i = 0; at < infoSize; at += 4, ++i) {
        uint32_t value = i < 4 ? masks[i] : 0;
        if (i == 4) value = 0x73524742;
        if (at == 108) value = 4;
        put32le(bmp, value);
    }
    append(bmp, palette);
    append(bmp, pixels);
    return bmp;
}

// ---------------------------------------------------------------------------------------------
// Targa: pixels in file order; descriptor bit 5 set means the first row is the top one.

inline Bytes targaFile(int width, int height, int depth, int descriptor, const Bytes& pixels,
                       int imageType = 2) {
    Bytes tga = {0, 0, uint8_t(imageType), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16le(tga, uint32_t(width));
    put16le(tga, uint32_t(height));
    tga.push_back(uint8_t(depth));
    tga.push_back(uint8_t(descriptor));
    append(tga, pixels);
    return tga;
}

// ---------------------------------------------------------------------------------------------
// TIFF (little-endian, 8 bits a sample, chunky): one strip, or tiles of tileSize x tileSize.
// pixels: the rows top-down, samples per pixel each; extraSample: the ExtraSamples value, or -1.

inline Bytes tiffFile(uint32_t width, uint32_t height, int samples, int extraSample,
                      const Bytes& pixels, uint32_t tileSize = 0) {
    struct Entry {
        uint16_t tag, type;
        std::vector<uint32_t> values;
    };
    // The pixel data: one strip, or the tiles row by row (edge tiles padded).
    std::vector<Bytes> chunks;
    if (tileSize == 0) {
        chunks.push_back(pixels);
    } else {
        for (uint32_t ty = 0; ty < height; ty += tileSize) {
            for (uint32_t tx = 0; tx < width; tx += tileSize) {
                Bytes tile(size_t(tileSize) * tileSize * size_t(samples), 0);
                for (uint32_t y = ty; y < std::min(height, ty + tileSize); ++y) {
                    for (uint32_t x = tx; x < std::min(width, tx + tileSize); ++x) {
                        for (int s = 0; s < samples; ++s) {
                            tile[((y - ty) * tileSize + (x - tx)) * samples + s] =
                                pixels[(size_t(y) * width + x) * samples + s];
                        }
                    }
                }
                chunks.push_back(tile);
            }
        }
    }
    const uint16_t photometric = samples >= 3 ? 2 : 1;
    std::vector<Entry> entries = {{256, 4, {width}},
                                  {257, 4, {height}},
                                  {258, 3, std::vector<uint32_t>(size_t(samples), 8)},
                                  {259, 3, {1}},
                                  {262, 3, {photometric}},
                                  {277, 3, {uint32_t(samples)}},
                                  {284, 3, {1}}};
    std::vector<uint32_t> offsets, counts;
    uint32_t at = 8;
    for (const Bytes& chunk : chunks) {
        offsets.push_back(at);
        counts.push_back(uint32_t(chunk.size()));
        at += uint32_t(chunk.size());
    }
    if (tileSize == 0) {
        entries.push_back({273, 4, offsets});
        entries.push_back({278, 4, {height}});
        entries.push_back({279, 4, counts});
    } else {
        entries.push_back({322, 4, {tileSize}});
        entries.push_back({323, 4, {tileSize}});
        entries.push_back({324, 4, offsets});
        entries.push_back({325, 4, counts});
    }
    if (extraSample >= 0) entries.push_back({338, 3, {uint32_t(extraSample)}});
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.tag < b.tag; });

    Bytes tiff = {'I', 'I', 42, 0};
    const uint32_t directory = at;
    put32le(tiff, directory);
    for (const Bytes& chunk : chunks)
        append(tiff, chunk);
    // Values longer than four bytes go after the directory.
    uint32_t extra = directory + 2 + uint32_t(entries.size()) * 12 + 4;
    Bytes after;
    put16le(tiff, uint32_t(entries.size()));
    for (const Entry& e : entries) {
        put16le(tiff, e.tag);
        put16le(tiff, e.type);
        put32le(tiff, uint32_t(e.values.size()));
        const size_t size = e.values.size() * (e.type == 3 ? 2 : 4);
        Bytes values;
        for (uint32_t v : e.values) {
            if (e.type == 3) {
                put16le(values, v);
            } else {
                put32le(values, v);
            }
        }
        if (size <= 4) {
            values.resize(4, 0);
            append(tiff, values);
        } else {
            put32le(tiff, extra + uint32_t(after.size()));
            append(after, values);
        }
    }
    put32le(tiff, 0);
    append(tiff, after);
    return tiff;
}

// ---------------------------------------------------------------------------------------------
// GIF: one picture of palette indices, coded as literals only (a clear code before the code
// table would grow past 9 bits).

inline Bytes gifFile(uint16_t width, uint16_t height, const Bytes& paletteRgb,
                     const Bytes& indices, int transparentIndex = -1) {
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a'};
    put16le(gif, width);
    put16le(gif, height);
    gif.insert(gif.end(), {0xf7, 0, 0});  // a global table of 256 colours
    Bytes table = paletteRgb;
    table.resize(256 * 3, 0);
    append(gif, table);
    if (transparentIndex >= 0) {
        gif.insert(gif.end(), {0x21, 0xf9, 4, 1, 0, 0, uint8_t(transparentIndex), 0});
    }
    gif.push_back(0x2c);
    put16le(gif, 0);
    put16le(gif, 0);
    put16le(gif, width);
    put16le(gif, height);
    gif.push_back(0);
    gif.push_back(8);  // code size
    Bytes codes;
    uint32_t bits = 0;
    int count = 0;
    auto emit = [&](uint32_t code) {
        bits |= code << count;
        count += 9;
        while (count >= 8) {
            codes.push_back(uint8_t(bits));
            bits >>= 8;
            count -= 8;
        }
    };
    for (size_t i = 0; i < indices.size(); ++i) {
        if (i % 250 == 0) emit(256);
        emit(indices[i]);
    }
    emit(257);
    if (count > 0) codes.push_back(uint8_t(bits));
    for (size_t at = 0; at < codes.size(); at += 255) {
        const size_t n = std::min<size_t>(255, codes.size() - at);
        gif.push_back(uint8_t(n));
        gif.insert(gif.end(), codes.begin() + long(at), codes.begin() + long(at + n));
    }
    gif.push_back(0);
    gif.push_back(0x3b);
    return gif;
}

// ---------------------------------------------------------------------------------------------
// Photoshop: 8 bits a channel, raw planes (each channel's rows, top-down, one after another).

inline Bytes psdFile(uint32_t width, uint32_t height, int channels, const Bytes& planes) {
    Bytes psd = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0};
    put16be(psd, uint32_t(channels));
    put32be(psd, height);
    put32be(psd, width);
    put16be(psd, 8);
    put16be(psd, 3);  // RGB
    put32be(psd, 0);  // colour mode data
    put32be(psd, 0);  // image resources
    put32be(psd, 0);  // layers and masks
    put16be(psd, 0);  // raw image data
    append(psd, planes);
    return psd;
}

// ---------------------------------------------------------------------------------------------
// PCX: 24 bits as three planes, run-length coded (every byte as a run of one where it needs).

inline Bytes pcxFile(uint16_t width, uint16_t height, const Bytes& rgbTopDown) {
    Bytes pcx(128, 0);
    pcx[0] = 0x0a;
    pcx[1] = 5;
    pcx[2] = 1;
    pcx[3] = 8;
    pcx[8] = uint8_t(width - 1);
    pcx[9] = uint8_t((width - 1) >> 8);
    pcx[10] = uint8_t(height - 1);
    pcx[11] = uint8_t((height - 1) >> 8);
    pcx[65] = 3;
    const uint16_t rowBytes = uint16_t((width + 1) & ~1);
    pcx[66] = uint8_t(rowBytes);
    pcx[67] = uint8_t(rowBytes >> 8);
    pcx[68] = 1;
    for (uint32_t y = 0; y < height; ++y) {
        for (int plane = 0; plane < 3; ++plane) {
            for (uint32_t x = 0; x < rowBytes; ++x) {
                const uint8_t v = x < width ? rgbTopDown[(size_t(y) * width + x) * 3 + plane] : 0;
                if (v >= 0xc0) pcx.push_back(0xc1);
                pcx.push_back(v);
            }
        }
    }
    return pcx;
}

// ---------------------------------------------------------------------------------------------
// Icons: one picture of 24 or 32 bits (BGR or BGRA rows bottom-up, each padded to 4 bytes) and its
// AND mask (rows bottom-up of 1 bit a pixel, padded to 4 bytes; 1 is transparent; empty: all 0).

inline Bytes icoFile(uint8_t width, uint8_t height, const Bytes& pixelsBottomUp, int bits = 32,
                     const Bytes& maskBottomUp = {}) {
    Bytes image;
    put32le(image, 40);
    put32le(image, width);
    put32le(image, uint32_t(height) * 2);
    put16le(image, 1);
    put16le(image, uint32_t(bits));
    for (int i = 0; i < 6; ++i)
        put32le(image, 0);
    append(image, pixelsBottomUp);
    const size_t maskBytes = ((width + 31) / 32) * 4 * size_t(height);
    Bytes mask = maskBottomUp;
    mask.resize(maskBytes, 0);
    append(image, mask);
    Bytes ico = {0, 0, 1, 0, 1, 0, width, height, 0, 0};
    put16le(ico, 1);
    put16le(ico, uint32_t(bits));
    put32le(ico, uint32_t(image.size()));
    put32le(ico, 6 + 16);
    append(ico, image);
    return ico;
}

// ---------------------------------------------------------------------------------------------
// The markers of a JPEG up to its first scan, with a frame of the size given (nothing decodes).

inline Bytes jpegHeaders(uint16_t width, uint16_t height, bool progressive) {
    Bytes jpeg = {0xff, 0xd8, 0xff, 0xe0};
    put16be(jpeg, 16);
    jpeg.insert(jpeg.end(), {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    jpeg.insert(jpeg.end(), {0xff, 0xdb});
    put16be(jpeg, 67);
    jpeg.push_back(0);
    jpeg.insert(jpeg.end(), 64, 1);
    jpeg.insert(jpeg.end(), {0xff, uint8_t(progressive ? 0xc2 : 0xc0)});
    put16be(jpeg, 17);
    jpeg.push_back(8);
    put16be(jpeg, height);
    put16be(jpeg, width);
    jpeg.insert(jpeg.end(), {3, 1, 0x22, 0, 2, 0x11, 0, 3, 0x11, 0});
    jpeg.insert(jpeg.end(), {0xff, 0xda});
    put16be(jpeg, 12);
    jpeg.insert(jpeg.end(), {3, 1, 0, 2, 0, 3, 0, 0, 63, 0});
    jpeg.insert(jpeg.end(), {0xff, 0xd9});
    return jpeg;
}

}  // namespace testimages
