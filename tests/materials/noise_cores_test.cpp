// The noise cores: gradient noise (deterministic per seed, zero on the lattice, continuous,
// bounded, its fractal sum and bad parameters) and cellular noise (the pruned nearest-point
// search against a brute-force search over every feature point of the 27 surrounding cubes, for
// tables of points, metrics and looks).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "materials/perlin_noise.h"
#include "materials/worley_noise.h"

namespace {

// The nearest and second-nearest distance values of the point over all feature points of the 27
// cubes around it, and the cube of the nearest.
struct BruteForce {
    double f1 = std::numeric_limits<double>::infinity();
    double f2 = std::numeric_limits<double>::infinity();
    int32_t nearest[3] = {0, 0, 0};
};

BruteForce bruteForceCells(const WorleyNoise& w, const double point[3]) {
    BruteForce b;
    double p[3];
    int32_t c[3];
    for (int a = 0; a < 3; ++a) {
        p[a] = point[a] + 1e-7;
        c[a] = int32_t(std::floor(p[a]));
    }
    std::vector<double> all;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            for (int k = -1; k <= 1; ++k) {
                const auto pts = w.cubePoints(c[0] + i, c[1] + j, c[2] + k);
                for (int n = 0; n < pts.count; ++n) {
                    const auto& f = pts.point[size_t(n)];
                    const double d = w.distanceValue(p[0] - f[0], p[1] - f[1], p[2] - f[2]);
                    if (d < b.f1) {
                        b.nearest[0] = c[0] + i;
                        b.nearest[1] = c[1] + j;
                        b.nearest[2] = c[2] + k;
                    }
                    all.push_back(d);
                    b.f1 = std::min(b.f1, d);
                }
            }
    std::sort(all.begin(), all.end());
    b.f2 = all[1];
    return b;
}

}  // namespace

TEST(PerlinNoiseCore, DeterministicPerSeedAndZeroOnTheLattice) {
    const PerlinNoise a(1, 5, 5.0f, 1.0f, 0.5f, 50), b(1, 5, 5.0f, 1.0f, 0.5f, 50);
    const PerlinNoise other(1, 5, 5.0f, 1.0f, 0.5f, 51);
    int differing = 0;
    for (int i = 0; i < 200; ++i) {
        const float x = -40.0f + 0.37f * float(i), y = 3.1f - 0.21f * float(i);
        EXPECT_EQ(a.noise2(x, y), b.noise2(x, y));
        if (a.noise2(x, y) != other.noise2(x, y)) ++differing;
    }
    EXPECT_GT(differing, 190);
    // The lattice: a permutation of 0..1023, repeated after the table.
    std::vector<bool> seen(PerlinNoise::kTableSize, false);
    for (int i = 0; i < PerlinNoise::kTableSize; ++i) {
        const int v = a.permutation(i);
        ASSERT_TRUE(v >= 0 && v < PerlinNoise::kTableSize);
        EXPECT_FALSE(seen[size_t(v)]);
        seen[size_t(v)] = true;
    }
    for (int i = 0; i < PerlinNoise::kTableSize + 2; ++i) {
        EXPECT_EQ(a.permutation(PerlinNoise::kTableSize + i), a.permutation(i));
        const auto g = a.gradient2(i);
        EXPECT_NEAR(g[0] * g[0] + g[1] * g[1], 1.0f, 1e-5) << i;
    }
    for (const float x :
         {-4095.0f, -17.0f, -1.0f, 0.0f, 1.0f, 2.0f, 511.0f, 1023.0f, 1024.0f, 9999.0f})
        for (const float y : {-3.0f, 0.0f, 6.0f, 2047.0f})
            EXPECT_EQ(a.noise2(x, y), 0.0f) << x << "," << y;
}

