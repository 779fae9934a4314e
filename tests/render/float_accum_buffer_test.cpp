// The float accumulation of passes: averages, row modes of interlaced fields, the limit at 1.0,
// flipping, and the read-back variant reading the current OpenGL frame.

#include "render/float_accum_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A width x height block whose pixel (x, y) holds (x, y, base, -base): every value tells where
// it came from.
std::vector<float> patterned(int width, int height, float base) {
    std::vector<float> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.insert(pixels.end(), {x * 0.1f, y * 0.1f, base, -base});
    return pixels;
}

TEST(FloatAccumBuffer, AveragingIdenticalPassesGivesThePassBack) {
    for (int passes : {1, 2, 4, 7}) {
        SCOPED_TRACE(passes);
        const std::vector<float> pass = patterned(5, 3, 0.3f);
        std::vector<float> block = pass;
        FloatAccumBuffer accum(5, 3, 0, block.data());
        for (int i = 0; i < passes; ++i) {
            block = pass;  // a renderer draws the same picture again
            accum.accumulate(block.data(), FloatAccumBuffer::kAllRows);
        }
        accum.resolve(false);
        EXPECT_EQ(accum.passCount(), passes);
        for (size_t i = 0; i < pass.size(); ++i) EXPECT_NEAR(block[i], pass[i], 1e-6) << i;
    }
}

TEST(FloatAccumBuffer, AverageOfDifferentPassesIsLimitedAtOneOnlyFromAbove) {
    std::vector<float> block(4);
    FloatAccumBuffer accum(1, 1, 0, block.data());
    const float passes[2][4] = {{0.2f, 1.5f, -1.0f, 3.0f}, {0.6f, 1.5f, -3.0f, 0.0f}};
    for (const auto& p : passes) {
        block.assign(p, p + 4);
        accum.accumulate(nullptr, FloatAccumBuffer::kAllRows);
    }
    accum.resolve(false);
    EXPECT_FLOAT_EQ(block[0], 0.4f);
    EXPECT_FLOAT_EQ(block[1], 1.0f);   // 1.5 on average, limited
    EXPECT_FLOAT_EQ(block[2], -2.0f);  // negative values stay
    EXPECT_FLOAT_EQ(block[3], 1.0f);
}

TEST(FloatAccumBuffer, RowModesAddTheirRowsAndEveryPassCounts) {
    struct Case {
        int mode;
        std::vector<float> expectedBlue;  // per row, after one pass of blue 0.8 over 0.2 sums
    };
    // One full pass of 0.2, then one pass of 0.8 in the mode: rows it takes average 0.5, the
    // others 0.1 (0.2 over two passes).
    const Case cases[] = {
        {FloatAccumBuffer::kAllRows, {0.5f, 0.5f, 0.5f}},
        {FloatAccumBuffer::kEvenRows, {0.5f, 0.1f, 0.5f}},
        {FloatAccumBuffer::kOddRows, {0.1f, 0.5f, 0.1f}},
        {7, {0.1f, 0.1f, 0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        std::vector<float> block = patterned(2, 3, 0.2f);
        FloatAccumBuffer accum(2, 3, 0, block.data());
        accum.accumulate(nullptr, FloatAccumBuffer::kAllRows);
        const std::vector<float> second = patterned(2, 3, 0.8f);
        std::copy(second.begin(), second.end(), block.begin());  // drawn over the same block
        accum.accumulate(nullptr, c.mode);
        EXPECT_EQ(accum.passCount(), 2);
        accum.resolve(false);
        for (int y = 0; y < 3; ++y) EXPECT_NEAR(block[(y * 2 + 1) * 4 + 2], c.expectedBlue[y], 1e-6);
    }
}

TEST(FloatAccumBuffer, ResolveWithoutPassesFlipAndResetPassCount) {
    std::vector<float> block = patterned(1, 3, 0.5f);
    FloatAccumBuffer fresh(1, 3, 0, block.data());
    fresh.resolve(false);
    for (float v : block) EXPECT_EQ(v, 0.0f);  // the zero sums, unscaled

    block = patterned(1, 3, 0.5f);
    FloatAccumBuffer accum(1, 3, 0, block.data());
    accum.accumulate(nullptr, FloatAccumBuffer::kAllRows);
    accum.accumulate(nullptr, FloatAccumBuffer::kAllRows);
    accum.resetPassCount();
    accum.resolve(true);  // the sums are twice the pass, now divided by 1, bottom row first
    const float green[3] = {0.4f, 0.2f, 0.0f};
    for (int y = 0; y < 3; ++y) {
        EXPECT_NEAR(block[y * 4 + 1], green[y], 1e-6) << y;
        EXPECT_FLOAT_EQ(block[y * 4 + 2], 1.0f) << y;  // 2 x 0.5, limited
    }
}

TEST(FloatAccumBuffer, NoPixelBlockCountsPassesAndWritesNothing) {
    FloatAccumBuffer accum(4, 4, 0, nullptr);
    accum.accumulate(nullptr, FloatAccumBuffer::kAllRows);
    accum.resolve(false);
    EXPECT_EQ(accum.passCount(), 1);
    FloatAccumBuffer empty(-3, 2, 0, nullptr);
    EXPECT_EQ(empty.width(), 0);
}

TEST(FloatAccumBuffer, NormalizeByAlphaScalesColourByPassesOverAlpha) {
    std::vector<float> block = {0.2f, 0.4f, 0.1f, 0.5f, 0.3f, 0.3f, 0.3f, 0.0f};
    FloatAccumBuffer accum(2, 1, 0, block.data());
    accum.accumulate(nullptr, FloatAccumBuffer::kAllRows);
    accum.normalizeByAlpha();
    accum.resolve(false);
    EXPECT_NEAR(block[0], 0.4f, 1e-6);
    EXPECT_NEAR(block[1], 0.8f, 1e-6);
    EXPECT_NEAR(block[3], 0.5f, 1e-6);  // alpha stays
    EXPECT_NEAR(block[4], 0.3f, 1e-6);  // no alpha: left
}

}  // namespace
