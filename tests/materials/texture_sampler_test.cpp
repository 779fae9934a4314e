#include "materials/texture_sampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "materials/raster_image.h"

namespace {

using Pixel = std::array<float, 4>;

// Random straight colours with random alphas, some fully clear.
std::unique_ptr<RasterImage> randomImage(int w, int h, unsigned seed) {
    auto image = std::make_unique<RasterImage>(w, h, RasterImage::kFloatRGBA);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(0, 1);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Pixel p = {value(random), value(random), value(random), value(random)};
            if (p[3] < 0.1f) p[3] = 0;
            image->setPixel(x, y, p.data());
        }
    }
    image->setHasAlpha(true);
    image->updateTransparency();
    return image;
}

// The exact average of the premultiplied colour over [s0, s1] x [t0, t1], the image repeating
// in both directions: every texel weighted by the area it shares with the rectangle.
std::array<double, 4> bruteAverage(const RasterImage& image, double s0, double t0, double s1,
                                   double t1) {
    const int w = image.getWidth(), h = image.getHeight();
    std::array<double, 4> sum = {0, 0, 0, 0};
    for (int j = int(std::floor(t0)); j < int(std::ceil(t1)); ++j) {
        const double wy = std::min(t1, j + 1.0) - std::max(t0, double(j));
        for (int i = int(std::floor(s0)); i < int(std::ceil(s1)); ++i) {
            const double wx = std::min(s1, i + 1.0) - std::max(s0, double(i));
            float p[4];
            image.getPixel(((i % w) + w) % w, ((j % h) + h) % h, p);
            for (int c = 0; c < 3; ++c)
                sum[c] += double(p[c]) * p[3] * wx * wy;
            sum[3] += double(p[3]) * wx * wy;
        }
    }
    const double area = (s1 - s0) * (t1 - t0);
    for (double& v : sum)
        v /= area;
    return sum;
}

void expectNear(const float* actual, const std::array<double, 4>& expected, const char* what) {
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(actual[c], expected[c], 2e-6) << what << " channel " << c;
}

TEST(TextureSampler, FilteredAverageMatchesBruteForceOverRandomFootprints) {
    auto image = randomImage(23, 17, 11);
    const TextureSampler sampler(*image);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> sPos(0, 23), tPos(0, 17), size(0.05, 12);
    for (int k = 0; k < 400; ++k) {
        const double s0 = sPos(random), t0 = tPos(random);
        const double s1 = std::min(23.0, s0 + size(random));
        const double t1 = std::min(17.0, t0 + size(random));
        float out[4];
        sampler.filteredAverage(s0, t0, s1, t1, out);
        expectNear(out, bruteAverage(*image, s0, t0, s1, t1), "filtered average");
    }
}

TEST(TextureSampler, SampleWrapsFootprintsAcrossEdges) {
    auto image = randomImage(16, 12, 3);
    const TextureSampler sampler(*image);
    std::mt19937 random(9);
    std::uniform_real_distribution<double> inside(1, 5), tiles(-3, 3), anywhere(0, 4);
    for (int k = 0; k < 300; ++k) {
        // Footprints at least one texel wide on each side of each edge they cross, moved by whole
        // tiles: the pieces are boxes, so the result is the exact average over the wrapped area.
        const bool crossS = k % 3 != 0, crossT = k % 3 != 1;
        double s0 = crossS ? 16 - inside(random) : anywhere(random);
        double s1 = crossS ? 16 + inside(random) : s0 + inside(random) + 1;
        double t0 = crossT ? 12 - inside(random) : anywhere(random);
        double t1 = crossT ? 12 + inside(random) : t0 + inside(random) + 1;
        const double expectedS0 = s0, expectedS1 = s1, expectedT0 = t0, expectedT1 = t1;
        const double ds = std::round(tiles(random)) * 16, dt = std::round(tiles(random)) * 12;
        s0 += ds;
        s1 += ds;
        t0 += dt;
        t1 += dt;
        float out[4];
        sampler.sample(s0, t0, s1, t1, out);
        auto expected = bruteAverage(*image, expectedS0, expectedT0, expectedS1, expectedT1);
        if (expected[3] <= 0.0001) expected[0] = expected[1] = expected[2] = 0;
        expectNear(out, expected, "wrapped sample");
    }
    // A footprint a whole tile wide or wider is the average of the whole image.
    float whole[4], wider[4];
    sampler.sample(16, 0, 32, 12, whole);
    sampler.sample(-7, -30, 40, 50, wider);
    expectNear(whole, bruteAverage(*image, 0, 0, 16, 12), "one tile");
    expectNear(wider, bruteAverage(*image, 0, 0, 16, 12), "many tiles");
}