TEST(PerlinNoiseCore, ContinuousAndBounded) {
    const PerlinNoise n(1, 1, 1.0f, 1.0f, 0.5f, 7);
    // With unit gradients the noise stays within sqrt(1/2), and its slope within 4 (the corner
    // terms' slopes of at most 1 plus the fade's slope of at most 1.875 over differences of at
    // most 2 sqrt(1/2) / 2 per axis): neighbouring samples h apart differ by less than 4 h.
    const float h = 1.0f / 512.0f;
    float largest = 0.0f, steepest = 0.0f;
    for (int i = 0; i < 4000; ++i) {
        // Across lattice lines too: every 512th step lands on one.
        const float x = -7.0f + h * float(i), y = 2.5f + 0.3f * std::sin(float(i) * 0.01f);
        const float v = n.noise2(x, y);
        largest = std::max(largest, std::fabs(v));
        steepest = std::max(
            {steepest, std::fabs(n.noise2(x + h, y) - v), std::fabs(n.noise2(x, y + h) - v)});
    }
    EXPECT_LE(largest, std::sqrt(0.5f) + 1e-5f);
    EXPECT_GT(largest, 0.2f);  // not flat
    EXPECT_LT(steepest, 4.0f * h);
}

TEST(PerlinNoiseCore, FractalSumTypesOctavesAndBadParameters) {
    struct Case {
        int sumType, octaves;
        float frequency;
        bool zero, nonNegative;
    };
    const Case cases[] = {
        {1, 0, 1, true, false},           {1, -3, 1, true, false},  {0, 5, 1, true, false},
        {4, 5, 1, true, false},           {2, 5, 1, false, true},   {3, 5, 1, false, true},
        {1, 100, 1, false, false},        {2, 100, 3, false, true}, {1, 5, 1e30f, false, false},
        {1, 1000000000, 2, false, false},
    };
    for (const Case& c : cases) {
        const PerlinNoise n(c.sumType, c.octaves, c.frequency, 1.0f, 0.5f, 3);
        for (int i = 0; i < 50; ++i) {
            float p[2] = {0.13f * float(i) - 2.0f, 0.71f * float(i) + 0.3f};
            const float v = n.fractal2(p);
            SCOPED_TRACE(testing::Message() << "sum " << c.sumType << " octaves " << c.octaves);
            EXPECT_TRUE(std::isfinite(v));
            if (c.zero) {
                EXPECT_EQ(v, 0.0f);
            }
            if (c.nonNegative) {
                EXPECT_GE(v, 0.0f);
            }
            // A sum of octaves of weights 1, 1/2, 1/4, ... stays within twice the bound.
            EXPECT_LE(std::fabs(v), 2.0f * std::sqrt(0.5f) + 1e-4f);
        }
    }
    // The point ends at its coordinates times the frequency, times the lacunarity per octave.
    const PerlinNoise four(1, 4, 3.0f, 1.0f, 0.5f, 3);
    float p[2] = {0.25f, -1.5f};
    four.fractal2(p);
    EXPECT_FLOAT_EQ(p[0], 0.25f * 3.0f * 16.0f);
    EXPECT_FLOAT_EQ(p[1], -1.5f * 3.0f * 16.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    float q[2] = {nan, 1.0f};
    EXPECT_EQ(four.fractal2(q), 0.0f);
    EXPECT_EQ(four.noise2(std::numeric_limits<float>::infinity(), 0.5f), 0.0f);
    EXPECT_TRUE(std::isfinite(four.noise2(-1e9f, 3e9f)));
}

TEST(WorleyNoiseCore, SearchEqualsBruteForce) {
    const double points[][3] = {{0.5, 0.5, 0.0},    {0.01, 0.99, 0.0},    {3.7, -2.2, 0.0},
                                {-0.3, -7.9, 0.0},  {12.5, 4.25, 0.6},    {-5.95, 0.05, -0.5},
                                {100.1, 99.9, 0.0}, {0.999, 0.001, 0.999}};
    for (int metric = WorleyNoise::kEuclidean; metric <= WorleyNoise::kMinkowski; ++metric)
        for (uint32_t seed : {1u, 50u, 72u}) {
            const WorleyNoise w(WorleyNoise::kSoft, metric, 1.0f, seed, 5.0f, 10.0f, 1);
            for (const auto& pt : points) {
                const BruteForce b = bruteForceCells(w, pt);
                SCOPED_TRACE(testing::Message() << "metric " << metric << " seed " << seed << " at "
                                                << pt[0] << "," << pt[1] << "," << pt[2]);
                EXPECT_EQ(w.search(pt, 1), float(b.f1));
                EXPECT_EQ(w.search(pt, 2), float(b.f2));
            }
        }
}

TEST(WorleyNoiseCore, LooksOverTheSearch) {
    const double at[3] = {2.3, -1.6, 0.0};
    struct Case {
        int type;
        float size;
    };
    for (const Case c : {Case{WorleyNoise::kSoft, 0.5f}, Case{WorleyNoise::kHard, 0.25f},
                         Case{WorleyNoise::kFlat, 1.0f}, Case{WorleyNoise::kRings, 0.2f}}) {
        const WorleyNoise w(c.type, WorleyNoise::kEuclidean, c.size, 9, 5.0f, 5.0f, 1);
        const double scaled[3] = {at[0] / c.size, at[1] / c.size, at[2] / c.size};
        const BruteForce b = bruteForceCells(w, scaled);
        double point[3] = {at[0], at[1], at[2]};
        const float v = w.evaluate(point);
        EXPECT_DOUBLE_EQ(point[0], scaled[0]);  // divided by the size in place
        SCOPED_TRACE(c.type);
        switch (c.type) {
            case WorleyNoise::kSoft:
                EXPECT_FLOAT_EQ(v, std::sqrt(float(b.f1)));
                break;
            case WorleyNoise::kHard:
                EXPECT_NEAR(v, std::sqrt(b.f2) - std::sqrt(b.f1), 1e-6);
                EXPECT_GE(v, 0.0f);
                break;
            case WorleyNoise::kFlat:
                EXPECT_EQ(v, WorleyNoise::cellValue(b.nearest[0], b.nearest[1], b.nearest[2]));
                break;
            default:
                EXPECT_GE(v, -0.5f);
                EXPECT_LE(v, 1.5f);
        }
    }
    // The Minkowski exponent from the editor's range; an unknown metric makes every distance 0.
    EXPECT_FLOAT_EQ(WorleyNoise(1, 4, 1, 1, 5, 2, 1).exponent(), 0.4f);
    const WorleyNoise none(WorleyNoise::kSoft, 9, 1.0f, 1, 5.0f, 5.0f, 1);
    double p[3] = {0.4, 0.4, 0.0};
    EXPECT_EQ(none.evaluate(p), 0.0f);
    // Flat quality 3 averages 9 cell values, so the result is a mean of the cell levels.
    const WorleyNoise flat3(WorleyNoise::kFlat, 1, 1.0f, 1, 5.0f, 5.0f, 3);
    double q[3] = {0.5, 0.5, 0.0};
    const float mean = flat3.evaluate(q);
    EXPECT_GE(mean, 0.0f);
    EXPECT_LE(mean, 1.0f);
}

TEST(WorleyNoiseCore, DeterministicSeededAndSafeOnBadInput) {
    const WorleyNoise a(1, 1, 0.5f, 50, 5.0f, 5.0f, 1), b(1, 1, 0.5f, 50, 5.0f, 5.0f, 1);
    const WorleyNoise moved(1, 1, 0.5f, 51, 5.0f, 5.0f, 1);
    int differing = 0;
    for (int i = 0; i < 100; ++i) {
        double p[3] = {0.173 * i, -0.31 * i, 0.0}, q[3] = {p[0], p[1], 0.0},
               r[3] = {p[0], p[1], 0.0};
        const float va = a.evaluate(p);
        EXPECT_EQ(va, b.evaluate(q));
        if (va != moved.evaluate(r)) ++differing;
    }
    EXPECT_GT(differing, 90);
    const auto pts = a.cubePoints(4, -2, 0);
    EXPECT_GE(pts.count, 2);
    EXPECT_LE(pts.count, 6);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Points off the number line or far out, a size of 0, huge ring and flat counts: finite.
    for (const double v : {nan, 1e300, -1e300, 3e9})
        for (int type = 1; type <= 4; ++type)
            for (const float size : {1.0f, 0.0f}) {
                const WorleyNoise w(type, 1, size, 1, 1e9f, 5.0f, 1000000);
                double p[3] = {v, 0.5, 0.0};
                EXPECT_TRUE(std::isfinite(w.evaluate(p))) << type << " at " << v;
            }
}
