// The thumbnails sampled from the shaders: the sampling grid, a layer's RGB and alpha pixels over
// its flags (a table), a mapped picture with and without repeat, the block picture with its
// preview, and the checkerboard.

#include "app/materials_ui/shader_thumbnails.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/transform.h"
#include "materials/raster_image.h"
#include "tests/app/materials_ui/material_rows_fixture.h"

namespace {

using materialrows::colourLayer;

void expectThumbnailPixel(const Rgba& actual, const Rgba& expected, const std::string& what) {
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(actual[c], expected[c], 1e-6) << what << ", channel " << c;
}

Transform thumbnailScaledBy(double s) {
    Transform t;
    t.setScale({s, s, 1.0});
    return t;
}

TEST(ShaderThumbnailPixelsTest, TheGridSamplesTheCornersExactlyAndVRunsUpward) {
    using namespace shaderthumbnails;
    EXPECT_EQ(sampleU(0, kWidth), 0.0);
    EXPECT_EQ(sampleU(kWidth - 1, kWidth), 1.0);
    EXPECT_DOUBLE_EQ(sampleU(7, kWidth), 7.0 / 35.0);
    EXPECT_EQ(sampleV(0, kHeight), 1.0);
    EXPECT_EQ(sampleV(kHeight - 1, kHeight), 0.0);
    EXPECT_DOUBLE_EQ(sampleV(31 - 10, kHeight), 10.0 / 31.0);
    // A picture one pixel wide or high samples the tile's corner rather than dividing by zero.
    EXPECT_EQ(sampleU(0, 1), 0.0);
    EXPECT_EQ(sampleV(0, 1), 1.0);
}

TEST(ShaderThumbnailPixelsTest, ALayersPicturesFollowItsShadersAndFlags) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<ShaderBlock>()> layer;
        bool grayscale;
        double u;
        Rgba rgb, alpha;
    };
    const float lum = 0.37333333f;
    const Case cases[] = {
        {"no shader", [] { return std::make_unique<ShaderBlock>(); }, false, 0.5,
         {1, 1, 1, 1}, {1, 1, 1, 1}},
        {"red", [] { return colourLayer(1, 0, 0); }, false, 0.5, {1, 0, 0, 1}, {1, 1, 1, 1}},
        {"half-transparent red: colour times alpha, its alpha the mask",
         [] { return colourLayer(1, 0, 0, 0.5f); }, false, 0.5, {0.5f, 0, 0, 0.5f},
         {0.5f, 0.5f, 0.5f, 0.5f}},
        {"red, alpha from its grey value",
         [] {
             auto l = colourLayer(1, 0, 0);
             l->setUseLumForAlpha(true);
             return l;
         },
         false, 0.5, {1, 0, 0, 1}, {lum, lum, lum, lum}},
        {"grey, inverted, as intensities",
         [] {
             auto l = colourLayer(0.25f, 0.25f, 0.25f);
             l->setRgbInverted(true);
             return l;
         },
         true, 0.5, {0.5625f, 0.5625f, 0.5625f, 0.75f}, {1, 1, 1, 1}},
        {"blue inverted in colour keeps its alpha",
         [] {
             auto l = colourLayer(0, 0, 1);
             l->setRgbInverted(true);
             return l;
         },
         false, 0.5, {1, 1, 0, 1}, {1, 1, 1, 1}},
        {"mapped off the tile without repeat: transparent black, mask 0",
         [] {
             auto l = colourLayer(1, 0, 0);
             l->setRgbRepeat(false);
             l->getColorShader()->setMappingTransform(thumbnailScaledBy(2));
             return l;
         },
         false, 0.1, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"the same with the mask inverted",
         [] {
             auto l = colourLayer(1, 0, 0);
             l->setRgbRepeat(false);
             l->setAlphaInverted(true);
             l->getColorShader()->setMappingTransform(thumbnailScaledBy(2));
             return l;
         },
         false, 0.1, {0, 0, 0, 0}, {1, 1, 1, 1}},
        // The inverted mask is multiplied by itself, as an inverted grey colour is.
        {"an alpha shader is read as intensities, inverted on its own flag",
         [] {
             auto l = colourLayer(1, 0, 0);
             auto mask = std::make_unique<ShaderColor>();
             mask->setColor(ColorF{0.6f, 0.6f, 0.6f, 1.0f});
             l->setAlphaShader(std::move(mask));
             l->setAlphaInverted(true);
             return l;
         },
         false, 0.5, {1, 0, 0, 1}, {0.16f, 0.16f, 0.16f, 0.4f}},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<ShaderBlock> layer = c.layer();
        expectThumbnailPixel(shaderthumbnails::rgbThumbnailPixel(*layer, c.u, 0.5, c.grayscale),
                             c.rgb, std::string(c.name) + ": RGB");
        expectThumbnailPixel(shaderthumbnails::alphaThumbnailPixel(*layer, c.u, 0.5), c.alpha,
                             std::string(c.name) + ": alpha");
    }
}

