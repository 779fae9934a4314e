#include "materials/image_filters.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "core/measured_team.h"
#include "materials/raster_image.h"

namespace {

using Pixel = std::array<float, 4>;

Pixel pixelAt(const RasterImage& image, int x, int y) {
    Pixel p;
    image.getPixel(x, y, p.data());
    return p;
}

// Opaque black with a patch of random colours well inside, so that no blur reaches the edges.
std::unique_ptr<RasterImage> blobImage(int size, int margin, unsigned seed) {
    auto image = std::make_unique<RasterImage>(size, size, RasterImage::kFloatRGBA);
    const float black[4] = {0, 0, 0, 1};
    image->fill(black);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(0, 1);
    for (int y = margin; y < size - margin; ++y) {
        for (int x = margin; x < size - margin; ++x) {
            const Pixel p = {value(random), value(random), value(random), 1};
            image->setPixel(x, y, p.data());
        }
    }
    return image;
}

std::array<double, 4> channelSums(const RasterImage& image) {
    std::array<double, 4> sums = {0, 0, 0, 0};
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            for (int c = 0; c < 4; ++c)
                sums[c] += pixelAt(image, x, y)[c];
    return sums;
}

TEST(BlurKernels, Weights) {
    float k[9];
    buildBlurKernel(3, k);
    const float expected[9] = {0.0625f, 0.25f, 0.0625f, 0.25f, 1, 0.25f, 0.0625f, 0.25f, 0.0625f};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(k[i], expected[i] / 2.25f, 1e-7) << i;

    // Radius 2.5: five samples at -1, -0.6, -0.2, 0.2, 0.6.
    float scaled[25];
    buildScaledKernel(2.5f, 5, scaled);
    float sum = 0;
    for (float w : scaled)
        sum += w;
    EXPECT_NEAR(sum, 1.0f, 1e-6);
    EXPECT_NEAR(scaled[0] / scaled[24], std::exp2(-2.0 * 2.0) / std::exp2(-2.0 * 0.72), 1e-5);
    EXPECT_NEAR(scaled[2 * 5 + 2] / scaled[3 * 5 + 3], 1.0, 1e-6);  // (-0.2, -0.2) and (0.2, 0.2)

    float one[1];
    buildScaledKernel(3.0f, 1, one);
    EXPECT_EQ(one[0], 1.0f);
}

TEST(KernelBlur, MatchesThePixelByPixelConvolution) {
    // Random colours with clear pixels among them: the separable blur and the direct
    // convolution of every pixel agree.
    RasterImage image(31, 24, RasterImage::kFloatRGBA);
    std::mt19937 random(4);
    std::uniform_real_distribution<float> value(0, 1);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 31; ++x) {
            Pixel p = {value(random), value(random), value(random), value(random)};
            if (p[3] < 0.3f) p[3] = 0;
            image.setPixel(x, y, p.data());
        }
    }
    for (float radius : {1.0f, 2.5f, 4.0f}) {
        const int n = 2 * int(std::ceil(radius - 0.5f)) + 1;
        std::vector<float> kernel(size_t(n) * n);
        buildScaledKernel(radius, n, kernel.data());
        RasterImage reference(image, RasterImage::kFloatRGBA);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 31; ++x)
                convolvePixel(kernel.data(), n, x, y, image, reference);
        RasterImage blurred(image, RasterImage::kFloatRGBA);
        ASSERT_EQ(blurred.blur(radius, nullptr), 0);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 31; ++x)
                for (int c = 0; c < 4; ++c)
                    ASSERT_NEAR(pixelAt(blurred, x, y)[c], pixelAt(reference, x, y)[c], 1e-5)
                        << "radius " << radius << " at " << x << "," << y << " channel " << c;
    }
}

