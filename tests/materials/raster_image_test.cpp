#include "materials/raster_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/errors.h"
#include "materials/image_file_codec.h"
#include "materials/paged_pixel_store.h"
#include "materials/texture_sampler.h"

namespace {

using Pixel = std::array<float, 4>;

Pixel rasterPixelAt(const RasterImage& image, int x, int y) {
    Pixel p;
    image.getPixel(x, y, p.data());
    return p;
}

void expectRasterPixel(const Pixel& actual, const Pixel& expected, const char* what,
                       double tolerance = 1e-6) {
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(actual[c], expected[c], tolerance) << what << " channel " << c;
}

// A float image whose pixels are a function of their position.
std::unique_ptr<RasterImage> patterned(int w, int h, int format = RasterImage::kFloatRGBA) {
    auto image = std::make_unique<RasterImage>(w, h, format);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Pixel p = {float(x) / w, float(y) / h, float((x + y) % 7) / 7, 1.0f};
            image->setPixel(x, y, p.data());
        }
    }
    return image;
}

TEST(RasterImage, FreshAndBlankImages) {
    RasterImage empty;
    EXPECT_EQ(empty.getWidth(), -1);
    EXPECT_EQ(empty.getHeight(), -1);
    int w = 0, h = 0;
    EXPECT_EQ(empty.getSize(&w, &h), -1);
    EXPECT_EQ(empty.pixelFormat(), RasterImage::kNoPixels);
    EXPECT_EQ(empty.getPixelData(), nullptr);
    EXPECT_STREQ(empty.name(), "");
    EXPECT_FALSE(empty.hasAlpha());
    EXPECT_FALSE(empty.hasTransparency());

    RasterImage blank(3, 2, RasterImage::kFloatRGBA);
    EXPECT_EQ(blank.getSize(&w, &h), 0);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    ASSERT_NE(blank.getPixelData(), nullptr);
    expectRasterPixel(rasterPixelAt(blank, 2, 1), {0, 0, 0, 0}, "zero-filled", 0);

    EXPECT_THROW(RasterImage(2, 2, 7), AllocationFailure);
}

TEST(RasterImage, InitialPixelsSetTransparencyOnlyWithAlphaChannel) {
    const float pixels[8] = {1, 0, 0, 1, 0, 1, 0, 0.5f};
    RasterImage image(2, 1, RasterImage::kFloatRGBA, pixels);
    expectRasterPixel(rasterPixelAt(image, 1, 0), {0, 1, 0, 0.5f}, "copied");
    // No alpha channel: the flag is cleared whatever the alphas.
    EXPECT_FALSE(image.hasTransparency());
    image.setHasAlpha(true);
    image.updateTransparency();
    EXPECT_TRUE(image.hasTransparency());
    image.setHasAlpha(false);
    image.updateTransparency();
    EXPECT_FALSE(image.hasTransparency());
}

TEST(RasterImage, AccessorsClampToTheEdge) {
    auto image = patterned(4, 3);
    Pixel p;
    EXPECT_EQ(image->getPixel(1, 1, p.data()), 0);
    EXPECT_EQ(image->getPixel(-5, 1, p.data()), -1);
    EXPECT_EQ(p, rasterPixelAt(*image, 0, 1));
    EXPECT_EQ(image->getPixel(9, 9, p.data()), -1);
    EXPECT_EQ(p, rasterPixelAt(*image, 3, 2));
    const Pixel red = {1, 0, 0, 1};
    EXPECT_EQ(image->setPixel(4, -1, red.data()), -1);  // lands on (3, 0)
    EXPECT_EQ(rasterPixelAt(*image, 3, 0), red);
    std::vector<float> row(16);
    EXPECT_EQ(image->readRow(3, row.data()), -1);
    EXPECT_EQ(image->readRow(-1, row.data()), -1);
    EXPECT_EQ(image->readRow(2, row.data()), 0);
}

