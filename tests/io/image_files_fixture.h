#pragma once
// The image-file tests' common ground: the library started for the suite, a fresh folder for each
// test, and reading pixels back.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <string>

#include "io/image_files.h"
#include "materials/image_file_codec.h"
#include "materials/raster_image.h"
#include "tests/support/image_file_bytes.h"

using Pixel = std::array<float, 4>;
using testimages::Bytes;

inline Pixel pixelAt(const RasterImage& image, int x, int y) {
    Pixel p;
    image.getPixel(x, y, p.data());
    return p;
}

class ImageFilesTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { startImageFiles(); }
    static void TearDownTestSuite() { stopImageFiles(); }

    void SetUp() override {
        char pattern[] = "/tmp/tolbrent-images-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string file(const std::string& name) const { return folder_ + "/" + name; }

    // Writes the bytes to a file of the test's folder; its path.
    std::string fileWith(const std::string& name, const Bytes& bytes) const {
        testimages::writeFile(file(name), bytes);
        return file(name);
    }

    // Expects the load to fail clearly: -1, no pixels, a reason.
    static void expectRefused(const std::string& path, const std::string& what) {
        RasterImage image(2, 2, RasterImage::kFloatRGBA);
        EXPECT_EQ(image.loadFromFile(path.c_str()), -1) << what;
        EXPECT_EQ(image.getWidth(), -1) << what;
        EXPECT_FALSE(image.hasPixels()) << what;
        EXPECT_STRNE(imageFileError(), "") << what;
    }

    std::string folder_;
};