TEST(KernelBlur, UniformImageAndTransparentEdges) {
    RasterImage uniform(9, 9, RasterImage::kFloatRGBA);
    const float teal[4] = {0.1f, 0.6f, 0.5f, 1};
    uniform.fill(teal);
    uniform.blur(1, nullptr);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(pixelAt(uniform, 4, 4)[c], teal[c], 1e-6);

    // Opaque red on the left, clear black on the right: blurred colours stay red, only alpha
    // falls off across the edge. The same holds for the box blurs.
    for (int filter = 0; filter < 3; ++filter) {
        RasterImage edge(12, 6, RasterImage::kFloatRGBA);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 12; ++x) {
                const Pixel p = x < 6 ? Pixel{1, 0, 0, 1} : Pixel{0, 0, 0, 0};
                edge.setPixel(x, y, p.data());
            }
        }
        if (filter == 0) edge.blur(2, nullptr);
        if (filter == 1) edge.boxBlur(3, nullptr, kBlurRGBA);
        if (filter == 2) edge.smoothBlur(4, nullptr, kBlurRGBA);
        for (int x = 4; x < 8; ++x) {
            const Pixel p = pixelAt(edge, x, 3);
            if (p[3] <= 0.0f) continue;
            EXPECT_NEAR(p[0], 1.0f, 1e-6) << "filter " << filter << " x " << x;
            EXPECT_NEAR(p[1], 0.0f, 1e-6);
        }
        EXPECT_GT(pixelAt(edge, 6, 3)[3], 0.0f) << filter;
        EXPECT_LT(pixelAt(edge, 5, 3)[3], 1.0f) << filter;
    }
}

TEST(Blurs, PreserveTotalEnergy) {
    // Away from the image's edges every filter only moves colour around.
    for (int filter = 0; filter < 4; ++filter) {
        auto image = blobImage(64, 20, 17 + filter);
        const auto before = channelSums(*image);
        if (filter == 0) image->blur(5, nullptr);
        if (filter == 1) image->boxBlur(4, nullptr, kBlurRGBA);
        if (filter == 2) image->boxBlur(5, nullptr, kBlurRGBA);  // two box sizes blended
        if (filter == 3) image->smoothBlur(6, nullptr, kBlurRGBA);
        const auto after = channelSums(*image);
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(after[c], before[c], 1e-6 * before[3]) << "filter " << filter << " c " << c;
        EXPECT_NE(pixelAt(*image, 20, 20), Pixel({0, 0, 0, 1})) << "filter " << filter;
    }
}

TEST(BoxBlur, BoxSizes) {
    auto image = blobImage(16, 4, 8);
    auto reference = std::make_unique<RasterImage>(*image, RasterImage::kFloatRGBA);
    // r = 0.5 with a single box does nothing.
    image->boxBlur(0.5f, nullptr, kBlurRGBA | kBlurSingleBox);
    EXPECT_EQ(pixelAt(*image, 7, 7), pixelAt(*reference, 7, 7));
    // Without the single-box bit: 1 x 1 and 3 x 3 boxes blended with frac 0.25.
    image->boxBlur(0.5f, nullptr, kBlurRGBA);
    for (int c = 0; c < 3; ++c) {
        double around = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                around += pixelAt(*reference, 7 + dx, 7 + dy)[c];
        EXPECT_NEAR(pixelAt(*image, 7, 7)[c],
                    0.75 * pixelAt(*reference, 7, 7)[c] + 0.25 * around / 9, 1e-6);
    }

    // r = 2 is a 3 x 3 box; the first row and column of the image take part in the boxes.
    RasterImage corner(5, 5, RasterImage::kFloatRGBA);
    const float black[4] = {0, 0, 0, 1};
    const float white[4] = {1, 1, 1, 1};
    corner.fill(black);
    corner.setPixel(0, 0, white);
    corner.boxBlur(2, nullptr, kBlurRGBA);
    EXPECT_NEAR(pixelAt(corner, 0, 0)[0], 0.25f, 1e-6);  // the 2 x 2 corner of its box
    EXPECT_NEAR(pixelAt(corner, 1, 1)[0], 1.0f / 9, 1e-6);
    EXPECT_NEAR(pixelAt(corner, 2, 2)[0], 0.0f, 1e-6);
}

TEST(BoxBlur, SummedAreaTable) {
    auto image = blobImage(9, 1, 12);
    const Pixel clear = {0.7f, 0.7f, 0.7f, 0.0005f};
    image->setPixel(4, 4, clear.data());
    SummedAreaTable table;
    image->buildSummedArea(table, kBlurRed | kBlurBlue);
    ASSERT_EQ(table.width(), 9);
    double red = 0, alpha = 0;
    int visible = 0;
    for (int y = 0; y <= 6; ++y) {
        for (int x = 0; x <= 5; ++x) {
            const Pixel p = pixelAt(*image, x, y);
            if (p[3] < 0.001f) continue;
            red += p[0];
            alpha += p[3];
            ++visible;
        }
    }
    EXPECT_NEAR(table.sums(5, 6)[0], red, 1e-9);
    EXPECT_EQ(table.sums(5, 6)[1], 0.0);  // not selected
    EXPECT_NEAR(table.sums(5, 6)[3], alpha, 1e-9);
    EXPECT_EQ(table.count(5, 6), visible);
    EXPECT_EQ(table.count(-1, 3), 0);
}

