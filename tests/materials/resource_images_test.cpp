// Images from bitmap resources: rows turned over, bytes over 255 exactly, and a resource that
// holds no bitmap leaving the caller's image alone.

#include "materials/resource_images.h"

#include <gtest/gtest.h>

#include "materials/raster_image.h"
#include "tests/materials/material_test_support.h"

namespace {

TEST(ResourceImages, RowsTurnOverAndBytesMapExactlyOntoZeroToOne) {
    TestMaterialServices services;
    ScopedService<MaterialServices> installed{services};
    // A 2 x 2 bitmap: the top row red, the bottom row blue (pixels are blue, green, red).
    platform::Bitmap picture(2, 2, 24, true);
    for (int x = 0; x < 2; ++x) {
        uint8_t* top = picture.pixelAddress(x, 0);
        top[0] = 0, top[1] = 0, top[2] = 255;
        uint8_t* bottom = picture.pixelAddress(x, 1);
        bottom[0] = 255, bottom[1] = 0, bottom[2] = 0;
    }
    services.resources[4242] = picture;

    std::unique_ptr<RasterImage> image;
    ASSERT_EQ(loadPictureImage(4242, "Pair", image), 0);
    ASSERT_NE(image, nullptr);
    EXPECT_STREQ(image->name(), "Pair");
    float p[4];
    image->getPixel(1, 0, p);
    EXPECT_EQ(p[0], 0.0f);
    EXPECT_EQ(p[2], 1.0f) << "row 0 is the bitmap's bottom row, blue";
    EXPECT_EQ(p[3], 1.0f);
    image->getPixel(0, 1, p);
    EXPECT_EQ(p[0], 1.0f);
    EXPECT_EQ(p[2], 0.0f);

    // No bitmap, or an empty one: -1 and the image kept.
    services.resources[4243] = platform::Bitmap(0, 0, 24, true);
    RasterImage* kept = image.get();
    EXPECT_EQ(loadPictureImage(4244, "None", image), -1);
    EXPECT_EQ(loadPictureImage(4243, "Empty", image), -1);
    EXPECT_EQ(image.get(), kept);

    std::unique_ptr<RasterImage> proxy;
    EXPECT_EQ(makeProxyLayerMapImage(proxy), 0) << "a missing proxy bitmap is no failure";
    EXPECT_EQ(proxy, nullptr);
}

}  // namespace