TEST(ShaderThumbnailPixelsTest, TheCheckerboardAlternatesFourPixelSquares) {
    const Rgba white{1, 1, 1, 1}, grey{0.8f, 0.8f, 0.8f, 1};
    struct Case {
        int x, y;
        Rgba expected;
    } cases[] = {{0, 0, white}, {3, 3, white}, {4, 0, grey}, {0, 4, grey},
                 {4, 4, white}, {35, 31, grey}, {35, 27, white}};
    for (const Case& c : cases)
        expectThumbnailPixel(shaderthumbnails::checkerboard(c.x, c.y), c.expected,
                             std::to_string(c.x) + "," + std::to_string(c.y));
}

TEST(ShaderThumbnailPixelsTest, TheBlockPictureIsColourTimesMaskAndThePreviewKeepsTheMask) {
    vqPicture rgb(36, 32, 24), alpha(36, 32, 24), block(36, 32, 24);
    RasterImage preview(36, 32, RasterImage::kFloatRGBA);
    // Without shaders: white everywhere, an opaque preview.
    ShaderBlock empty;
    shaderthumbnails::renderRgbThumbnail(empty, false, rgb);
    shaderthumbnails::renderAlphaThumbnail(empty, alpha);
    shaderthumbnails::combineBlockThumbnail(rgb, alpha, block, preview);
    EXPECT_EQ(block.pixel(0, 0), 0xFFFFFF);
    EXPECT_EQ(block.pixel(35, 31), 0xFFFFFF);
    float p[4];
    preview.getPixel(20, 20, p);
    expectThumbnailPixel(Rgba::from(p), {1, 1, 1, 1}, "empty preview");
    EXPECT_FALSE(preview.hasTransparency());

    // Red masked by a grey of 0.5: half the red, the mask in the preview's alpha.
    auto layer = colourLayer(1, 0, 0);
    auto mask = std::make_unique<ShaderColor>();
    mask->setColor(ColorF{0.5f, 0.5f, 0.5f, 1.0f});
    layer->setAlphaShader(std::move(mask));
    shaderthumbnails::renderRgbThumbnail(*layer, false, rgb);
    shaderthumbnails::renderAlphaThumbnail(*layer, alpha);
    shaderthumbnails::combineBlockThumbnail(rgb, alpha, block, preview);
    EXPECT_EQ(rgb.pixel(10, 10), 0xFF0000);
    const int64_t red = (block.pixel(10, 10) >> 16) & 0xFF;
    EXPECT_NEAR(double(red), 127.0, 1.0);
    EXPECT_EQ(block.pixel(10, 10) & 0xFFFF, 0);
    preview.getPixel(10, 10, p);
    EXPECT_NEAR(p[0], red / 255.0, 1e-6);
    EXPECT_NEAR(p[3], 0.5, 1.0 / 255.0);
    EXPECT_TRUE(preview.hasTransparency());
}

// ---------------------------------------------------------------------------- pictures

class ShaderThumbnailPicturesTest : public materialrows::MaterialRowsTest {};

TEST_F(ShaderThumbnailPicturesTest, AMappedPictureRepeatsWithRepeatOnAndStopsAtTheTileWithout) {
    // Left half red, right half blue: which half a column shows tells where it sampled.
    const std::string path = writePicture("halves.png", 8, 8, [](int x, int) {
        return x < 4 ? std::array<uint8_t, 4>{255, 0, 0, 255} : std::array<uint8_t, 4>{0, 0, 255, 255};
    });
    auto layer = imageLayer(path);
    // Twice as small on the tile: u from 0 to 1 samples -0.5 to 1.5.
    layer->getColorShader()->setMappingTransform(thumbnailScaledBy(2));
    vqPicture rgb(36, 32, 24), alpha(36, 32, 24);
    struct Column {
        int x;
        int64_t withRepeat, withoutRepeat, maskWithout;
    } columns[] = {
        {3, 0x0000FF, 0x000000, 0x000000},   // u 0.09 samples -0.33: wrapped to 0.67
        {10, 0xFF0000, 0xFF0000, 0xFFFFFF},  // u 0.29 samples 0.07
        {25, 0x0000FF, 0x0000FF, 0xFFFFFF},  // u 0.71 samples 0.93
        {32, 0xFF0000, 0x000000, 0x000000},  // u 0.91 samples 1.33: wrapped to 0.33
    };
    for (bool repeat : {true, false}) {
        layer->setRgbRepeat(repeat);
        shaderthumbnails::renderRgbThumbnail(*layer, false, rgb);
        shaderthumbnails::renderAlphaThumbnail(*layer, alpha);
        for (const Column& c : columns) {
            EXPECT_EQ(rgb.pixel(c.x, 16), repeat ? c.withRepeat : c.withoutRepeat)
                << "column " << c.x << (repeat ? " with" : " without") << " repeat";
            EXPECT_EQ(alpha.pixel(c.x, 16), repeat ? 0xFFFFFF : c.maskWithout)
                << "mask of column " << c.x;
        }
    }
}

}  // namespace
