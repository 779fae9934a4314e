#pragma once
// Reference pictures of the renderers' tests: a rendered picture is compared with a PNG kept in
// tests/data/render_references/ pixel by pixel, with a tolerance per channel. On a mismatch the
// picture and a difference picture (each channel's difference, scaled up, opaque) are written
// to the test program's screenshots folder, and the message names them.
//
// Refreshing: with TOLBRENT_REFRESH_RENDER_REFERENCES set in the environment the comparison
// writes the picture as the new reference instead (scripts/refresh_render_references does it);
// each refreshed picture is looked at before it is committed.
//
// The PNGs are 8-bit RGBA written with stored deflate blocks (tests/support/image_file_bytes.h),
// and read back here: the reader takes such files only, which is all the refresh writes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "materials/raster_image.h"
#include "tests/support/image_file_bytes.h"

namespace rendertest {

// An 8-bit RGBA picture, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

inline uint8_t toByte(float v) {
    const double scaled = std::floor(double(v) * 255.0 + 0.5);
    return uint8_t(scaled < 0 ? 0 : scaled > 255 ? 255 : scaled);
}

// A rendered float picture (top row first, premultiplied) as bytes.
inline Picture toPicture(const RasterImage& image) {
    Picture p;
    p.width = image.getWidth();
    p.height = image.getHeight();
    p.rgba.resize(size_t(p.width) * size_t(p.height) * 4);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            float c[4];
            image.getPixel(x, y, c);
            for (int k = 0; k < 4; ++k)
                p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4 + size_t(k)] = toByte(c[k]);
        }
    return p;
}

inline void writePng(const std::string& path, const Picture& p) {
    std::vector<testimages::Bytes> rows;
    for (int y = 0; y < p.height; ++y) {
        const auto* row = p.rgba.data() + size_t(y) * size_t(p.width) * 4;
        rows.emplace_back(row, row + size_t(p.width) * 4);
    }
    testimages::writeFile(path, testimages::pngFile(uint32_t(p.width), uint32_t(p.height), 8, 6,
                                                    rows));
}

// Reads a PNG written by writePng: false for anything else.
inline bool readPng(const std::string& path, Picture& p) {
    const testimages::Bytes f = testimages::readFile(path);
    auto be32 = [&](size_t at) {
        return uint32_t(f[at]) << 24 | uint32_t(f[at + 1]) << 16 | uint32_t(f[at + 2]) << 8 |
               uint32_t(f[at + 3]);
    };
    if (f.size() < 8 || f[1] != 'P' || f[2] != 'N' || f[3] != 'G') return false;
    testimages::Bytes zlib;
    for (size_t at = 8; at + 12 <= f.size();) {
        const uint32_t length = be32(at);
        if (at + 12 + length > f.size()) return false;
        const std::string type(f.begin() + long(at + 4), f.begin() + long(at + 8));
        if (type == "IHDR") {
            p.width = int(be32(at + 8));
            p.height = int(be32(at + 12));
            if (f[at + 16] != 8 || f[at + 17] != 6) return false;
        } else if (type == "IDAT") {
            zlib.insert(zlib.end(), f.begin() + long(at + 8), f.begin() + long(at + 8 + length));
        }
        at += 12 + length;
    }
    // Stored deflate blocks after the two-byte zlib header.
    testimages::Bytes raw;
    for (size_t at = 2; at + 5 <= zlib.size();) {
        const bool last = zlib[at] & 1;
        if ((zlib[at] >> 1) != 0) return false;
        const size_t n = size_t(zlib[at + 1]) | size_t(zlib[at + 2]) << 8;
        if (at + 5 + n > zlib.size()) return false;
        raw.insert(raw.end(), zlib.begin() + long(at + 5), zlib.begin() + long(at + 5 + n));
        at += 5 + n;
        if (last) break;
    }
    const size_t stride = size_t(p.width) * 4 + 1;
    if (p.width <= 0 || p.height <= 0 || raw.size() != stride * size_t(p.height)) return false;
    p.rgba.clear();
    for (int y = 0; y < p.height; ++y) {
        if (raw[size_t(y) * stride] != 0) return false;
        p.rgba.insert(p.rgba.end(), raw.begin() + long(size_t(y) * stride + 1),
                      raw.begin() + long(size_t(y + 1) * stride));
    }
    return true;
}

inline std::string referencePath(const std::string& name) {
    // Appended piece by piece: GCC 12 warns, wrongly, of a copy out of bounds when a temporary
    // string is concatenated here (-Warray-bounds).
    std::string path = TOLBRENT_TEST_DATA;
    path += "/render_references/";
    path += name;
    path += ".png";
    return path;
}

// Compares the picture with the reference of the name: every channel of every pixel within
// tolerance (of 255), but for at most maxOffPixels pixels (edges whose sample falls the other
// way). With TOLBRENT_REFRESH_RENDER_REFERENCES set the picture becomes the reference.
inline ::testing::AssertionResult matchesReference(const RasterImage& image,
                                                   const std::string& name, int tolerance,
                                                   int maxOffPixels) {
    const Picture actual = toPicture(image);
    if (std::getenv("TOLBRENT_REFRESH_RENDER_REFERENCES")) {
        std::filesystem::create_directories(std::filesystem::path(referencePath(name)).parent_path());
        writePng(referencePath(name), actual);
        return ::testing::AssertionSuccess() << "refreshed " << referencePath(name);
    }
    Picture expected;
    const std::string folder = TOLBRENT_SCREENSHOTS;
    std::filesystem::create_directories(folder);
    const std::string actualPath = folder + "/" + name + ".png";
    const std::string diffPath = folder + "/" + name + "_difference.png";
    if (!readPng(referencePath(name), expected)) {
        writePng(actualPath, actual);
        return ::testing::AssertionFailure()
               << "no readable reference " << referencePath(name) << " (the picture is in "
               << actualPath
               << "; scripts/refresh_render_references makes the references)";
    }
    if (expected.width != actual.width || expected.height != actual.height)
        return ::testing::AssertionFailure() << name << ": reference of " << expected.width << " x "
                                             << expected.height << ", picture of " << actual.width
                                             << " x " << actual.height;
    Picture diff = actual;
    int off = 0, worst = 0;
    for (size_t i = 0; i < actual.rgba.size(); i += 4) {
        int pixelWorst = 0;
        for (size_t k = 0; k < 4; ++k) {
            const int d = std::abs(int(actual.rgba[i + k]) - int(expected.rgba[i + k]));
            pixelWorst = std::max(pixelWorst, d);
            diff.rgba[i + k] = uint8_t(std::min(255, d * 8));
        }
        diff.rgba[i + 3] = 255;
        worst = std::max(worst, pixelWorst);
        off += pixelWorst > tolerance;
    }
    if (off <= maxOffPixels) return ::testing::AssertionSuccess();
    writePng(actualPath, actual);
    writePng(diffPath, diff);
    return ::testing::AssertionFailure()
           << name << ": " << off << " pixels differ by more than " << tolerance
           << " (the largest difference " << worst << "); the picture is in " << actualPath
           << ", the difference in " << diffPath;
}

}  // namespace rendertest
