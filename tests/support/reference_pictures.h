#pragma once
// Reference pictures shared by the tests that compare what was drawn with a checked-in PNG: the
// 8-bit RGBA picture, its plain PNG form, and the one comparison every such test uses. A
// comparison that fails writes the picture and a difference picture (each channel's difference,
// scaled up, opaque) into the test program's screenshots folder and names both in its message.
//
// The PNGs written here use stored deflate blocks (tests/support/image_file_bytes.h) and are read
// back here: the reader takes such files only.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/image_file_bytes.h"

namespace refpictures {

// An 8-bit RGBA picture, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// How far a picture may stray from its reference: every channel of every pixel within
// perChannel (of 255), but for at most maxOffPixels pixels.
struct Tolerance {
    int perChannel = 0;
    int maxOffPixels = 0;
};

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

// Where a failed comparison leaves the pictures of `name` for a person to look at.
inline std::string actualPicturePath(const std::string& folder, const std::string& name) {
    return folder + "/" + name + ".png";
}
inline std::string differencePicturePath(const std::string& folder, const std::string& name) {
    return folder + "/" + name + "_difference.png";
}

// How two pictures of one size differ: the pixels with a channel off by more than perChannel,
// the largest difference of any channel, and the difference picture.
struct Differences {
    int off = 0;
    int worst = 0;
    Picture picture;
};

inline Differences countDifferences(const Picture& actual, const Picture& expected,
                                    int perChannel) {
    Differences d;
    d.picture = actual;
    // Plain pointers and comparisons: the display tests compare pictures many times a second
    // while they wait, and the tests are compiled without optimisation.
    const size_t bytes = std::min(actual.rgba.size(), expected.rgba.size()) / 4 * 4;
    const uint8_t* a = actual.rgba.data();
    const uint8_t* e = expected.rgba.data();
    uint8_t* out = d.picture.rgba.data();
    for (size_t i = 0; i < bytes; i += 4) {
        int pixelWorst = 0;
        for (size_t k = 0; k < 4; ++k) {
            int diff = int(a[i + k]) - int(e[i + k]);
            if (diff < 0) diff = -diff;
            if (diff > pixelWorst) pixelWorst = diff;
            out[i + k] = uint8_t(diff < 32 ? diff * 8 : 255);
        }
        out[i + 3] = 255;
        if (pixelWorst > d.worst) d.worst = pixelWorst;
        d.off += pixelWorst > perChannel;
    }
    return d;
}

// Compares the picture with its reference within the tolerance. On a mismatch the picture and the
// difference are written into `folder` and the message names them.
inline ::testing::AssertionResult comparePictures(const Picture& actual, const Picture& expected,
                                                  const std::string& name,
                                                  const Tolerance& tolerance,
                                                  const std::string& folder) {
    const std::string actualPath = actualPicturePath(folder, name);
    if (expected.width != actual.width || expected.height != actual.height ||
        expected.rgba.size() != actual.rgba.size()) {
        std::filesystem::create_directories(folder);
        writePng(actualPath, actual);
        return ::testing::AssertionFailure()
               << name << ": reference of " << expected.width << " x " << expected.height
               << ", picture of " << actual.width << " x " << actual.height
               << " (the picture is in " << actualPath << ")";
    }
    const Differences d = countDifferences(actual, expected, tolerance.perChannel);
    if (d.off <= tolerance.maxOffPixels) return ::testing::AssertionSuccess();
    const std::string diffPath = differencePicturePath(folder, name);
    std::filesystem::create_directories(folder);
    writePng(actualPath, actual);
    writePng(diffPath, d.picture);
    return ::testing::AssertionFailure()
           << name << ": " << d.off << " pixels differ by more than " << tolerance.perChannel
           << " (the largest difference " << d.worst << "; " << tolerance.maxOffPixels
           << " may); the picture is in " << actualPath << ", the difference in " << diffPath;
}

// The picture against the reference PNG at referencePath; the picture is first left in `folder`
// as `name`.png for a person to look at. With TOLBRENT_UPDATE_REFERENCES set, the picture becomes
// the reference instead.
inline ::testing::AssertionResult matchesReferenceFile(const Picture& actual,
                                                       const std::string& referencePath,
                                                       const std::string& name,
                                                       const Tolerance& tolerance,
                                                       const std::string& folder) {
    std::filesystem::create_directories(folder);
    writePng(actualPicturePath(folder, name), actual);
    if (const char* update = std::getenv("TOLBRENT_UPDATE_REFERENCES"); update && *update) {
        std::filesystem::create_directories(std::filesystem::path(referencePath).parent_path());
        writePng(referencePath, actual);
        return ::testing::AssertionSuccess();
    }
    Picture expected;
    if (!readPng(referencePath, expected)) {
        return ::testing::AssertionFailure()
               << "no readable reference " << referencePath
               << " (TOLBRENT_UPDATE_REFERENCES=1 makes the references)";
    }
    return comparePictures(actual, expected, name, tolerance, folder);
}

}  // namespace refpictures