TEST(BoxBlur, ChannelSelection) {
    auto image = blobImage(12, 3, 2);
    const Pixel p = {0.2f, 0.9f, 0.4f, 0.5f};
    image->setPixel(6, 6, p.data());
    auto before = std::make_unique<RasterImage>(*image, RasterImage::kFloatRGBA);
    image->boxBlur(2, nullptr, kBlurGreen | kBlurAlpha);
    const Pixel after = pixelAt(*image, 6, 6);
    EXPECT_EQ(after[0], p[0]);
    EXPECT_EQ(after[2], p[2]);
    EXPECT_NE(after[1], p[1]);
    EXPECT_NEAR(after[3], (8 + 0.5) / 9, 1e-6);
    EXPECT_EQ(pixelAt(*image, 6, 2)[0], pixelAt(*before, 6, 2)[0]);
}

// A picture large enough for the box blurs to work strip by strip on several threads: random
// colours, a transparent band, patches of nearly transparent pixels and a fully clear corner.
std::unique_ptr<RasterImage> patchyImage(int width, int height, unsigned seed) {
    auto image = std::make_unique<RasterImage>(width, height, RasterImage::kFloatRGBA);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(0, 1);
    std::vector<float> row(size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float* p = &row[4 * size_t(x)];
            for (int c = 0; c < 3; ++c)
                p[c] = value(random);
            p[3] = value(random);
            if (y >= 100 && y < 110) p[3] = 0.0f;
            if ((x / 7 + y / 5) % 11 == 0) p[3] = 0.0005f;
            if (x < 40 && y < 40) p[3] = 0.0f;
        }
        image->writeRow(y, row.data());
    }
    return image;
}

// One pixel of the box blur of radius r computed from the whole summed-area table: the near box
// reaches r / 2 (whole) pixels each way, the far box one more; their alphas blend by
// frac = (r - 2 (r / 2)) / 2, their colours too where both are visible, else the far box's
// colour stands where the near box is not visible. A single box (kBlurSingleBox) is the near box
// widened by one pixel towards the far corner when r is odd. Channels not selected keep the
// source's value.
Pixel boxBlurOf(const SummedAreaTable& t, float r, int channels, const Pixel& source, int x,
                int y) {
    const int w = t.width(), h = t.height();
    const bool single = (channels & kBlurSingleBox) != 0;
    const int half = int(r) / 2;
    const double frac = (double(r) - 2.0 * half) * 0.5;
    struct Box {
        double color[3];
        double alpha;
    };
    // The box from `before` pixels before (x, y) to `after` pixels after it.
    auto box = [&](int before, int after) {
        const int x0 = std::max(x - before - 1, -1), x1 = std::min(x + after, w - 1);
        const int y0 = std::max(y - before - 1, -1), y1 = std::min(y + after, h - 1);
        Box b;
        const int count = t.count(x1, y1) + t.count(x0, y0) - t.count(x0, y1) - t.count(x1, y0);
        for (int c = 0; c < 4; ++c) {
            const double sum = t.sums(x1, y1)[c] + t.sums(x0, y0)[c] - t.sums(x0, y1)[c] -
                               t.sums(x1, y0)[c];
            if (c < 3) b.color[c] = count > 0 ? sum / count : sum;
            if (c == 3) b.alpha = sum / double((x1 - x0) * (y1 - y0));
        }
        return b;
    };
    Pixel out;
    if (single) {
        const Box only = box(half, half + (int(r) & 1));
        for (int c = 0; c < 3; ++c)
            out[c] = float(std::clamp(only.color[c], 0.0, 1.0));
        out[3] = float(std::clamp(only.alpha, 0.0, 1.0));
    } else {
        const Box nearBox = box(half, half), farBox = box(half + 1, half + 1);
        const bool visible1 = nearBox.alpha >= 0.001, visible2 = farBox.alpha >= 0.001;
        for (int c = 0; c < 3; ++c) {
            double v = nearBox.color[c];
            if (visible1 && visible2) v = farBox.color[c] * frac + nearBox.color[c] * (1 - frac);
            if (!visible1) v = farBox.color[c];
            out[c] = float(std::clamp(v, 0.0, 1.0));
        }
        out[3] = float(std::clamp(farBox.alpha * frac + nearBox.alpha * (1 - frac), 0.0, 1.0));
    }
    for (int c = 0; c < 4; ++c) {
        if (!(channels & (1 << c))) out[c] = source[c];
    }
    return out;
}