TEST(RasterImage, BytePixelsUseTheStoreConversions) {
    RasterImage image(5, 1, RasterImage::kByteRGBA);
    const float values[5] = {1.0f, 0.999f, 0.5f, -0.1f, 2.0f};
    for (int x = 0; x < 5; ++x) {
        const Pixel p = {values[x], values[x], values[x], 1.0f};
        image.setPixel(x, 0, p.data());
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(image.getPixelData());
    const uint8_t expected[5] = {255, 255, 128, 0, 255};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(bytes[4 * x], expected[x]) << x;
    EXPECT_EQ(double(rasterPixelAt(image, 0, 0)[0]), 1.000000238418579);

    // Converting copies go through the accessors.
    RasterImage asFloat(image, RasterImage::kFloatRGBA);
    EXPECT_EQ(asFloat.pixelFormat(), RasterImage::kFloatRGBA);
    EXPECT_EQ(double(rasterPixelAt(asFloat, 2, 0)[0]), 0.5019609332084656);
    RasterImage backToBytes(asFloat, RasterImage::kByteRGBA);
    EXPECT_EQ(std::memcmp(backToBytes.getPixelData(), image.getPixelData(), 20), 0);
}

TEST(RasterImage, CopyKeepsNamePathAuxPlaneAndNotesTransparency) {
    auto image = patterned(3, 3);
    image->setFilePath("/pictures/wall.png");
    const Pixel half = {1, 1, 1, 0.5f};
    image->setPixel(1, 1, half.data());
    image->setHasAlpha(true);
    image->allocAuxPlane()[5] = 42;
    RasterImage copy(*image, RasterImage::kNoPixels);
    EXPECT_STREQ(copy.name(), "/pictures/wall.png");
    EXPECT_TRUE(copy.path() == "/pictures/wall.png");
    EXPECT_FALSE(copy.hasAlpha());
    EXPECT_TRUE(copy.hasTransparency());
    ASSERT_NE(copy.auxPlane(), nullptr);
    EXPECT_EQ(copy.auxPlane()[5], 42);
    EXPECT_EQ(rasterPixelAt(copy, 2, 2), rasterPixelAt(*image, 2, 2));

    image->setFilePath(nullptr);  // empties the name only
    EXPECT_STREQ(image->name(), "");
    EXPECT_TRUE(image->path() == "/pictures/wall.png");
}

// An image keeps the whole path it came from, however long a path the system opens, and its
// name is the whole path too: copies and samplers take it unchanged.
TEST(RasterImage, PathsOfEveryLengthAreKeptWholeAsPathAndName) {
    for (const size_t length : {size_t(259), size_t(260), size_t(300), size_t(1000), size_t(4095)}) {
        SCOPED_TRACE(length);
        std::string path = "/pictures/\xc3\xa9t\xc3\xa9/";
        while (path.size() < length) path += char('a' + path.size() % 26);
        path.resize(length);
        RasterImage image(2, 2, RasterImage::kFloatRGBA);
        image.setFilePath(path.c_str());
        EXPECT_EQ(std::string(image.name()), path);
        EXPECT_EQ(std::string(image.path().c_str()), path);
        const RasterImage copy(image, RasterImage::kNoPixels);
        EXPECT_EQ(std::string(copy.name()), path);
        EXPECT_EQ(std::string(copy.path().c_str()), path);
        const TextureSampler sampler(image, nullptr);
        EXPECT_EQ(std::string(sampler.name()), path);
        // A name set alone is kept whole as well, longer than any path.
        const std::string longer = path + path;
        image.setName(longer.c_str());
        EXPECT_EQ(std::string(image.name()), longer);
        EXPECT_EQ(std::string(TextureSampler(image, nullptr).name()), longer);
    }
}

TEST(RasterImage, PremultiplyAndUnpremultiply) {
    auto opaque = patterned(4, 4);
    const Pixel before = rasterPixelAt(*opaque, 2, 3);
    opaque->premultiplyAlpha();
    EXPECT_EQ(rasterPixelAt(*opaque, 2, 3), before);
    EXPECT_FALSE(opaque->hasTransparency());

    const float pixels[12] = {0.8f, 0.4f, 0.2f, 0.5f, 1, 1, 1, 0, 0.6f, 0.6f, 0.6f, 1};
    RasterImage image(3, 1, RasterImage::kFloatRGBA, pixels);
    image.premultiplyAlpha();
    EXPECT_TRUE(image.hasTransparency());
    expectRasterPixel(rasterPixelAt(image, 0, 0), {0.4f, 0.2f, 0.1f, 0.5f}, "halved");
    expectRasterPixel(rasterPixelAt(image, 1, 0), {0, 0, 0, 0}, "cleared");
    image.unpremultiplyAlpha();
    expectRasterPixel(rasterPixelAt(image, 0, 0), {0.8f, 0.4f, 0.2f, 0.5f}, "restored");
    // Unpremultiplying limits colours at 1.
    const float bright[4] = {0.9f, 0.1f, 0.1f, 0.5f};
    RasterImage overbright(1, 1, RasterImage::kFloatRGBA, bright);
    overbright.unpremultiplyAlpha();
    expectRasterPixel(rasterPixelAt(overbright, 0, 0), {1.0f, 0.2f, 0.2f, 0.5f}, "limited");
}

TEST(RasterImage, CompositeOverBackgroundsAndColours) {
    const float fg[8] = {1, 0, 0, 0.25f, 0, 1, 0, 1};
    const float bg[8] = {0, 0, 1, 1, 0, 0, 1, 0.5f};
    RasterImage front(2, 1, RasterImage::kFloatRGBA, fg);
    RasterImage back(2, 1, RasterImage::kFloatRGBA, bg);
    ASSERT_EQ(front.compositeOver(&back, true, false), 0);
    expectRasterPixel(rasterPixelAt(front, 0, 0), {0.25f, 0, 0.75f, 1}, "straight over opaque");
    expectRasterPixel(rasterPixelAt(front, 1, 0), {0, 1, 0, 1}, "opaque front");

    RasterImage premultiplied(2, 1, RasterImage::kFloatRGBA, fg);
    ASSERT_EQ(premultiplied.compositeOver(&back, false, false), 0);
    expectRasterPixel(rasterPixelAt(premultiplied, 0, 0), {1, 0, 0.75f, 1}, "premultiplied front");

    RasterImage wrongSize(3, 1, RasterImage::kFloatRGBA);
    EXPECT_EQ(front.compositeOver(&wrongSize, true, false), -1);
    EXPECT_EQ(front.compositeOver(nullptr, true, false), -1);
    RasterImage noPixels;
    EXPECT_EQ(noPixels.compositeOver(&back, true, false), -1);

    // The flip flag reads the background's rows from the bottom up.
    const float column[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const float stripes[8] = {1, 0, 0, 1, 0, 1, 0, 1};
    RasterImage clear(1, 2, RasterImage::kFloatRGBA, column);
    RasterImage striped(1, 2, RasterImage::kFloatRGBA, stripes);
    clear.compositeOver(&striped, true, true);
    expectRasterPixel(rasterPixelAt(clear, 0, 0), {0, 1, 0, 1}, "flipped row 0");

    RasterImage tinted(2, 1, RasterImage::kFloatRGBA, fg);
    const float grey[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    tinted.compositeOverColor(grey, true);
    expectRasterPixel(rasterPixelAt(tinted, 0, 0), {0.625f, 0.375f, 0.375f, 0.625f}, "over colour");
    EXPECT_TRUE(tinted.hasTransparency());

    RasterImage source(2, 1, RasterImage::kFloatRGBA, fg);
    auto flat = source.flattenOver(grey, true);
    expectRasterPixel(rasterPixelAt(*flat, 0, 0), {0.625f, 0.375f, 0.375f, 1}, "flattened");
    expectRasterPixel(rasterPixelAt(source, 0, 0), {1, 0, 0, 0.25f}, "source untouched");

    source.fill(grey);
    expectRasterPixel(rasterPixelAt(source, 1, 0), {0.5f, 0.5f, 0.5f, 0.5f}, "filled");
    EXPECT_TRUE(source.hasTransparency());
}

TEST(RasterImage, ResampleAveragesByArea) {
    const float pixels[64] = {
        1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1,  //
        0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 0,  //
        0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,  //
        0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,  //
    };
    RasterImage source(4, 4, RasterImage::kFloatRGBA, pixels);
    RasterImage half(2, 2, RasterImage::kFloatRGBA);
    ASSERT_EQ(source.resampleInto(half), 0);
    expectRasterPixel(rasterPixelAt(half, 0, 0), {0.5f, 0.5f, 0.5f, 1}, "top left block");
    expectRasterPixel(rasterPixelAt(half, 1, 0), {0.25f, 0.25f, 0.25f, 0.75f}, "top right block");
    expectRasterPixel(rasterPixelAt(half, 0, 1), {0, 0, 0, 0}, "bottom left block");
    expectRasterPixel(rasterPixelAt(half, 1, 1), {1, 1, 1, 1}, "bottom right block");
    EXPECT_TRUE(half.hasTransparency());

    RasterImage same(4, 4, RasterImage::kFloatRGBA);
    source.resampleInto(same);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(rasterPixelAt(same, x, y), rasterPixelAt(source, x, y)) << x << "," << y;

    // Enlarging 2 x 2 into 3 x 3: the middle pixel takes a quarter of each source pixel.
    RasterImage big(3, 3, RasterImage::kFloatRGBA);
    half.resampleInto(big);
    expectRasterPixel(rasterPixelAt(big, 1, 1), {0.4375f, 0.4375f, 0.4375f, 0.6875f}, "middle");
    expectRasterPixel(rasterPixelAt(big, 0, 0), rasterPixelAt(half, 0, 0), "corner");

    // Any ratio keeps the mean colour.
    auto patternImage = patterned(37, 23);
    RasterImage odd(10, 7, RasterImage::kFloatRGBA);
    patternImage->resampleInto(odd);
    double meanIn = 0, meanOut = 0;
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            meanIn += rasterPixelAt(*patternImage, x, y)[0] / (37.0 * 23);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x)
            meanOut += rasterPixelAt(odd, x, y)[0] / 70.0;
    EXPECT_NEAR(meanIn, meanOut, 1e-6);
}

TEST(RasterImage, ScaledCopySamplesByArea) {
    auto image = patterned(8, 8);
    auto same = image->scaledCopy(8, 8);
    EXPECT_EQ(rasterPixelAt(*same, 5, 6), rasterPixelAt(*image, 5, 6));
    auto quarter = image->scaledCopy(4, 4);
    RasterImage expected(4, 4, RasterImage::kFloatRGBA);
    image->resampleInto(expected);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            expectRasterPixel(rasterPixelAt(*quarter, x, y), rasterPixelAt(expected, x, y),
                              "box of 2 x 2", 1e-6);
}

TEST(RasterImage, CropAndFlip) {
    auto image = patterned(20, 6);
    // A rectangle past the right edge moves back inside: x = 20 - 10.
    auto cropped = image->crop(18, 0, 10, 2, false);
    ASSERT_EQ(cropped->getWidth(), 10);
    ASSERT_EQ(cropped->getHeight(), 2);
    EXPECT_EQ(rasterPixelAt(*cropped, 0, 0), rasterPixelAt(*image, 10, 0));
    EXPECT_EQ(rasterPixelAt(*cropped, 9, 1), rasterPixelAt(*image, 19, 1));

    auto whole = image->crop(-3, -3, 0, 0, false);
    EXPECT_EQ(whole->getWidth(), 20);
    EXPECT_EQ(rasterPixelAt(*whole, 7, 4), rasterPixelAt(*image, 7, 4));

    auto flipped = image->crop(0, 0, 5, 4, true);  // the top four rows, upside down
    EXPECT_EQ(rasterPixelAt(*flipped, 2, 0), rasterPixelAt(*image, 2, 3));
    EXPECT_EQ(rasterPixelAt(*flipped, 2, 3), rasterPixelAt(*image, 2, 0));

    auto flipMe = patterned(3, 5, RasterImage::kByteRGBA);
    const Pixel top = rasterPixelAt(*flipMe, 1, 0);
    const Pixel middle = rasterPixelAt(*flipMe, 1, 2);
    ASSERT_EQ(flipMe->flipVertical(), 0);
    EXPECT_EQ(rasterPixelAt(*flipMe, 1, 4), top);
    EXPECT_EQ(rasterPixelAt(*flipMe, 1, 2), middle);
    RasterImage none;
    EXPECT_EQ(none.flipVertical(), -1);
}

TEST(RasterImage, FieldRows) {
    auto even = patterned(4, 5);
    RasterImage target(4, 5, RasterImage::kFloatRGBA);
    ASSERT_EQ(target.copyFieldRows(*even, true), 0);
    EXPECT_EQ(rasterPixelAt(target, 2, 1), rasterPixelAt(*even, 2, 1));
    EXPECT_EQ(rasterPixelAt(target, 2, 3), rasterPixelAt(*even, 2, 3));
    expectRasterPixel(rasterPixelAt(target, 2, 2), {0, 0, 0, 0}, "even row untouched", 0);
    RasterImage other(4, 4, RasterImage::kFloatRGBA);
    EXPECT_EQ(target.copyFieldRows(other, false), -1);
}

TEST(RasterImage, DisplayBitmapAndArgbBytes) {
    const float pixels[8] = {1.5f, 0.5f, -0.25f, 1, 0, 1, 0, 0.5f};
    RasterImage image(1, 2, RasterImage::kFloatRGBA, pixels);
    platform::Bitmap* dib = image.createDIB(false);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->bitCount(), 32);
    EXPECT_TRUE(dib->topDown());
    const uint8_t* p = image.dibPixelAddress(0, 0);
    ASSERT_NE(p, nullptr);
    // B, G, R, A of trunc(v x 255), kept within 0..255 (1.5 shows white, not 126).
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 127);
    EXPECT_EQ(p[2], 255);
    EXPECT_EQ(p[3], 255);
    image.createDIB(true);
    EXPECT_EQ(image.dibPixelAddress(0, 0)[1], 255);  // row 1 now on top
    image.deleteBitmap();
    EXPECT_EQ(image.dibPixelAddress(0, 0), nullptr);

    std::vector<uint8_t> argb(2 * (4 + 8));  // rows padded by 2 pixels
    image.exportARGB(argb.data(), 2);
    EXPECT_EQ(argb[0], 255);
    EXPECT_EQ(argb[1], 255);
    EXPECT_EQ(argb[12], 127);
    EXPECT_EQ(argb[14], 255);
    auto back = RasterImage::fromARGBBytes(1, 2, 2, argb.data());
    expectRasterPixel(rasterPixelAt(*back, 0, 1), {0, 1, 0, 127 / 255.0f}, "from ARGB", 1e-6);
    EXPECT_TRUE(back->hasTransparency());
}

