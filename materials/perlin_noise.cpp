#include "materials/perlin_noise.h"

#include <cmath>
#include <utility>

namespace {

constexpr int kPerlinMask = PerlinNoise::kTableSize - 1;

// One coordinate's lattice cell and the offsets from its two corners.
struct LatticeCoordinate {
    int b0 = 0, b1 = 1;
    float r0 = 0.0f, r1 = -1.0f;
};

LatticeCoordinate latticeCoordinate(float c) {
    LatticeCoordinate l;
    const float t = c + 4096.0f;
    if (std::fabs(t) < 2.0e9f) {
        const int n = int(t);  // toward zero: the floor for every c above -4096
        l.b0 = n & kPerlinMask;
        l.r0 = t - float(n);
    } else {
        // Beyond the range of an int a float has no fraction: only the cell is left.
        double cell = std::fmod(double(t), double(PerlinNoise::kTableSize));
        if (cell < 0.0) cell += PerlinNoise::kTableSize;
        l.b0 = int(cell) & kPerlinMask;
    }
    l.b1 = (l.b0 + 1) & kPerlinMask;
    l.r1 = l.r0 - 1.0f;
    return l;
}

// 6t^5 - 15t^4 + 10t^3, in double, stored as a float.
float perlinFade(float t) {
    const double d = t;
    return float(d * d * d * (d * (d * 6.0 - 15.0) + 10.0));
}

float perlinDot(const std::array<float, 2>& g, float x, float y) {
    return g[0] * x + g[1] * y;
}

void normaliseGradient(std::array<float, 2>& v) {
    float sum = 0.0f;
    for (float c : v)
        sum += c * c;
    // A drawn zero vector has no direction: it stays zero.
    if (sum <= 0.0f) return;
    const float scale = 1.0f / std::sqrt(sum);
    for (float& c : v)
        c *= scale;
}

}  // namespace

PerlinNoise::PerlinNoise() {
    buildTables();
}

PerlinNoise::PerlinNoise(int32_t sumType, int32_t octaves, float frequency, float amplitude,
                         float persistence, uint32_t seed)
    : sumType_(sumType),
      octaves_(octaves < kMaxOctaves ? octaves : kMaxOctaves),
      frequency_(frequency),
      amplitude_(amplitude),
      persistence_(persistence),
      lacunarity_(1.0f / persistence),
      seed_(seed) {
    buildTables();
}

int PerlinNoise::next() {
    randomState_ = randomState_ * 1103515245u + 12345u;
    return int((randomState_ >> 16) & 0x7FFF);
}

float PerlinNoise::component() {
    return float((next() % 2048) - 1024) / 1024.0f;
}

void PerlinNoise::buildTables() {
    randomState_ = seed_;
    // The 1-D and 3-D draws are part of the sequence: every 2-D gradient depends on them.
    for (int i = 0; i < kTableSize; ++i) {
        permutation_[size_t(i)] = i;
        component();  // the 1-D gradient
        auto& g2 = gradients2_[size_t(i)];
        for (float& c : g2)
            c = component();
        normaliseGradient(g2);
        for (int k = 0; k < 3; ++k)
            component();  // the 3-D gradient
    }
    for (int i = kTableSize - 1; i > 0; --i)
        std::swap(permutation_[size_t(i)], permutation_[size_t(next() % kTableSize)]);
    for (int i = 0; i < kTableSize + 2; ++i) {
        const size_t to = size_t(kTableSize + i), from = size_t(i);
        permutation_[to] = permutation_[from];
        gradients2_[to] = gradients2_[from];
    }
}

float PerlinNoise::noise2(float x, float y) const {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.0f;
    const LatticeCoordinate lx = latticeCoordinate(x), ly = latticeCoordinate(y);
    const int i = permutation_[size_t(lx.b0)], j = permutation_[size_t(lx.b1)];
    const auto& g00 = gradients2_[size_t(permutation_[size_t(i + ly.b0)])];
    const auto& g10 = gradients2_[size_t(permutation_[size_t(j + ly.b0)])];
    const auto& g01 = gradients2_[size_t(permutation_[size_t(i + ly.b1)])];
    const auto& g11 = gradients2_[size_t(permutation_[size_t(j + ly.b1)])];
    const float sx = perlinFade(lx.r0), sy = perlinFade(ly.r0);
    float u = perlinDot(g00, lx.r0, ly.r0), v = perlinDot(g10, lx.r1, ly.r0);
    const float a = u + sx * (v - u);
    u = perlinDot(g01, lx.r0, ly.r1);
    v = perlinDot(g11, lx.r1, ly.r1);
    const float b = u + sx * (v - u);
    return a + sy * (b - a);
}

float PerlinNoise::fractal2(float point[2]) const {
    float result = 0.0f;
    float weight = amplitude_;
    point[0] *= frequency_;
    point[1] *= frequency_;
    for (int octave = 0; octave < octaves_; ++octave) {
        const float n = noise2(point[0], point[1]);
        if (sumType_ == kSigned)
            result += n * weight;
        else if (sumType_ == kAbsolute || sumType_ == kAbsoluteToo)
            result += std::fabs(n) * weight;
        point[0] *= lacunarity_;
        point[1] *= lacunarity_;
        weight *= persistence_;
    }
    return result;
}