// The box blur works on a ring of rows of the summed-area table, in ranges of columns on as many
// threads as there are: its pixels are those the whole table gives, and the same, bit for bit,
// on one thread as on several. The radii give boxes cut by the image's sides on one side, on
// both, and (40) wider than the image's margin everywhere; blends of two boxes and single boxes,
// every channel and selections of them.
TEST(BoxBlur, StripsAndThreadsGiveWhatTheWholeTableGives) {
    // Every blur on as many threads as asked, whatever has been fastest.
    const MeasuredTeam::AlwaysMost fullTeam;
    constexpr int kWidth = 301, kHeight = 229;  // above the size blurred on many threads
    const auto source = patchyImage(kWidth, kHeight, 21);
    const int threads = omp_get_max_threads();
    const struct {
        float radius;
        int channels;
    } cases[] = {
        {1.0f, kBlurRGBA},
        {3.5f, kBlurRGBA},
        {4.0f, kBlurRGBA},
        {40.0f, kBlurRGBA},
        {5.0f, kBlurGreen | kBlurAlpha},
        {2.5f, kBlurRed | kBlurGreen | kBlurBlue},
        {3.0f, kBlurRGBA | kBlurSingleBox},
        {40.0f, kBlurRed | kBlurBlue | kBlurSingleBox},
    };
    for (const auto& blur : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << blur.radius << " channels "
                                        << blur.channels);
        SummedAreaTable table;
        source->buildSummedArea(table, blur.channels);
        RasterImage many(*source, RasterImage::kFloatRGBA);
        omp_set_num_threads(std::max(threads, 4));
        many.boxBlur(blur.radius, nullptr, blur.channels);
        RasterImage one(*source, RasterImage::kFloatRGBA);
        omp_set_num_threads(1);
        one.boxBlur(blur.radius, nullptr, blur.channels);
        omp_set_num_threads(threads);
        std::vector<float> a(size_t(kWidth) * 4), b(a.size());
        int off = 0;
        for (int y = 0; y < kHeight; ++y) {
            many.readRow(y, a.data());
            one.readRow(y, b.data());
            ASSERT_EQ(a, b) << "row " << y;
            for (int x = 0; x < kWidth; ++x) {
                const Pixel expected =
                    boxBlurOf(table, blur.radius, blur.channels, pixelAt(*source, x, y), x, y);
                for (int c = 0; c < 4; ++c) {
                    if (!(std::fabs(a[4 * size_t(x) + c] - expected[c]) <= 1e-6)) ++off;
                }
            }
        }
        EXPECT_EQ(off, 0);
    }

    // A region blurs only its rows and columns, with the same values as the whole image there.
    RasterImage whole(*source, RasterImage::kFloatRGBA);
    whole.boxBlur(4.0f, nullptr, kBlurRGBA);
    RasterImage part(*source, RasterImage::kFloatRGBA);
    double region[4] = {150, 160, 150, 180};
    part.boxBlur(4.0f, region, kBlurRGBA);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = x >= region[0] && x <= region[1] && y >= region[2] &&
                                y <= region[3];
            ASSERT_EQ(pixelAt(part, x, y), pixelAt(inside ? whole : *source, x, y))
                << x << "," << y;
        }
    }
}

