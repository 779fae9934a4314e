#include "materials/image_filters.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <vector>

#include "core/errors.h"
#include "materials/raster_image.h"

namespace {

constexpr double kZeros[4] = {0, 0, 0, 0};
// Below this alpha a pixel counts as transparent in the box blurs.
constexpr float kVisibleAlpha = 0.001f;

template <typename T>
std::unique_ptr<T[]> allocateArray(size_t count) {
    std::unique_ptr<T[]> block(new (std::nothrow) T[count > 0 ? count : 1]);
    if (!block) throwAllocationFailure();
    return block;
}

void normalise(float* kernel, int count) {
    float sum = 0.0f;
    for (int i = 0; i < count; ++i)
        sum += kernel[i];
    if (sum > 0.0f) {
        const float k = 1.0f / sum;
        for (int i = 0; i < count; ++i)
            kernel[i] *= k;
    }
}

// w = 2^(-2 (x^2 + y^2)) at the given positions, in single precision, normalised.
void buildKernel(int n, const float* positions, float* out) {
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const float d = positions[i] * positions[i] + positions[j] * positions[j];
            out[i * n + j] = std::exp2(-2.0f * d);
        }
    }
    normalise(out, n * n);
}

// The integer pixel range of a region (min, max) on one axis, clamped to 0..size - 1.
void regionRange(const double* region, int axis, int size, int* first, int* last) {
    const double lo = region[2 * axis];
    const double hi = region[2 * axis + 1];
    *first = int(std::clamp(std::trunc(lo), 0.0, double(size)));
    *last = int(std::clamp(std::trunc(hi), -1.0, double(size - 1)));
}

bool regionIsEmpty(const double* region) {
    return region[1] < region[0] || region[3] < region[2];
}

}  // namespace

void buildScaledKernel(float s, int n, float* out) {
    std::vector<float> positions(size_t(std::max(1, n)));
    for (int j = 0; j < n; ++j)
        positions[size_t(j)] = n == 1 ? 0.0f : float(j) / s - 1.0f;
    buildKernel(n, positions.data(), out);
}

void buildBlurKernel(int n, float* out) {
    std::vector<float> positions(size_t(std::max(1, n)));
    const float step = n == 1 ? 1.0f : 2.0f / float(n - 1);
    for (int j = 0; j < n; ++j)
        positions[size_t(j)] = n == 1 ? 0.0f : float(j) * step - 1.0f;
    buildKernel(n, positions.data(), out);
}

void convolvePixel(const float* kernel, int n, int x, int y, const RasterImage& source,
                   RasterImage& destination) {
    const int half = (n - 1) / 2;
    double sum[4] = {0, 0, 0, 0};
    double transparentWeight = 0.0;
    float p[4];
    for (int sy = y - half; sy <= y + half; ++sy) {
        for (int sx = x - half; sx <= x + half; ++sx) {
            source.getPixel(sx, sy, p);
            const double w = kernel[(sy - y + half) * n + (sx - x + half)];
            if (p[3] == 0.0f) {
                transparentWeight += w;
            } else {
                for (int i = 0; i < 3; ++i)
                    sum[i] += w * p[i];
            }
            sum[3] += w * p[3];
        }
    }
    if (transparentWeight > 0.0 && transparentWeight != 1.0) {
        const double k = 1.0 / (1.0 - transparentWeight);
        for (int i = 0; i < 3; ++i)
            sum[i] *= k;
    }
    float out[4];
    for (int i = 0; i < 4; ++i)
        out[i] = float(std::clamp(sum[i], 0.0, 1.0));
    destination.setPixel(x, y, out);
}

// ---------------------------------------------------------------------------------------------
// SummedAreaTable

void SummedAreaTable::resize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width != width_ || height != height_ || !sums_) {
        const size_t cells = size_t(width) * size_t(height);
        sums_ = allocateArray<double>(cells * 4);
        counts_ = allocateArray<int32_t>(cells);
        width_ = width;
        height_ = height;
    }
}

const double* SummedAreaTable::sums(int x, int y) const {
    if (x < 0 || y < 0) return kZeros;
    return sums_.get() + (size_t(y) * size_t(width_) + size_t(x)) * 4;
}

int32_t SummedAreaTable::count(int x, int y) const {
    if (x < 0 || y < 0) return 0;
    return counts_[size_t(y) * size_t(width_) + size_t(x)];
}

// ---------------------------------------------------------------------------------------------
// The kernel blur

