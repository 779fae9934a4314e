// Decoded bitmaps of every depth become exactly the float pixels their bytes mean: channel
// bytes / 255 (255 exactly 1), palettes and colour fields as they say, alpha and transparency
// noted, the bitmap's row padding skipped.

#include "io/decoded_bitmap_conversion.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "materials/raster_image.h"

namespace {

using Rgba = std::array<float, 4>;

float byteValue(int b) {
    return float(b / 255.0);
}

Rgba bytesRgba(int r, int g, int b, int a) {
    return {byteValue(r), byteValue(g), byteValue(b), byteValue(a)};
}

struct ConversionCase {
    const char* what;
    DecodedBitmap bitmap;
    std::vector<uint8_t> rows;
    PixelMeaning meaning;
    bool alpha, transparent;
    std::vector<Rgba> pixels;  // row 0 first
};

DecodedBitmap bitmapOf(uint32_t width, uint32_t height, uint32_t bits, uint32_t pitch) {
    DecodedBitmap b;
    b.width = width;
    b.height = height;
    b.bitsPerPixel = bits;
    b.pitch = pitch;
    return b;
}

DecodedBitmap withPalette(DecodedBitmap b, bool alpha) {
    b.paletteCount = 3;
    b.paletteHasAlpha = alpha;
    const uint8_t colours[3][4] = {{10, 20, 30, 255}, {40, 50, 60, 0}, {70, 80, 90, 128}};
    for (int i = 0; i < 3; ++i) {
        for (int c = 0; c < 4; ++c)
            b.palette[i][c] = colours[i][c];  // blue, green, red, alpha
    }
    return b;
}

std::vector<ConversionCase> conversionCases() {
    std::vector<ConversionCase> cases;
    PixelMeaning plain, padding, premultiplied;
    padding.zeroAlphaIsPadding = true;
    premultiplied.premultiplied = true;
    // Blue, green, red; three pixels of nine bytes in rows of twelve.
    cases.push_back({"24 bits, padded rows", bitmapOf(3, 2, 24, 12),
                     {0, 128, 255, 1, 2, 3, 254, 253, 252, 9, 9, 9,  //
                      7, 8, 9, 10, 11, 12, 13, 14, 15, 9, 9, 9},
                     plain, false, false,
                     {bytesRgba(255, 128, 0, 255), bytesRgba(3, 2, 1, 255),
                      bytesRgba(252, 253, 254, 255), bytesRgba(9, 8, 7, 255),
                      bytesRgba(12, 11, 10, 255), bytesRgba(15, 14, 13, 255)}});
    cases.push_back({"32 bits with alpha", bitmapOf(2, 1, 32, 8), {1, 2, 3, 255, 4, 5, 6, 77},
                     plain, true, true, {bytesRgba(3, 2, 1, 255), bytesRgba(6, 5, 4, 77)}});
    cases.push_back({"32 bits, alpha all 255", bitmapOf(2, 1, 32, 8),
                     {1, 2, 3, 255, 4, 5, 6, 255}, plain, true, false,
                     {bytesRgba(3, 2, 1, 255), bytesRgba(6, 5, 4, 255)}});
    cases.push_back({"32 bits, fourth bytes 0 and padding", bitmapOf(2, 1, 32, 8),
                     {1, 2, 3, 0, 4, 5, 6, 0}, padding, false, false,
                     {bytesRgba(3, 2, 1, 255), bytesRgba(6, 5, 4, 255)}});
    cases.push_back({"32 bits, fourth bytes 0 and alpha", bitmapOf(2, 1, 32, 8),
                     {1, 2, 3, 0, 4, 5, 6, 0}, plain, true, true,
                     {bytesRgba(3, 2, 1, 0), bytesRgba(6, 5, 4, 0)}});
    // Colours multiplied by alpha are divided back, and kept at most 1; alpha 0 leaves them.
    cases.push_back({"32 bits premultiplied", bitmapOf(3, 1, 32, 12),
                     {20, 50, 100, 200, 200, 200, 200, 100, 5, 6, 7, 0}, premultiplied, true,
                     true,
                     {{float(double(byteValue(100)) / byteValue(200)),
                       float(double(byteValue(50)) / byteValue(200)),
                       float(double(byteValue(20)) / byteValue(200)), byteValue(200)},
                      {1, 1, 1, byteValue(100)},
                      bytesRgba(7, 6, 5, 0)}});
    cases.push_back({"8-bit palette with alpha", withPalette(bitmapOf(3, 1, 8, 4), true),
                     {2, 0, 1, 0}, plain, true, true,
                     {bytesRgba(90, 80, 70, 128), bytesRgba(30, 20, 10, 255),
                      bytesRgba(60, 50, 40, 0)}});
    cases.push_back({"4-bit palette", withPalette(bitmapOf(3, 1, 4, 4), false), {0x21, 0x00},
                     plain, false, false,
                     {bytesRgba(90, 80, 70, 255), bytesRgba(60, 50, 40, 255),
                      bytesRgba(30, 20, 10, 255)}});
    cases.push_back({"1-bit palette", withPalette(bitmapOf(3, 1, 1, 4), false), {0x40},
                     plain, false, false,
                     {bytesRgba(30, 20, 10, 255), bytesRgba(60, 50, 40, 255),
                      bytesRgba(30, 20, 10, 255)}});
    DecodedBitmap fields = bitmapOf(2, 1, 16, 4);
    fields.redMask = 0x7c00;
    fields.greenMask = 0x03e0;
    fields.blueMask = 0x001f;
    fields.alphaMask = 0x8000;
    cases.push_back({"16 bits, 1555 fields", fields, {0x1f, 0x80, 0x00, 0x7c}, plain, true, true,
                     {{0, 0, 1, 1}, {1, 0, 0, 0}}});
    return cases;
}

TEST(DecodedBitmapConversion, EachDepthGivesTheExactPixels) {
    for (const ConversionCase& c : conversionCases()) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.bitmap.isConvertible());
        RasterImage image;
        convertDecodedBitmap(c.bitmap, c.rows.data(), c.meaning, image);
        ASSERT_EQ(image.getWidth(), int(c.bitmap.width));
        EXPECT_EQ(image.hasAlpha(), c.alpha);
        EXPECT_EQ(image.hasTransparency(), c.transparent);
        for (size_t i = 0; i < c.pixels.size(); ++i) {
            Rgba got;
            image.getPixel(int(i % c.bitmap.width), int(i / c.bitmap.width), got.data());
            EXPECT_EQ(got, c.pixels[i]) << "pixel " << i;
        }
    }
}

