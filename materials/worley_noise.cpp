#include "materials/worley_noise.h"

#include <cmath>
#include <limits>

namespace {

// The generator of one cube, seeded from its coordinates (all arithmetic wraps at 32 bits).
class CubeGenerator {
  public:
    CubeGenerator(uint32_t seed, int32_t cx, int32_t cy, int32_t cz)
        : s_(seed + uint32_t(cx) * 65536u + uint32_t(cy) * 256u + uint32_t(cz)) {}
    // 0..1, as a float.
    float next() {
        s_ = s_ * 1103515245u + 12345u;
        return float(double((int32_t(s_) / 65536) & 0x7FFF) / 32767.0);
    }

  private:
    uint32_t s_;
};

// A 32-bit value as an int without overflow in the conversion.
int32_t toCell(double c) {
    const double lo = double(std::numeric_limits<int32_t>::min());
    const double hi = double(std::numeric_limits<int32_t>::max());
    if (!(c > lo)) return std::numeric_limits<int32_t>::min();
    return c < hi ? int32_t(c) : std::numeric_limits<int32_t>::max();
}

// A ring complexity as an int: NaN and values out of range held at the ends.
int32_t truncatedCount(float value) {
    if (!(value > -1e9f)) return 0;
    return value < 1e9f ? int32_t(value) : int32_t(1e9f);
}

}  // namespace

// The order smallest distance values so far, ascending.
struct WorleyNoise::Slots {
    explicit Slots(int order) : count(order < 1 ? 1 : order > 2 ? 2 : order) {}
    double last() const { return value[count - 1]; }
    int count;
    double value[2] = {std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::infinity()};
};

WorleyNoise::WorleyNoise() = default;

WorleyNoise::WorleyNoise(int32_t cellType, int32_t metric, float size, uint32_t seed,
                         float ringComplexity, float exponent, int32_t flatQuality)
    : rings_(PerlinNoise::kSigned, truncatedCount(ringComplexity),
             float(truncatedCount(ringComplexity)), 1.0f, 0.5f, seed),
      cellType_(cellType),
      metric_(metric),
      size_(size),
      seed_(seed),
      ringComplexity_(truncatedCount(ringComplexity)),
      exponent_(exponent / 20.0f + 0.3f),
      flatQuality_(flatQuality < kMaxFlatQuality ? flatQuality : kMaxFlatQuality) {}

WorleyNoise::CubePoints WorleyNoise::cubePoints(int32_t cx, int32_t cy, int32_t cz) const {
    CubeGenerator gen(seed_, cx, cy, cz);
    const double r = gen.next();
    CubePoints out;
    // 2 + 4.5 r at density 3: 2 to 6 points.
    out.count = int(0.5 + 2.0 * kDensity * r + 0.5 * kDensity * (1.0 - r));
    if (out.count < 1) out.count = 1;
    if (out.count > int(out.point.size())) out.count = int(out.point.size());
    for (int i = 0; i < out.count; ++i) {
        const float ra = gen.next(), rb = gen.next(), rc = gen.next();
        out.point[size_t(i)] = {float(cx) + rc, float(cy) + rb, float(cz) + ra};
    }
    return out;
}

double WorleyNoise::distanceValue(double dx, double dy, double dz) const {
    switch (metric_) {
        case kEuclidean:
            return dx * dx + dy * dy + dz * dz;
        case kManhattan:
            return std::fabs(dx) + std::fabs(dy) + std::fabs(dz);
        case kChebyshev:
            return std::fmax(float(std::fabs(dx)),
                             std::fmax(float(std::fabs(dy)), float(std::fabs(dz))));
        case kMinkowski: {
            const double e = exponent_;
            return std::pow(std::fabs(dy), e) + std::pow(std::fabs(dx), e) +
                   std::pow(std::fabs(dz), e);
        }
        default:
            return 0.0;
    }
}

bool WorleyNoise::addCubeSamples(int32_t cx, int32_t cy, int32_t cz, const double p[3],
                                 Slots& slots) const {
    bool inserted = false;
    const CubePoints points = cubePoints(cx, cy, cz);
    for (int n = 0; n < points.count; ++n) {
        const auto& f = points.point[size_t(n)];
        const double d = distanceValue(p[0] - f[0], p[1] - f[1], p[2] - f[2]);
        // The first slot holding a greater value takes it (a tie does not displace).
        for (int i = 0; i < slots.count; ++i)
            if (slots.value[i] > d) {
                for (int k = slots.count - 1; k > i; --k)
                    slots.value[k] = slots.value[k - 1];
                slots.value[i] = d;
                inserted = true;
                break;
            }
    }
    return inserted;
}