TEST(RasterImage, Pictures) {
    const float pixels[8] = {1, 0, 0, 1, 0, 0, 1, 0};
    RasterImage image(2, 1, RasterImage::kFloatRGBA, pixels);
    auto picture = image.drawToPicture(nullptr, false, 1, 1);
    ASSERT_EQ(picture->width(), 4);
    ASSERT_EQ(picture->height(), 3);
    EXPECT_EQ(picture->bitCount(), 24);
    const uint8_t* border = picture->pixelAddress(0, 1);
    EXPECT_EQ(border[0] | border[1] | border[2], 0);
    const uint8_t* red = picture->pixelAddress(1, 1);
    EXPECT_EQ(red[2], 255);
    EXPECT_EQ(red[0], 0);
    const uint8_t* blue = picture->pixelAddress(2, 1);  // alpha ignored without a background
    EXPECT_EQ(blue[0], 255);

    // With a background, the background shows where alpha is below 1, and clear pixels lose their
    // colour in the image too.
    const float white[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    RasterImage background(2, 1, RasterImage::kFloatRGBA, white);
    auto over = image.drawToPicture(&background, false, 0, 0);
    const uint8_t* shown = over->pixelAddress(1, 0);
    EXPECT_EQ(shown[0], 255);
    EXPECT_EQ(shown[1], 255);
    EXPECT_EQ(shown[2], 255);
    expectRasterPixel(rasterPixelAt(image, 1, 0), {0, 0, 0, 0}, "cleared in place", 0);

    auto framed = image.drawToPicture(nullptr, true, 0, 0);
    EXPECT_EQ(framed->pixelAddress(0, 0)[2], 0);

    // From a picture: row y of the image is picture row height - 1 - y.
    platform::Bitmap source(1, 2, 24, false);
    source.pixelAddress(0, 0)[2] = 255;  // red on the top row
    auto fromPicture = RasterImage::fromPicture(source);
    expectRasterPixel(rasterPixelAt(*fromPicture, 0, 1), {1.000000238f, 0, 0, 1}, "top row last",
                      1e-6);
}

TEST(RasterImage, NoiseImage) {
    auto noise = RasterImage::noiseImage();
    ASSERT_EQ(noise->getWidth(), 160);
    ASSERT_EQ(noise->getHeight(), 120);
    double sum = 0;
    float lo = 1, hi = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 160; ++x) {
            const Pixel p = rasterPixelAt(*noise, x, y);
            EXPECT_EQ(p[0], p[1]);
            EXPECT_EQ(p[3], 1.0f);
            sum += p[0];
            lo = std::min(lo, p[0]);
            hi = std::max(hi, p[0]);
        }
    }
    EXPECT_NEAR(sum / 19200, 0.5, 0.01);
    EXPECT_GE(lo, 0.5f - 0.45099f);
    EXPECT_LE(hi, 0.5f + 0.45099f);
    EXPECT_EQ(rasterPixelAt(*RasterImage::noiseImage(), 17, 9), rasterPixelAt(*noise, 17, 9));
}