// A picture large enough to be converted on several threads and written past the caches (over
// 4 MB of float pixels), into pixels prepared ahead as the loader does, over an image that held
// another picture: every pixel is written.
TEST(DecodedBitmapConversion, LargePicturesIntoPreparedPixels) {
    const uint32_t width = 641, height = 419;
    for (const uint32_t bits : {24u, 32u}) {
        SCOPED_TRACE(bits);
        const uint32_t pitch = (width * bits / 8 + 3) & ~3u;
        std::vector<uint8_t> rows(size_t(pitch) * height);
        uint32_t seed = 3;
        for (uint8_t& b : rows) {
            seed = seed * 1103515245u + 12345u;
            b = uint8_t(seed >> 24);
        }
        RasterImage image(width, height, RasterImage::kFloatRGBA);
        const float stale[4] = {9, 9, 9, 9};
        image.fill(stale);
        preparePixels(image, int(width), int(height));
        convertDecodedBitmap(bitmapOf(width, height, bits, pitch), rows.data(), PixelMeaning(),
                             image);
        EXPECT_EQ(image.hasTransparency(), bits == 32);
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                const uint8_t* px = &rows[size_t(y) * pitch + size_t(x) * (bits / 8)];
                const Rgba want = bytesRgba(px[2], px[1], px[0], bits == 32 ? px[3] : 255);
                Rgba got;
                image.getPixel(int(x), int(y), got.data());
                ASSERT_EQ(got, want) << x << "," << y;
            }
        }
    }
}

}  // namespace