// Wide pictures are blurred in ranges of columns, one to a thread, each carrying its rows' runs in
// from the range on its left: the pixels are the same, bit for bit, on one thread, on several, and
// on a blur called from within a parallel loop (whose team has one thread). The cases cover byte
// and float pictures, regions, boxes wider than a range, and a pixel that is not finite (whose
// sums spread through the table, so the two-box blend may not be skipped past it).
TEST(BoxBlur, ColumnRangesGiveTheSamePixelsOnAnyNumberOfThreads) {
    // Every blur on as many threads as asked, whatever has been fastest.
    const MeasuredTeam::AlwaysMost fullTeam;
    constexpr int kWidth = 1100, kHeight = 40;  // eight ranges of columns
    const struct {
        int format;
        float radius;
        int channels;
        bool withRegion;
        bool notFinite;
    } cases[] = {
        {RasterImage::kFloatRGBA, 4.0f, kBlurRGBA, false, false},
        {RasterImage::kFloatRGBA, 5.5f, kBlurRed | kBlurAlpha, true, false},
        {RasterImage::kFloatRGBA, 300.0f, kBlurRGBA, false, false},
        {RasterImage::kFloatRGBA, 3.0f, kBlurRGBA | kBlurSingleBox, true, false},
        {RasterImage::kFloatRGBA, 4.0f, kBlurRGBA, false, true},
        {RasterImage::kByteRGBA, 4.0f, kBlurRGBA, true, false},
        {RasterImage::kByteRGBA, 7.5f, kBlurGreen | kBlurBlue, false, false},
    };
    const auto source = patchyImage(kWidth, kHeight, 56);
    const int threads = omp_get_max_threads();
    for (const auto& blur : cases) {
        SCOPED_TRACE(testing::Message() << "format " << blur.format << " radius " << blur.radius
                                        << " channels " << blur.channels);
        RasterImage picture(*source, blur.format);
        if (blur.notFinite) {
            const float infinite[4] = {INFINITY, 0.5f, 0.5f, 1.0f};
            picture.setPixel(520, 20, infinite);
        }
        const size_t bytes =
            size_t(kWidth) * kHeight * (blur.format == RasterImage::kFloatRGBA ? 16 : 4);
        auto blurred = [&](int teamSize, bool nested) {
            auto image = std::make_unique<RasterImage>(picture, blur.format);
            double region[4] = {200, 900, 8, 30};
            omp_set_num_threads(teamSize);
            if (nested) {
#pragma omp parallel num_threads(2)
                {
#pragma omp master
                    image->boxBlur(blur.radius, blur.withRegion ? region : nullptr, blur.channels);
                }
            } else {
                image->boxBlur(blur.radius, blur.withRegion ? region : nullptr, blur.channels);
            }
            omp_set_num_threads(threads);
            return image;
        };
        const auto one = blurred(1, false);
        ASSERT_NE(std::memcmp(one->getPixelData(), picture.getPixelData(), bytes), 0);
        for (const auto& [teamSize, nested] :
             {std::pair{3, false}, std::pair{8, false}, std::pair{8, true}}) {
            const auto many = blurred(teamSize, nested);
            EXPECT_EQ(std::memcmp(one->getPixelData(), many->getPixelData(), bytes), 0)
                << teamSize << " threads" << (nested ? ", nested" : "");
        }
        if (blur.notFinite) {
            // The pixels the whole table gives: not a number where a box's sums meet the
            // infinity from both sides, even when only the far box, which weighs nothing, does.
            SummedAreaTable table;
            picture.buildSummedArea(table, blur.channels);
            int off = 0;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const Pixel expected =
                        boxBlurOf(table, blur.radius, blur.channels, pixelAt(picture, x, y), x, y);
                    const Pixel actual = pixelAt(*one, x, y);
                    for (int c = 0; c < 4; ++c) {
                        const bool nan = std::isnan(expected[c]);
                        if (nan != std::isnan(actual[c]) ||
                            (!nan && !(std::fabs(actual[c] - expected[c]) <= 1e-6)))
                            ++off;
                    }
                }
            }
            EXPECT_EQ(off, 0);
        }
    }
}