TEST(RasterImage, MemoryBudgetPagesOrRefuses) {
    RasterImage paged(1000, 1000, RasterImage::kFloatRGBA, nullptr, 1024000);
    ASSERT_TRUE(paged.pixels()->isPaged());
    EXPECT_EQ(paged.pixels()->pagedStore()->maxResident(), 1);
    EXPECT_EQ(paged.getPixelData(), nullptr);

    RasterImage held(1000, 1000, RasterImage::kFloatRGBA, nullptr, 20000000);
    EXPECT_FALSE(held.pixels()->isPaged());

    RasterImage tiles(1000, 1000, RasterImage::kFloatRGBA, nullptr, 1024000 + 16 * 2500 * 7 + 5);
    EXPECT_EQ(tiles.pixels()->pagedStore()->maxResident(), 7);

    EXPECT_THROW(RasterImage(1000, 1000, RasterImage::kFloatRGBA, nullptr, 500000),
                 AllocationFailure);
    // Far more than any machine's memory: refused with a message, not attempted.
    EXPECT_THROW(RasterImage(200000, 200000, RasterImage::kFloatRGBA), AllocationFailure);
}

TEST(RasterImage, PagedImageBehavesLikeAnInMemoryOne) {
    // 320 x 240 float pixels and 640 x 480 byte pixels (1,228,800 bytes each) over a budget of
    // three tiles: every pixel written and read back, through single pixels, rows and whole-image
    // operations.
    const struct {
        int format, width, height, pixelBytes;
    } cases[] = {{RasterImage::kFloatRGBA, 320, 240, 16}, {RasterImage::kByteRGBA, 640, 480, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const int w = c.width, h = c.height;
        RasterImage paged(w, h, c.format, nullptr, 1024000 + int64_t(c.pixelBytes) * 2500 * 3);
        RasterImage plain(w, h, c.format);
        ASSERT_TRUE(paged.pixels()->isPaged());
        std::mt19937 random(7);
        std::uniform_real_distribution<float> value(0, 1);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Pixel p = {value(random), value(random), value(random), 1};
                paged.setPixel(x, y, p.data());
                plain.setPixel(x, y, p.data());
            }
        }
        paged.flipVertical();
        plain.flipVertical();
        const float tint[4] = {0.2f, 0.4f, 0.6f, 1};
        for (RasterImage* image : {&paged, &plain}) {
            image->compositeOverColor(tint, true);
            image->blur(2, nullptr);
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(rasterPixelAt(paged, x, y), rasterPixelAt(plain, x, y)) << x << "," << y;
        EXPECT_LE(paged.pixels()->pagedStore()->residentCount(), 3);
    }
}