float WorleyNoise::search(const double point[3], int order) const {
    double p[3], lower[3], upper[3];
    int32_t c[3];
    for (int a = 0; a < 3; ++a) {
        p[a] = point[a] + 1e-7;
        const double cell = std::floor(p[a]);
        c[a] = toCell(cell);
        lower[a] = (p[a] - cell) * (p[a] - cell);
        upper[a] = (1.0 - (p[a] - cell)) * (1.0 - (p[a] - cell));
    }
    Slots slots(order);
    int32_t winner[3] = {c[0], c[1], c[2]};
    auto visit = [&](int i, int j, int k) {
        // Cube coordinates wrap at 32 bits, as the generator's arithmetic does.
        const int32_t at[3] = {int32_t(uint32_t(c[0]) + uint32_t(i)),
                               int32_t(uint32_t(c[1]) + uint32_t(j)),
                               int32_t(uint32_t(c[2]) + uint32_t(k))};
        if (addCubeSamples(at[0], at[1], at[2], p, slots))
            for (int a = 0; a < 3; ++a)
                winner[a] = at[a];
    };
    visit(0, 0, 0);
    // The six face neighbours: +x, -x, +y, -y, +z, -z.
    for (int a = 0; a < 3; ++a)
        for (int side : {1, -1})
            if ((side > 0 ? upper[a] : lower[a]) < slots.last())
                visit(a == 0 ? side : 0, a == 1 ? side : 0, a == 2 ? side : 0);
    // The edge and corner neighbours.
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            for (int k = -1; k <= 1; ++k) {
                if (std::abs(i) + std::abs(j) + std::abs(k) < 2) continue;
                const int offsets[3] = {i, j, k};
                double faces = 0.0;
                for (int a = 0; a < 3; ++a)
                    if (offsets[a] != 0) faces += offsets[a] < 0 ? lower[a] : upper[a];
                if (faces < slots.last()) visit(i, j, k);
            }
    if (cellType_ == kFlat) return cellValue(winner[0], winner[1], winner[2]);
    return float(slots.last());
}

float WorleyNoise::cellValue(int32_t cx, int32_t cy, int32_t cz) {
    const uint32_t h = uint32_t(cy) * 1579889981u + uint32_t(cx) * 1222608929u -
                       uint32_t(cz) * 746234193u + 12345u;
    return float(double((int32_t(h) / 65536) & 0x7FFF) / 32767.0);
}

float WorleyNoise::flatValue(const double point[3]) const {
    const int q = flatQuality_;
    if (q <= 1) return search(point, 1);
    // q samples per axis, a small step apart: a mean that softens the cell borders.
    const int lo = -((q - 1) / 2), hi = q / 2;
    double sum = 0.0;
    for (int j = lo; j <= hi; ++j)
        for (int i = lo; i <= hi; ++i) {
            const double at[3] = {point[0] + i * double(kFlatStep),
                                  point[1] + j * double(kFlatStep), point[2]};
            sum += search(at, 1);
        }
    return float(sum / (double(q) * double(q)));
}

float WorleyNoise::evaluate(double point[3]) const {
    for (int a = 0; a < 3; ++a)
        point[a] /= size_;
    // A point off the number line (or a size of 0) has no cell.
    if (!std::isfinite(point[0]) || !std::isfinite(point[1]) || !std::isfinite(point[2]))
        return 0.0f;
    const float value = cellularValue(point);
    // Far beyond the cubes an int can number, the distances overflow.
    return std::isfinite(value) ? value : 0.0f;
}

float WorleyNoise::cellularValue(const double point[3]) const {
    switch (cellType_) {
        case kSoft:
            return float(std::sqrt(search(point, 1)));
        case kHard:
            return float(std::sqrt(search(point, 2)) - std::sqrt(search(point, 1)));
        case kRings: {
            const float dist = float(std::sqrt(search(point, 1)));
            float at[2] = {dist, dist};
            return (rings_.fractal2(at) + 1.0f) * 0.5f;
        }
        case kFlat:
            return flatValue(point);
        default:
            return 0.0f;
    }
}
