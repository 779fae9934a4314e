#pragma once
// Reference pictures of the renderers' tests: a rendered picture is compared with a PNG kept in
// tests/data/render_references/ through the shared comparison of tests/support/reference_pictures.h
// (a tolerance per channel and a count of pixels allowed past it; a mismatch leaves the picture and
// a difference picture in the test program's screenshots folder and names them).
//
// Refreshing: with TOLBRENT_REFRESH_RENDER_REFERENCES set in the environment the comparison
// writes the picture as the new reference instead (scripts/refresh_render_references does it);
// each refreshed picture is looked at before it is committed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "materials/raster_image.h"
#include "tests/support/reference_pictures.h"
#include "tests/test_folders.h"

namespace rendertest {

using refpictures::Picture;
using refpictures::readPng;
using refpictures::writePng;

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

inline std::string referencePath(const std::string& name) {
    // Appended piece by piece: GCC 12 warns, wrongly, of a copy out of bounds when a temporary
    // string is concatenated here (-Warray-bounds).
    std::string path = testDataFolder();
    path += "/render_references/";
    path += name;
    path += ".png";
    return path;
}

// Compares the picture with the reference of the name: every channel of every pixel within
// tolerance (of 255), but for at most maxOffPixels pixels (edges whose sample falls the other
// way). With TOLBRENT_REFRESH_RENDER_REFERENCES set the picture becomes the reference.
inline ::testing::AssertionResult matchesReference(const Picture& actual,
                                                   const std::string& name, int tolerance,
                                                   int maxOffPixels) {
    if (std::getenv("TOLBRENT_REFRESH_RENDER_REFERENCES")) {
        std::filesystem::create_directories(std::filesystem::path(referencePath(name)).parent_path());
        writePng(referencePath(name), actual);
        return ::testing::AssertionSuccess() << "refreshed " << referencePath(name);
    }
    Picture expected;
    const std::string folder = screenshotFolder();
    if (!readPng(referencePath(name), expected)) {
        const std::string actualPath = refpictures::actualPicturePath(folder, name);
        std::filesystem::create_directories(folder);
        writePng(actualPath, actual);
        return ::testing::AssertionFailure()
               << "no readable reference " << referencePath(name) << " (the picture is in "
               << actualPath
               << "; scripts/refresh_render_references makes the references)";
    }
    return refpictures::comparePictures(actual, expected, name, {tolerance, maxOffPixels}, folder);
}

inline ::testing::AssertionResult matchesReference(const RasterImage& image,
                                                   const std::string& name, int tolerance,
                                                   int maxOffPixels) {
    return matchesReference(toPicture(image), name, tolerance, maxOffPixels);
}

}  // namespace rendertest