TEST(RasterImage, FileOperationsWithoutACodecFailClearly) {
    auto image = RasterImage::fromFile("/no/such/file.png", false);
    EXPECT_EQ(image->getWidth(), -1);
    EXPECT_STRNE(imageFileError(), "");
    RasterImage blank(2, 2, RasterImage::kFloatRGBA);
    EXPECT_EQ(blank.saveToFile("/tmp/never-written.png", false), -1);
    EXPECT_TRUE(canReadImageFile("clip.mov"));
    EXPECT_TRUE(canReadImageFile("clip.MOV"));
    EXPECT_TRUE(canReadImageFile("clip.Mov"));
    EXPECT_FALSE(canReadImageFile("clip.MoV"));
    EXPECT_FALSE(canReadImageFile(".mov"));
}

// A codec that fails the way code can fail: by raising.
class RaisingCodec : public ImageFileCodec {
  public:
    mutable int calls = 0;
    mutable int quality = 0;
    bool canRead(const char*) const override { return true; }
    int read(RasterImage& image, const char*) const override {
        ++calls;
        image.resetPixels(4, 4, RasterImage::kFloatRGBA);  // half read when it fails
        throwAllocationFailure();
    }
    bool canWrite(const char*) const override { return true; }
    int write(const RasterImage&, const char*, bool, int q) const override {
        ++calls;
        quality = q;
        throw std::runtime_error("the disk went away");
    }
};

