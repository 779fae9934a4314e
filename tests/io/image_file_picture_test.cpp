// The small pictures of image files: a file written with known colours comes back at the asked
// size with its top row on top and its colours kept (transparent parts over black); what is not
// an image, or a size of nothing, gives no picture and leaves the one passed as it was.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "materials/image_file_picture.h"
#include "platform/bitmap.h"
#include "tests/io/image_files_fixture.h"

namespace {

class ImageFilePicture : public ImageFilesTest {
  protected:
    // A 4 x 2 file: its top row red, its bottom row half green and half transparent white.
    std::string writeTwoRows(const std::string& name) {
        RasterImage image(4, 2, RasterImage::kFloatRGBA);
        const float red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1}, clear[4] = {1, 1, 1, 0};
        for (int x = 0; x < 4; ++x) {
            image.setPixel(x, 0, red);
            image.setPixel(x, 1, x < 2 ? green : clear);
        }
        const std::string path = file(name);
        EXPECT_EQ(image.saveToFile(path.c_str(), true), 0) << imageFileError();
        return path;
    }
};

TEST_F(ImageFilePicture, KeepsRowsAndColoursAtTheAskedSize) {
    for (const char* name : {"rows.png", "rows.tga", "rows.bmp"}) {
        SCOPED_TRACE(name);
        const std::string path = writeTwoRows(name);
        platform::Bitmap picture;
        ASSERT_TRUE(readImageFilePicture(path.c_str(), 2, 2, picture));
        EXPECT_EQ(picture.width(), 2);
        EXPECT_EQ(picture.height(), 2);
        EXPECT_EQ(picture.bitCount(), 24);
        EXPECT_EQ(picture.pixel(0, 0), (platform::Rgb{255, 0, 0}));
        EXPECT_EQ(picture.pixel(1, 0), (platform::Rgb{255, 0, 0}));
        EXPECT_EQ(picture.pixel(0, 1), (platform::Rgb{0, 255, 0}));
        // Where the format keeps alpha the transparent white is black; else it is white.
        const platform::Rgb right = picture.pixel(1, 1);
        EXPECT_TRUE(right == (platform::Rgb{0, 0, 0}) || right == (platform::Rgb{255, 255, 255}));
    }
    platform::Bitmap large;
    ASSERT_TRUE(readImageFilePicture(writeTwoRows("big.png").c_str(), 80, 60, large));
    EXPECT_EQ(large.width(), 80);
    EXPECT_EQ(large.pixel(40, 5), (platform::Rgb{255, 0, 0}));
    EXPECT_EQ(large.pixel(5, 55), (platform::Rgb{0, 255, 0}));
}

TEST_F(ImageFilePicture, WhatIsNoImageGivesNoPictureAndLeavesTheOneGiven) {
    const std::string text = file("notes.png");
    std::ofstream(text) << "not a picture";
    const std::string good = writeTwoRows("good.png");
    struct Case {
        const char* what;
        std::string path;
        int width, height;
    };
    const Case cases[] = {
        {"a text file", text, 4, 4},
        {"a missing file", file("missing.png"), 4, 4},
        {"no width", good, 0, 4},
        {"no height", good, 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Bitmap picture(3, 3, 24, true);
        picture.fill({1, 2, 3});
        EXPECT_FALSE(readImageFilePicture(c.path.c_str(), c.width, c.height, picture));
        EXPECT_EQ(picture.width(), 3);
        EXPECT_EQ(picture.pixel(2, 2), (platform::Rgb{1, 2, 3}));
    }
    platform::Bitmap untouched;
    EXPECT_FALSE(readImageFilePicture(nullptr, 4, 4, untouched));
}

}  // namespace