int RasterImage::blur(float radius, double* region) {
    if (!pixels_ || width_ < 1 || height_ < 1) return 0;
    const int n = std::max(1, 2 * int(std::ceil(radius - 0.5f)) + 1);
    const int half = (n - 1) / 2;
    std::vector<float> kernel(size_t(n) * size_t(n));
    buildScaledKernel(radius, n, kernel.data());

    int x0 = 0, x1 = width_ - 1, y0 = 0, y1 = height_ - 1;
    if (region) {
        if (regionIsEmpty(region)) {
            region[0] = region[2] = 0.0;
            region[1] = width_ - 1;
            region[3] = height_ - 1;
        }
        region[0] -= n;
        region[1] += n;
        region[2] -= n;
        region[3] += n;
        regionRange(region, 0, width_, &x0, &x1);
        regionRange(region, 1, height_, &y0, &y1);
    }
    if (x0 > x1 || y0 > y1) return 0;

    // The kernel is the outer product of one row of weights with itself, so the blur runs as a
    // horizontal pass and a vertical pass. The weights are the kernel's own: its middle row,
    // renormalised.
    std::vector<double> w1(static_cast<size_t>(n));
    double total = 0.0;
    for (int j = 0; j < n; ++j)
        total += w1[size_t(j)] = kernel[size_t(half) * n + j];
    for (double& w : w1)
        w /= total;

    // Horizontal pass over the rows the vertical pass will read: per pixel the weighted colour of
    // the visible pixels, the weighted alpha and the weight of the fully transparent pixels.
    const int rowFirst = std::max(0, y0 - half);
    const int rowLast = std::min(height_ - 1, y1 + half);
    const int columns = x1 - x0 + 1;
    constexpr int kTerms = 5;
    std::vector<float> pass;
    std::vector<float> row(size_t(width_) * 4);
    try {
        pass.resize(size_t(rowLast - rowFirst + 1) * size_t(columns) * kTerms);
    } catch (const std::bad_alloc&) {
        throwAllocationFailure();
    }
    for (int y = rowFirst; y <= rowLast; ++y) {
        readRow(y, row.data());
        float* out = &pass[size_t(y - rowFirst) * size_t(columns) * kTerms];
        for (int x = x0; x <= x1; ++x, out += kTerms) {
            double s[kTerms] = {0, 0, 0, 0, 0};
            for (int j = 0; j < n; ++j) {
                const int sx = std::clamp(x + j - half, 0, width_ - 1);
                const float* p = &row[4 * size_t(sx)];
                const double w = w1[size_t(j)];
                if (p[3] == 0.0f) {
                    s[4] += w;
                } else {
                    s[0] += w * p[0];
                    s[1] += w * p[1];
                    s[2] += w * p[2];
                }
                s[3] += w * p[3];
            }
            for (int i = 0; i < kTerms; ++i)
                out[i] = float(s[i]);
        }
    }

    // Vertical pass, written row by row over the image (the horizontal pass holds all it reads).
    for (int y = y0; y <= y1; ++y) {
        readRow(y, row.data());
        for (int x = x0; x <= x1; ++x) {
            double s[kTerms] = {0, 0, 0, 0, 0};
            for (int i = 0; i < n; ++i) {
                const int sy = std::clamp(y + i - half, 0, height_ - 1);
                const float* h =
                    &pass[(size_t(sy - rowFirst) * size_t(columns) + size_t(x - x0)) * kTerms];
                const double w = w1[size_t(i)];
                for (int t = 0; t < kTerms; ++t)
                    s[t] += w * h[t];
            }
            const double z = s[4];
            const double k = (z > 0.0 && z != 1.0) ? 1.0 / (1.0 - z) : 1.0;
            float* p = &row[4 * size_t(x)];
            for (int i = 0; i < 3; ++i)
                p[i] = float(std::clamp(s[i] * k, 0.0, 1.0));
            p[3] = float(std::clamp(s[3], 0.0, 1.0));
            noteAlpha(p[3]);
        }
        writeRow(y, row.data());
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The box blurs

void RasterImage::buildSummedArea(SummedAreaTable& table, int channels) const {
    if (!pixels_) return;
    table.resize(width_, height_);
    std::vector<float> row(size_t(width_) * 4);
    for (int y = 0; y < height_; ++y) {
        readRow(y, row.data());
        double* sums = table.row(y);
        int32_t* counts = table.countRow(y);
        const double* below = y > 0 ? table.row(y - 1) : nullptr;
        const int32_t* belowCounts = y > 0 ? table.countRow(y - 1) : nullptr;
        double run[4] = {0, 0, 0, 0};
        int32_t runCount = 0;
        for (int x = 0; x < width_; ++x) {
            const float* p = &row[4 * size_t(x)];
            if (p[3] >= kVisibleAlpha) {
                for (int i = 0; i < 3; ++i) {
                    if (channels & (1 << i)) run[i] += p[i];
                }
                // Alpha is summed whether or not it is blurred: the blend of the two boxes
                // looks at it.
                run[3] += p[3];
                ++runCount;
            }
            for (int i = 0; i < 4; ++i)
                sums[4 * x + i] = run[i] + (below ? below[4 * x + i] : 0.0);
            counts[x] = runCount + (belowCounts ? belowCounts[x] : 0);
        }
    }
}

void RasterImage::boxBlur(float radius, double* region, int channels, SummedAreaTable* table,
                          const double* reciprocals, int reciprocalCount) {
    if (!pixels_ || width_ < 1 || height_ < 1) return;
    const bool single = (channels & kBlurSingleBox) != 0;
    const int n = int(radius);
    if (radius <= 0.0f || (single && n <= 0)) return;
    const int half = n / 2;
    const int nearReach = half + ((single && (n & 1)) ? 1 : 0);
    const int farOffset = half + 1;
    const double frac = (double(radius) - 2.0 * half) * 0.5;

    SummedAreaTable ownTable;
    if (!table) table = &ownTable;
    std::vector<double> ownReciprocals;
    if (!reciprocals) {
        reciprocalCount = (n + 2) * (n + 2) * 3;
        ownReciprocals.resize(size_t(reciprocalCount));
        ownReciprocals[0] = 1.0;
        for (int k = 1; k < reciprocalCount; ++k)
            ownReciprocals[size_t(k)] = 1.0 / k;
        reciprocals = ownReciprocals.data();
    }
    auto reciprocal = [&](int64_t k) {
        if (k < reciprocalCount) return reciprocals[k];
        return k > 0 ? 1.0 / double(k) : reciprocals[0];
    };

    int x0 = 0, x1 = width_ - 1, y0 = 0, y1 = height_ - 1;
    if (region) {
        if (regionIsEmpty(region)) {
            region[0] = -1.0 - n;
            region[1] = width_ + 1.0 + n;
            region[2] = -1.0 - n;
            region[3] = height_ + 1.0 + n;
        } else {
            region[0] -= n + 1;
            region[1] += n + 1;
            region[2] -= n + 1;
            region[3] += n + 1;
        }
        regionRange(region, 0, width_, &x0, &x1);
        regionRange(region, 1, height_, &y0, &y1);
    }
    if (x0 > x1 || y0 > y1) return;

    buildSummedArea(*table, channels);
    const SummedAreaTable& sat = *table;

    // The box around (x, y) reaching `reach` pixels towards the far corner and `offset` - 1
    // towards the near one: the sum, the counted pixels and the area. The near corner may sit at
    // -1, so that the first row and column of the image take part like any other.
    struct Box {
        double color[3];
        double alpha;
    };
    auto box = [&](int x, int y, int reach, int offset) {
        const int bx0 = std::max(x - offset, -1);
        const int by0 = std::max(y - offset, -1);
        const int bx1 = std::min(x + reach, width_ - 1);
        const int by1 = std::min(y + reach, height_ - 1);
        const double* a = sat.sums(bx1, by1);
        const double* b = sat.sums(bx0, by0);
        const double* c = sat.sums(bx0, by1);
        const double* d = sat.sums(bx1, by0);
        const int64_t count = int64_t(sat.count(bx1, by1)) + sat.count(bx0, by0) -
                              sat.count(bx0, by1) - sat.count(bx1, by0);
        const int64_t area = int64_t(bx1 - bx0) * int64_t(by1 - by0);
        Box result;
        const double perCount = reciprocal(count);
        for (int i = 0; i < 3; ++i)
            result.color[i] = (a[i] + b[i] - c[i] - d[i]) * perCount;
        result.alpha = (a[3] + b[3] - c[3] - d[3]) * reciprocal(area);
        return result;
    };

    std::vector<float> row(size_t(width_) * 4);
    for (int y = y0; y <= y1; ++y) {
        readRow(y, row.data());
        for (int x = x0; x <= x1; ++x) {
            const Box b1 = box(x, y, nearReach, farOffset);
            double color[3] = {b1.color[0], b1.color[1], b1.color[2]};
            double alpha = b1.alpha;
            if (!single) {
                const Box b2 = box(x, y, nearReach + 1, farOffset + 1);
                const bool visible1 = b1.alpha >= kVisibleAlpha;
                const bool visible2 = b2.alpha >= kVisibleAlpha;
                alpha = b2.alpha * frac + b1.alpha * (1.0 - frac);
                for (int i = 0; i < 3; ++i) {
                    if (visible1 && visible2) {
                        color[i] = b2.color[i] * frac + b1.color[i] * (1.0 - frac);
                    } else if (!visible1) {
                        color[i] = b2.color[i];
                    }
                }
            }
            float* p = &row[4 * size_t(x)];
            for (int i = 0; i < 3; ++i) {
                if (channels & (1 << i)) p[i] = float(std::clamp(color[i], 0.0, 1.0));
            }
            if (channels & kBlurAlpha) {
                p[3] = float(std::clamp(alpha, 0.0, 1.0));
                noteAlpha(p[3]);
            }
        }
        writeRow(y, row.data());
    }
}

int RasterImage::smoothBlur(float radius, double* region, int channels) {
    const float reduced = radius * 0.6666666865f;
    if (reduced <= 0.0f || !pixels_) return 0;
    const int reach = int(std::ceil(reduced)) + 3;
    std::vector<double> reciprocals(size_t(reach) * size_t(reach) * 3);
    reciprocals[0] = 0.0;
    for (size_t k = 1; k < reciprocals.size(); ++k)
        reciprocals[k] = 1.0 / double(k);
    SummedAreaTable table;
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(reduced, region, channels, &table, reciprocals.data(), int(reciprocals.size()));
    }
    return 0;
}
