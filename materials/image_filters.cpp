#include "materials/image_filters.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <vector>

#include "materials/raster_image.h"

namespace {

constexpr double kZeros[4] = {0, 0, 0, 0};
// Below this alpha a pixel counts as transparent in the box blurs.
constexpr float kVisibleAlpha = 0.001f;

template <typename T>
std::unique_ptr<T[]> allocateArray(size_t count) {
    return std::unique_ptr<T[]>(new T[count > 0 ? count : 1]);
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

namespace {

// A rolling band of rows of a work buffer: row r lives in slot r mod rows, so the band holds the
// last `rows` rows made. The blurs keep only the rows their windows reach instead of a buffer of
// the whole image.
template <typename T>
class RowBand {
  public:
    RowBand(int rows, size_t rowLength)
        : rows_(rows), length_(rowLength), data_(size_t(rows) * rowLength) {}
    T* row(int r) { return data_.data() + size_t(r % rows_) * length_; }

  private:
    int rows_;
    size_t length_;
    std::vector<T> data_;
};

}  // namespace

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

    // The horizontal pass gives, per pixel, the weighted colour of the visible pixels, the
    // weighted alpha and the weight of the fully transparent pixels. A row is passed before it is
    // overwritten, and a band of n passed rows serves the vertical pass.
    constexpr int kTerms = 5;
    const int columns = x1 - x0 + 1;
    RowBand<float> band(n, size_t(columns) * kTerms);
    const size_t length = size_t(columns) * kTerms;
    std::vector<float> row(size_t(width_) * 4);
    // The terms of a row, widened by half pixels on each side repeating the edge pixels, so that
    // every tap of every pixel is a plain multiply-add over contiguous memory.
    std::vector<float> terms((size_t(width_) + 2 * size_t(half)) * kTerms);
    // Single-precision sums vectorise; a sum of at most n terms each below 1 keeps about seven
    // digits, more than the byte and display conversions need.
    std::vector<float> sum(length);
    std::vector<float> weights(w1.begin(), w1.end());
    auto horizontal = [&](int y) {
        readRow(y, row.data());
        for (int x = -half; x < width_ + half; ++x) {
            const float* p = &row[4 * size_t(std::clamp(x, 0, width_ - 1))];
            float* t = &terms[size_t(x + half) * kTerms];
            const bool clear = p[3] == 0.0f;
            t[0] = clear ? 0.0f : p[0];
            t[1] = clear ? 0.0f : p[1];
            t[2] = clear ? 0.0f : p[2];
            t[3] = p[3];
            t[4] = clear ? 1.0f : 0.0f;
        }
        // Tap j of pixel x reads terms pixel x + j - half, stored at x + j.
        float* out = band.row(y);
        std::fill(out, out + length, 0.0f);
        for (int j = 0; j < n; ++j) {
            const float* source = &terms[size_t(x0 + j) * kTerms];
            const float w = weights[size_t(j)];
            for (size_t k = 0; k < length; ++k)
                out[k] += w * source[k];
        }
    };

    int passed = std::max(0, y0 - half) - 1;
    for (int y = y0; y <= y1; ++y) {
        while (passed < std::min(height_ - 1, y + half))
            horizontal(++passed);
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (int i = 0; i < n; ++i) {
            const float* source = band.row(std::clamp(y + i - half, 0, height_ - 1));
            const float w = weights[size_t(i)];
            for (size_t k = 0; k < length; ++k)
                sum[k] += w * source[k];
        }
        readRow(y, row.data());
        for (int x = x0; x <= x1; ++x) {
            const float* s = &sum[size_t(x - x0) * kTerms];
            const double z = s[4];
            const double k = (z > 0.0 && z != 1.0) ? 1.0 / (1.0 - z) : 1.0;
            float* p = &row[4 * size_t(x)];
            for (int i = 0; i < 3; ++i)
                p[i] = float(std::clamp(double(s[i]) * k, 0.0, 1.0));
            p[3] = std::clamp(s[3], 0.0f, 1.0f);
            noteAlpha(p[3]);
        }
        writeRow(y, row.data());
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The box blurs

namespace {

// One row of the summed-area table from the pixels of image row y and the table's row y - 1
// (null for the first row): the selected colour channels and alpha of the visible pixels, and
// their count.
void summedAreaRow(const float* pixels, int width, int channels, const double* below,
                   const int32_t* belowCounts, double* sums, int32_t* counts) {
    double run[4] = {0, 0, 0, 0};
    int32_t runCount = 0;
    for (int x = 0; x < width; ++x) {
        const float* p = pixels + 4 * size_t(x);
        if (p[3] >= kVisibleAlpha) {
            for (int i = 0; i < 3; ++i) {
                if (channels & (1 << i)) run[i] += p[i];
            }
            // Alpha is summed whether or not it is blurred: the blend of the two boxes looks at
            // it.
            run[3] += p[3];
            ++runCount;
        }
        for (int i = 0; i < 4; ++i)
            sums[4 * x + i] = run[i] + (below ? below[4 * x + i] : 0.0);
        counts[x] = runCount + (belowCounts ? belowCounts[x] : 0);
    }
}

}  // namespace

void RasterImage::buildSummedArea(SummedAreaTable& table, int channels) const {
    if (!pixels_) return;
    table.resize(width_, height_);
    std::vector<float> row(size_t(width_) * 4);
    for (int y = 0; y < height_; ++y) {
        readRow(y, row.data());
        summedAreaRow(row.data(), width_, channels, y > 0 ? table.row(y - 1) : nullptr,
                      y > 0 ? table.countRow(y - 1) : nullptr, table.row(y), table.countRow(y));
    }
}

void RasterImage::boxBlur(float radius, double* region, int channels, const double* reciprocals,
                          int reciprocalCount) {
    if (!pixels_ || width_ < 1 || height_ < 1) return;
    const bool single = (channels & kBlurSingleBox) != 0;
    const int n = int(radius);
    if (radius <= 0.0f || (single && n <= 0)) return;
    const int half = n / 2;
    const int nearReach = half + ((single && (n & 1)) ? 1 : 0);
    const int farOffset = half + 1;
    const double frac = (double(radius) - 2.0 * half) * 0.5;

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

    // The summed-area table over the whole image, kept as a band of the rows the boxes reach:
    // from farOffset + 1 rows above the pixel to nearReach + 1 below. A row of the table is made
    // from its image row before that row is overwritten.
    const int reach = nearReach + (single ? 0 : 1);
    const int offset = farOffset + (single ? 0 : 1);
    const int bandRows = reach + offset + 2;
    RowBand<double> sums(bandRows, size_t(width_) * 4);
    RowBand<int32_t> counts(bandRows, size_t(width_));
    std::vector<float> row(size_t(width_) * 4);
    int made = -1;
    auto makeRow = [&](int y) {
        readRow(y, row.data());
        summedAreaRow(row.data(), width_, channels, y > 0 ? sums.row(y - 1) : nullptr,
                      y > 0 ? counts.row(y - 1) : nullptr, sums.row(y), counts.row(y));
    };

    // The box around (x, y) reaching `boxReach` pixels towards the far corner and
    // `boxOffset` - 1 towards the near one: the average colour of its visible pixels and its
    // average alpha. The near corner may sit at -1, so that the first row and column of the
    // image take part like any other.
    struct Box {
        double color[3];
        double alpha;
    };
    auto box = [&](int x, int y, int boxReach, int boxOffset) {
        const int bx0 = std::max(x - boxOffset, -1);
        const int by0 = std::max(y - boxOffset, -1);
        const int bx1 = std::min(x + boxReach, width_ - 1);
        const int by1 = std::min(y + boxReach, height_ - 1);
        const double* top = by0 >= 0 ? sums.row(by0) : nullptr;
        const double* bottom = sums.row(by1);
        const int32_t* topCounts = by0 >= 0 ? counts.row(by0) : nullptr;
        const int32_t* bottomCounts = counts.row(by1);
        const double* a = bottom + 4 * size_t(bx1);
        const double* b = (top && bx0 >= 0) ? top + 4 * size_t(bx0) : kZeros;
        const double* c = bx0 >= 0 ? bottom + 4 * size_t(bx0) : kZeros;
        const double* d = top ? top + 4 * size_t(bx1) : kZeros;
        const int64_t count = int64_t(bottomCounts[bx1]) +
                              ((top && bx0 >= 0) ? topCounts[bx0] : 0) -
                              (bx0 >= 0 ? bottomCounts[bx0] : 0) - (top ? topCounts[bx1] : 0);
        const int64_t area = int64_t(bx1 - bx0) * int64_t(by1 - by0);
        Box result;
        const double perCount = reciprocal(count);
        for (int i = 0; i < 3; ++i)
            result.color[i] = (a[i] + b[i] - c[i] - d[i]) * perCount;
        result.alpha = (a[3] + b[3] - c[3] - d[3]) * reciprocal(area);
        return result;
    };

    for (int y = y0; y <= y1; ++y) {
        while (made < std::min(height_ - 1, y + reach))
            makeRow(++made);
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
    for (int pass = 0; pass < 3; ++pass)
        boxBlur(reduced, region, channels, reciprocals.data(), int(reciprocals.size()));
    return 0;
}