TEST(RasterImage, CodecFailuresAndLongNamesAreContained) {
    RaisingCodec codec;
    registerImageFileCodec(&codec);
    RasterImage image(2, 2, RasterImage::kFloatRGBA);
    EXPECT_EQ(image.loadFromFile("picture.png"), -1);
    EXPECT_FALSE(image.hasPixels());
    EXPECT_NE(std::string(imageFileError()).find("not enough memory"), std::string::npos);
    RasterImage blank(2, 2, RasterImage::kFloatRGBA);
    EXPECT_EQ(blank.saveToFile("picture.jpg", false, 42), -1);
    EXPECT_EQ(codec.quality, 42);
    EXPECT_NE(std::string(imageFileError()).find("the disk went away"), std::string::npos);

    // A name longer than any file name is refused before a codec sees it.
    const std::string tooLong(kLongestImageFilePath + 1, 'n');
    const int calls = codec.calls;
    EXPECT_FALSE(canReadImageFile(tooLong.c_str()));
    EXPECT_EQ(image.loadFromFile(tooLong.c_str()), -1);
    EXPECT_EQ(blank.saveToFile(tooLong.c_str(), false), -1);
    EXPECT_NE(std::string(imageFileError()).find("too long"), std::string::npos);
    EXPECT_EQ(codec.calls, calls);
    unregisterImageFileCodec(&codec);
}

}  // namespace