// The smooth blur runs its three box blurs together, each a few blocks of rows behind the one
// before: its pixels and its region are those of three box blurs of two thirds of the radius run
// one after another on one thread, bit for bit, on any number of threads. The cases cover boxes
// wider than a range of columns, fractional radii (two boxes blended), a single box, a channel
// selection, regions, byte pictures and a paged picture.
TEST(SmoothBlur, IsThreeBoxBlursOfTwoThirdsTheRadius) {
    // Every blur on as many threads as asked, whatever has been fastest.
    const MeasuredTeam::AlwaysMost fullTeam;
    constexpr int kWidth = 1100, kHeight = 150;  // eight ranges of columns, some blocks of rows
    const struct {
        int format;
        float radius;
        int channels;
        bool withRegion;
    } cases[] = {
        {RasterImage::kFloatRGBA, 6.0f, kBlurRGBA, false},
        {RasterImage::kFloatRGBA, 9.3f, kBlurRGBA, true},
        {RasterImage::kFloatRGBA, 200.0f, kBlurRGBA, false},
        {RasterImage::kFloatRGBA, 4.5f, kBlurRed | kBlurAlpha | kBlurSingleBox, true},
        {RasterImage::kByteRGBA, 12.0f, kBlurRGBA, true},
        {RasterImage::kByteRGBA, 7.0f, kBlurGreen | kBlurBlue, false},
    };
    const auto source = patchyImage(kWidth, kHeight, 77);
    const int threads = omp_get_max_threads();
    // Boxes holding no visible pixel give no colour, as in the smooth blur.
    const double zeroForEmpty[1] = {0.0};
    for (const auto& blur : cases) {
        SCOPED_TRACE(testing::Message() << "format " << blur.format << " radius " << blur.radius
                                        << " channels " << blur.channels);
        const size_t bytes =
            size_t(kWidth) * kHeight * (blur.format == RasterImage::kFloatRGBA ? 16 : 4);
        RasterImage boxes(*source, blur.format);
        double boxRegion[4] = {300, 700, 40, 90};
        omp_set_num_threads(1);
        for (int pass = 0; pass < 3; ++pass)
            boxes.boxBlur(blur.radius * (2.0f / 3.0f), blur.withRegion ? boxRegion : nullptr,
                          blur.channels, zeroForEmpty, 1);
        for (int teamSize : {1, 3, 8}) {
            RasterImage smooth(*source, blur.format);
            double region[4] = {300, 700, 40, 90};
            omp_set_num_threads(teamSize);
            smooth.smoothBlur(blur.radius, blur.withRegion ? region : nullptr, blur.channels);
            EXPECT_EQ(std::memcmp(boxes.getPixelData(), smooth.getPixelData(), bytes), 0)
                << teamSize << " threads";
            EXPECT_EQ(smooth.hasTransparency(), boxes.hasTransparency());
            if (blur.withRegion) {
                for (int i = 0; i < 4; ++i)
                    EXPECT_EQ(region[i], boxRegion[i]);
            }
        }
        omp_set_num_threads(threads);
    }

    // A paged picture goes through whole rows on one thread, the three passes reading and
    // writing rows far apart.
    RasterImage paged(320, 240, RasterImage::kFloatRGBA, nullptr, 1024000 + 16 * 2500 * 3);
    ASSERT_EQ(paged.getPixelData(), nullptr);
    RasterImage boxes(320, 240, RasterImage::kFloatRGBA);
    const auto small = patchyImage(320, 240, 78);
    std::vector<float> row(320 * 4);
    for (int y = 0; y < 240; ++y) {
        small->readRow(y, row.data());
        paged.writeRow(y, row.data());
        boxes.writeRow(y, row.data());
    }
    paged.smoothBlur(7.5f, nullptr, kBlurRGBA);
    for (int pass = 0; pass < 3; ++pass)
        boxes.boxBlur(7.5f * (2.0f / 3.0f), nullptr, kBlurRGBA, zeroForEmpty, 1);
    std::vector<float> expected(row.size());
    for (int y = 0; y < 240; ++y) {
        paged.readRow(y, row.data());
        boxes.readRow(y, expected.data());
        ASSERT_EQ(row, expected) << "row " << y;
    }
}

TEST(Blurs, RegionsWidenAndBoundTheChange) {
    double region[4] = {10, 20, 10, 20};
    auto image = blobImage(40, 0, 3);
    auto before = std::make_unique<RasterImage>(*image, RasterImage::kFloatRGBA);
    image->smoothBlur(3, region, kBlurRGBA);  // r' = 2: three widenings by 2 + 1
    EXPECT_EQ(region[0], 1);
    EXPECT_EQ(region[1], 29);
    EXPECT_EQ(region[2], 1);
    EXPECT_EQ(region[3], 29);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (x >= 1 && x <= 29 && y >= 1 && y <= 29) continue;
            ASSERT_EQ(pixelAt(*image, x, y), pixelAt(*before, x, y)) << x << "," << y;
        }
    }

    double kernelRegion[4] = {5, 6, 5, 6};
    auto other = blobImage(20, 0, 5);
    auto otherBefore = std::make_unique<RasterImage>(*other, RasterImage::kFloatRGBA);
    other->blur(1, kernelRegion);  // n = 3
    EXPECT_EQ(kernelRegion[0], 2);
    EXPECT_EQ(kernelRegion[1], 9);
    EXPECT_EQ(pixelAt(*other, 10, 10), pixelAt(*otherBefore, 10, 10));
    EXPECT_NE(pixelAt(*other, 9, 9), pixelAt(*otherBefore, 9, 9));

    double empty[4] = {1, 0, 1, 0};
    auto whole = blobImage(10, 0, 6);
    whole->boxBlur(2, empty, kBlurRGBA);
    EXPECT_EQ(empty[0], -3);
    EXPECT_EQ(empty[1], 13);
}

}  // namespace