TEST(TextureSampler, EdgeCases) {
    // Uniform half-transparent orange.
    RasterImage uniform(8, 8, RasterImage::kFloatRGBA);
    const float orange[4] = {1.0f, 0.5f, 0.0f, 0.5f};
    uniform.fill(orange);
    const TextureSampler flat(uniform);
    float out[4];
    for (const std::array<double, 4>& f :
         {std::array<double, 4>{3.2, 4.1, 3.2, 4.1}, std::array<double, 4>{2, 2, 4, 4}}) {
        flat.sample(f[0], f[1], f[2], f[3], out);
        expectNear(out, {0.5, 0.25, 0, 0.5}, "uniform colour times alpha");
    }

    // [-0.5, 0.5] x [2, 3] on a 10-wide image: half from column 9, half from column 0.
    RasterImage columns(10, 4, RasterImage::kFloatRGBA);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 10; ++x) {
            const float p[4] = {x == 9 ? 1.0f : 0.0f, 0, x == 0 ? 1.0f : 0.0f, 1};
            columns.setPixel(x, y, p);
        }
    }
    const TextureSampler edges(columns);
    edges.sample(-0.5, 2, 0.5, 3, out);
    expectNear(out, {0.5, 0, 0.5, 1}, "split at the edge");

    // 1.5 texels wide and 0.2 high: half box (1 / 1.5), half bilinear (0.75).
    RasterImage bump(4, 1, RasterImage::kFloatRGBA);
    const float dark[4] = {0, 0, 0, 1};
    const float light[4] = {1, 1, 1, 1};
    bump.fill(dark);
    bump.setPixel(1, 0, light);
    const TextureSampler thin(bump);
    thin.sample(0.5, 0.4, 2.0, 0.6, out);
    const double blended = 0.5 * (1.0 / 1.5) + 0.5 * 0.75;
    expectNear(out, {blended, blended, blended, 1}, "box and bilinear blended");

    // A fully transparent region gives nothing, whatever its colour channels held.
    RasterImage ghost(4, 4, RasterImage::kFloatRGBA);
    const float clearWhite[4] = {1, 1, 1, 0};
    ghost.fill(clearWhite);
    const TextureSampler empty(ghost);
    empty.sample(1, 1, 3, 3, out);
    expectNear(out, {0, 0, 0, 0}, "clear region");
    empty.sample(1.2, 1.2, 1.3, 1.3, out);
    expectNear(out, {0, 0, 0, 0}, "clear region, bilinear");
}

TEST(TextureSampler, ChannelsAndBoxAverage) {
    RasterImage opaque(2, 2, RasterImage::kFloatRGBA);
    const float color[4] = {0.2f, 0.4f, 0.6f, 1};
    opaque.fill(color);
    const TextureSampler sampler(opaque);
    const float sampled[4] = {0.2f, 0.4f, 0.6f, 0.7f};
    float v = -1;
    const float luminance = 0.299f * 0.2f + 0.587f * 0.4f + 0.114f * 0.6f;
    EXPECT_EQ(sampler.selectChannel(sampled, 1, &v), 0);
    EXPECT_FLOAT_EQ(v, 0.4f);
    sampler.selectChannel(sampled, 3, &v);
    EXPECT_FLOAT_EQ(v, 1.0f);  // no alpha channel: opaque
    sampler.selectChannel(sampled, 4, &v);
    EXPECT_FLOAT_EQ(v, luminance);
    sampler.selectChannel(sampled, 5, &v);
    EXPECT_FLOAT_EQ(v, luminance);
    v = -7;
    EXPECT_EQ(sampler.selectChannel(sampled, 6, &v), -1);
    EXPECT_EQ(v, -7);

    auto transparent = randomImage(3, 3, 1);
    const TextureSampler alpha(*transparent);
    alpha.selectChannel(sampled, 4, &v);
    EXPECT_FLOAT_EQ(v, 0.7f);
    alpha.selectChannel(sampled, 5, &v);
    EXPECT_FLOAT_EQ(v, 1.0f - 0.7f);

    float out[4];
    alpha.boxAverage(0, 0, 2, 2, out);
    expectNear(out, bruteAverage(*transparent, 0, 0, 3, 3), "box over the whole image");
    alpha.boxAverage(1, 1, 1, 1, out);
    expectNear(out, bruteAverage(*transparent, 1, 1, 2, 2), "one texel");
    const double* cell = alpha.getCell(2, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_NEAR(cell[3], bruteAverage(*transparent, 0, 0, 3, 3)[3] * 9, 1e-6);
    EXPECT_EQ(alpha.getCell(3, 0), nullptr);
    EXPECT_EQ(alpha.getCell(-1, 0), nullptr);
}

TEST(TextureSampler, KeptSourcePremultiplyAndEmptyImages) {
    auto image = randomImage(5, 4, 2);
    auto copy = std::make_unique<RasterImage>(*image, RasterImage::kNoPixels);
    // The sampler owns the kept source and builds its table at the first lookup.
    TextureSampler lazy(copy.release(), "lazy", true, true);
    EXPECT_TRUE(lazy.isPremultiplied());
    EXPECT_STREQ(lazy.name(), "lazy");
    int w = 0, h = 0;
    EXPECT_EQ(lazy.getSize(&w, &h), 0);
    EXPECT_EQ(w, 5);
    float out[4];
    lazy.sample(1, 1, 3, 3, out);
    // Premultiplied before summing, so the colour is multiplied by alpha twice.
    float p[4];
    image->getPixel(2, 2, p);
    const double* one = lazy.getCell(0, 0);
    image->getPixel(0, 0, p);
    EXPECT_NEAR(one[0], double(p[0]) * p[3] * p[3], 1e-6);
    lazy.dropSource();
    EXPECT_EQ(lazy.getSize(&w, &h), 0);

    RasterImage none;
    TextureSampler nothing(&none, nullptr, false, false);
    EXPECT_EQ(nothing.getSize(&w, &h), -1);
    nothing.sample(0, 0, 1, 1, out);
    expectNear(out, {0, 0, 0, 0}, "no table");
    EXPECT_EQ(nothing.getCell(0, 0), nullptr);

    auto missing = TextureSampler::fromFile("/no/such/picture.png", false, false);
    EXPECT_EQ(missing->getSize(&w, &h), -1);
}

}  // namespace
