#include "materials/image_filters.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <type_traits>
#include <omp.h>
#include <vector>

#include "core/measured_team.h"
#include "materials/pixel_compositing.h"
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

// Two channels of a table cell or a pixel at once: the table's rows and each row's boxes go two
// channels to an instruction (the compiler does not find this itself through the visibility
// tests and clamps). The arithmetic is the same, lane by lane, as on one channel at a time.
using Lanes = double __attribute__((vector_size(16)));
using LanesF = float __attribute__((vector_size(8)));
using LanesMask = int64_t __attribute__((vector_size(16)));

Lanes lanes(const double* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void storeLanes(Lanes v, double* p) { std::memcpy(p, &v, sizeof v); }

// Two floats widened to doubles.
Lanes widened(const float* p) {
    LanesF v;
    std::memcpy(&v, p, sizeof v);
    return __builtin_convertvector(v, Lanes);
}

// The lanes where the mask is set, +0 in the others.
Lanes kept(Lanes v, LanesMask mask) { return Lanes(LanesMask(v) & mask); }

// Clamped to 0..1 (a NaN stays NaN, as std::clamp leaves it) and narrowed to floats.
LanesF narrowed(Lanes v) {
    const Lanes zero = {0.0, 0.0}, one = {1.0, 1.0};
    v = v < zero ? zero : v;
    v = one < v ? one : v;
    return __builtin_convertvector(v, LanesF);
}

// The running sums along an image row, carried from one range of columns to the next: the sums
// of the selected colour channels and of alpha over the visible pixels, and their count.
struct RowRun {
    Lanes rg = {0, 0};
    Lanes ba = {0, 0};
    int32_t count = 0;
};

// Columns [from, to) of a row of the summed-area table: at each pixel, the run carried in from
// the row's start, added to the table's row before it (zeros above the first row). Pixel x is
// pixels[4x ...], its cell sums[4x ...] and counts[x]; run leaves holding the run at column to - 1.
// Cut into ranges, a row gets exactly the sums it gets whole.
void rowRuns(const float* pixels, int from, int to, int channels, const double* before,
             const int32_t* beforeCounts, double* sums, int32_t* counts, RowRun& run) {
    // Alpha is summed whether or not it is blurred: the blend of the two boxes looks at it.
    // A pixel or a channel left out adds +0, which leaves a run as it is (a run is never -0).
    const LanesMask pickRG = {(channels & kBlurRed) ? -1 : 0, (channels & kBlurGreen) ? -1 : 0};
    const LanesMask pickBA = {(channels & kBlurBlue) ? -1 : 0, -1};
    const LanesMask none = {0, 0};
    Lanes runRG = run.rg, runBA = run.ba;
    int32_t runCount = run.count;
    for (int x = from; x < to; ++x) {
        const float* p = pixels + 4 * size_t(x);
        const bool visible = p[3] >= kVisibleAlpha;
        runRG += kept(widened(p), visible ? pickRG : none);
        runBA += kept(widened(p + 2), visible ? pickBA : none);
        runCount += visible ? 1 : 0;
        double* s = sums + 4 * size_t(x);
        const double* b = before + 4 * size_t(x);
        storeLanes(runRG + lanes(b), s);
        storeLanes(runBA + lanes(b + 2), s + 2);
        counts[x] = runCount + beforeCounts[x];
    }
    run = {runRG, runBA, runCount};
}

// The storage of the box blurs' bands, kept on each thread from one blur to the next (a blur
// after another of a like size touches no fresh memory), unless it grew beyond this. The passes
// of a smooth blur run together, each on a band of its own.
constexpr size_t kKeptBandBytes = size_t(64) << 20;
constexpr int kSmoothPasses = 3;
struct BandStorage {
    std::vector<double> sums;
    std::vector<int32_t> counts;
};
BandStorage& bandStorage(int pass) {
    thread_local BandStorage storage[kSmoothPasses];
    return storage[pass];
}

// The rows of the summed-area table that a box blur keeps: a ring of rows, each with a cell of
// zeros before its first pixel, and a row of zeros standing for row -1, so that boxes reaching
// past the top or the left edge read zeros where the whole table has its border.
class SummedBand {
  public:
    SummedBand(int rows, int width, int pass)
        : rows_(rows), stride_(size_t(width) + 1), storage_(bandStorage(pass)) {
        if (storage_.sums.size() < (size_t(rows) + 1) * stride_ * 4)
            storage_.sums.resize((size_t(rows) + 1) * stride_ * 4);
        if (storage_.counts.size() < (size_t(rows) + 1) * stride_)
            storage_.counts.resize((size_t(rows) + 1) * stride_);
        // The borders: the cell before each row and the whole row -1.
        for (int slot = 0; slot < rows; ++slot) {
            std::fill_n(storage_.sums.data() + slot * stride_ * 4, 4, 0.0);
            storage_.counts[slot * stride_] = 0;
        }
        std::fill_n(storage_.sums.data() + rows * stride_ * 4, stride_ * 4, 0.0);
        std::fill_n(storage_.counts.data() + rows * stride_, stride_, 0);
    }
    ~SummedBand() {
        if (storage_.sums.capacity() * sizeof(double) > kKeptBandBytes) storage_ = BandStorage();
    }
    SummedBand(const SummedBand&) = delete;
    SummedBand& operator=(const SummedBand&) = delete;

    int rows() const { return rows_; }
    // Row y of the table (y >= -1); index -1 of the row reads zeros.
    double* sums(int y) { return storage_.sums.data() + slot(y) * stride_ * 4 + 4; }
    int32_t* counts(int y) { return storage_.counts.data() + slot(y) * stride_ + 1; }

  private:
    size_t slot(int y) const { return y < 0 ? size_t(rows_) : size_t(y % rows_); }

    int rows_;
    size_t stride_;
    BandStorage& storage_;
};

// The rows of the table that bound one output row's boxes: the row above the box (-1: zeros)
// and its last row, and the box's height.
struct BoxRows {
    const double* top;
    const double* bottom;
    const int32_t* topCounts;
    const int32_t* bottomCounts;
    int64_t height;
};

// The per-pixel work of the box blur on one row.
class BoxKernel {
  public:
    BoxKernel(int width, int channels, bool single, int nearReach, int farOffset, double frac,
              const double* reciprocals, int reciprocalCount)
        : width_(width),
          single_(single),
          nearReach_(nearReach),
          farOffset_(farOffset),
          frac_(frac),
          reciprocals_(reciprocals),
          reciprocalCount_(reciprocalCount) {
        for (int i = 0; i < 3; ++i)
            colors_[i] = (channels & (1 << i)) != 0;
        alpha_ = (channels & kBlurAlpha) != 0;
    }

    // Blurs the pixels x0 to x1 of the row (read from the image, written back by the caller);
    // true when an alpha written is below 1. With oneBoxWhenVisible a pixel whose near box is
    // visible takes that box alone (see boxBlur).
    bool blurRow(const BoxRows& nearRows, const BoxRows& farRows, float* row, int x0, int x1,
                 bool oneBoxWhenVisible) const {
        const bool all = colors_[0] && colors_[1] && colors_[2] && alpha_;
        if (single_) {
            return all ? blurRowAs<true, true>(nearRows, farRows, row, x0, x1, false)
                       : blurRowAs<true, false>(nearRows, farRows, row, x0, x1, false);
        }
        return all ? blurRowAs<false, true>(nearRows, farRows, row, x0, x1, oneBoxWhenVisible)
                   : blurRowAs<false, false>(nearRows, farRows, row, x0, x1, oneBoxWhenVisible);
    }

  private:
    // A box's average: the colour of its visible pixels and its alpha, as (red, green) and
    // (blue, alpha).
    struct BoxMean {
        Lanes rg;
        Lanes ba;
        double alpha() const { return ba[1]; }
    };

    // One row's boxes of one size: the table rows that bound them, how far they reach each way
    // from their pixel, and 1 / their area where the image's sides do not cut them.
    struct RowBoxes {
        const BoxRows& rows;
        int reach;
        int offset;
        double perWholeArea;
    };

    RowBoxes rowBoxes(const BoxRows& rows, int reach, int offset) const {
        return {rows, reach, offset, reciprocal(int64_t(reach + offset) * rows.height)};
    }

    // The row in three spans: the pixels whose boxes the left side cuts, those whose boxes lie
    // within the image (no clamping and one area for all, which the compiler turns into a tight
    // loop) and those the right side cuts.
    template <bool kSingle, bool kAllChannels>
    bool blurRowAs(const BoxRows& nearRows, const BoxRows& farRows, float* row, int x0, int x1,
                   bool oneBoxWhenVisible) const {
        const RowBoxes nearBoxes = rowBoxes(nearRows, nearReach_, farOffset_);
        const RowBoxes farBoxes = rowBoxes(farRows, nearReach_ + 1, farOffset_ + 1);
        const RowBoxes& widest = kSingle ? nearBoxes : farBoxes;
        // A box around x starts after column x - offset, which must be -1 or more.
        const int from = std::clamp(widest.offset - 1, x0, x1 + 1);
        const int to = std::clamp(width_ - 1 - widest.reach, from - 1, x1);
        auto span = [&](auto cut, int first, int last) {
            return blurSpan<kSingle, kAllChannels, decltype(cut)::value>(
                nearBoxes, farBoxes, row, first, last, oneBoxWhenVisible);
        };
        bool transparent = span(std::true_type(), x0, from - 1);
        transparent |= span(std::false_type(), from, to);
        transparent |= span(std::true_type(), to + 1, x1);
        return transparent;
    }

    // The pixels first to last; kCut: the image's sides may cut their boxes.
    template <bool kSingle, bool kAllChannels, bool kCut>
    bool blurSpan(const RowBoxes& nearBoxes, const RowBoxes& farBoxes, float* row, int first,
                  int last, bool oneBoxWhenVisible) const {
        bool transparent = false;
        for (int x = first; x <= last; ++x) {
            BoxMean mean = box<kCut>(nearBoxes, x);
            if (!kSingle && !(oneBoxWhenVisible && mean.alpha() >= kVisibleAlpha))
                blend(mean, box<kCut>(farBoxes, x));
            transparent |= store<kAllChannels>(mean, row + 4 * size_t(x));
        }
        return transparent;
    }

    // The near box's mean blended with the far box's by frac: alpha always; the colours where
    // both boxes are visible, and the far box's colour stands where the near box is not.
    void blend(BoxMean& mean, const BoxMean& far) const {
        const bool visible1 = mean.alpha() >= kVisibleAlpha;
        const bool visible2 = far.alpha() >= kVisibleAlpha;
        const double alpha = far.alpha() * frac_ + mean.alpha() * (1.0 - frac_);
        if (!visible1) {
            mean = far;
        } else if (visible2) {
            mean.rg = far.rg * frac_ + mean.rg * (1.0 - frac_);
            mean.ba = far.ba * frac_ + mean.ba * (1.0 - frac_);
        }
        mean.ba[1] = alpha;
    }

    // Writes the selected channels, clamped to 0..1; true when the alpha written is below 1.
    template <bool kAllChannels>
    bool store(const BoxMean& mean, float* p) const {
        const LanesF rg = narrowed(mean.rg);
        const LanesF ba = narrowed(mean.ba);
        if (kAllChannels) {
            const float rgba[4] = {rg[0], rg[1], ba[0], ba[1]};
            std::memcpy(p, rgba, sizeof rgba);
            return !(ba[1] >= 1.0f);
        }
        for (int i = 0; i < 2; ++i) {
            if (colors_[i]) p[i] = rg[i];
        }
        if (colors_[2]) p[2] = ba[0];
        if (!alpha_) return false;
        p[3] = ba[1];
        return !(ba[1] >= 1.0f);
    }

    double reciprocal(int64_t k) const {
        if (k < reciprocalCount_) return reciprocals_[k];
        return k > 0 ? 1.0 / double(k) : reciprocals_[0];
    }

    // The box around x reaching `reach` pixels towards the far corner and `offset` - 1 towards
    // the near one: the average colour of its visible pixels and its average alpha.
    template <bool kCut>
    [[gnu::always_inline]] BoxMean box(const RowBoxes& boxes, int x) const {
        const BoxRows& rows = boxes.rows;
        int bx0 = x - boxes.offset;
        int bx1 = x + boxes.reach;
        double perArea = boxes.perWholeArea;
        if (kCut) {
            bx0 = std::max(bx0, -1);
            bx1 = std::min(bx1, width_ - 1);
            perArea = reciprocal(int64_t(bx1 - bx0) * rows.height);
        }
        const double* a = rows.bottom + 4 * ptrdiff_t(bx1);
        const double* b = rows.top + 4 * ptrdiff_t(bx0);
        const double* c = rows.bottom + 4 * ptrdiff_t(bx0);
        const double* d = rows.top + 4 * ptrdiff_t(bx1);
        const int64_t count = int64_t(rows.bottomCounts[bx1]) + rows.topCounts[bx0] -
                              rows.bottomCounts[bx0] - rows.topCounts[bx1];
        const double perCount = reciprocal(count);
        const Lanes perRG = {perCount, perCount};
        const Lanes perBA = {perCount, perArea};
        return {(lanes(a) + lanes(b) - lanes(c) - lanes(d)) * perRG,
                (lanes(a + 2) + lanes(b + 2) - lanes(c + 2) - lanes(d + 2)) * perBA};
    }

    int width_;
    bool single_;
    int nearReach_;
    int farOffset_;
    double frac_;
    const double* reciprocals_;
    int64_t reciprocalCount_;
    bool colors_[3];
    bool alpha_;
};

// 1 / k at entry k (1 at entry 0) for every count of pixels the boxes of a blur of whole radius
// n can hold.
std::vector<double> boxReciprocals(int n) {
    const int count = (n + 2) * (n + 2) * 3;
    std::vector<double> reciprocals(static_cast<size_t>(count));
    reciprocals[0] = 1.0;
    for (int k = 1; k < count; ++k)
        reciprocals[size_t(k)] = 1.0 / k;
    return reciprocals;
}

// The region a box blur of whole radius n changes: the given one widened by the box's reach (a
// region not set yet stands for the whole picture). The pixels to blur, within the picture, into
// x0 ... x1 and y0 ... y1.
void widenBoxRegion(double* region, int n, int width, int height, int& x0, int& x1, int& y0,
                    int& y1) {
    if (regionIsEmpty(region)) {
        region[0] = -1.0 - n;
        region[1] = width + 1.0 + n;
        region[2] = -1.0 - n;
        region[3] = height + 1.0 + n;
    } else {
        region[0] -= n + 1;
        region[1] += n + 1;
        region[2] -= n + 1;
        region[3] += n + 1;
    }
    regionRange(region, 0, width, &x0, &x1);
    regionRange(region, 1, height, &y0, &y1);
}

// The rows of one range of columns, as floats at their x in a row of the whole width: a float
// image in memory is read and written in place; bytes in memory are converted a range at a time
// (so that threads with ranges of the same row never write each other's pixels); a paged image
// goes through whole rows (it is blurred on one thread).
class ColumnRows {
  public:
    ColumnRows(RasterImage& image, int width)
        : image_(image),
          width_(width),
          floats_(image.pixelFormat() == RasterImage::kFloatRGBA
                      ? static_cast<float*>(image.getPixelData())
                      : nullptr),
          bytes_(image.pixelFormat() == RasterImage::kByteRGBA
                     ? static_cast<uint8_t*>(image.getPixelData())
                     : nullptr),
          row_(floats_ ? 0 : size_t(width) * 4) {}

    // Pixels from ... to - 1 of row y.
    float* read(int y, int from, int to) {
        if (floats_) return floats_ + size_t(y) * size_t(width_) * 4;
        if (bytes_) {
            const uint8_t* source = bytes_ + size_t(y) * size_t(width_) * 4;
            for (int x = from; x < to; ++x)
                bytesToFloat(source + 4 * size_t(x), &row_[4 * size_t(x)]);
        } else {
            image_.readRow(y, row_.data());
        }
        return row_.data();
    }
    // Writes back pixels from ... to - 1 of row y, as read and changed.
    void write(int y, int from, int to) {
        if (floats_) return;
        if (bytes_) {
            uint8_t* target = bytes_ + size_t(y) * size_t(width_) * 4;
            for (int x = from; x < to; ++x)
                floatToBytes(&row_[4 * size_t(x)], target + 4 * size_t(x));
        } else {
            image_.writeRow(y, row_.data());
        }
    }

  private:
    RasterImage& image_;
    int width_;
    float* floats_;
    uint8_t* bytes_;
    std::vector<float> row_;
};

// Below this many columns a range is not worth a thread of its own.
constexpr int kMinRangeColumns = 128;

// Waits until another thread's progress reaches the target. The threads of a blur move in step,
// so a wait is short and spins, for up to a few steps' time: a thread woken from sleep starts
// late, and the threads waiting on it in turn would wait longer. A wait that lasts longer (on a
// machine busier than its cores, the thread waited for may be off its core) sleeps until the
// progress moves, leaving the core to the thread it waits for.
void awaitProgress(const std::atomic<int>& progress, int target) {
    constexpr auto kSpinTime = std::chrono::microseconds(250);
    const auto start = std::chrono::steady_clock::now();
    for (int spins = 1;; ++spins) {
        if (progress.load(std::memory_order_acquire) >= target) return;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
        if (spins % 64 == 0 && std::chrono::steady_clock::now() - start > kSpinTime) break;
    }
    for (int seen = progress.load(std::memory_order_acquire); seen < target;
         seen = progress.load(std::memory_order_acquire))
        progress.wait(seen, std::memory_order_acquire);
}

// Moves a thread's progress on, waking any thread asleep on it.
void announceProgress(std::atomic<int>& progress, int value) {
    progress.store(value, std::memory_order_release);
    progress.notify_all();
}

// One box blur, its columns shared out in ranges among the threads. The table is made and the
// picture blurred a block of rows at a time in a single pass: at step k a thread makes block k of
// the table in its range, carrying each row's run in from the range on its left, and blurs the
// output rows whose boxes end in block k - 1. The table rows live in a ring the threads share,
// each writing only its range, so that a range of the ring stays in its thread's cache. Every
// cell is summed exactly as on one thread, so the pixels are the same whatever the number of
// threads.
//
// A thread waits for the range on its left to have made the rows it continues; for the ranges its
// boxes read to have made the rows they end at; and, before it overwrites a row of the ring, for
// those ranges to have blurred every output row that reads it. The blur lags a block behind the
// making so that the rows its boxes read in the neighbouring ranges were made a step before:
// were it to blur block k right after making it, every range would wait for the range on its
// right to make block k, and the making would go from range to range one at a time. The ring
// holds more rows than the boxes span, so each wait is on a step already taken or on a range
// further left: no thread waits in a circle.
class BoxBlurPass {
  public:
    struct Boxes {
        int nearReach, farOffset;
        int reach, offset;  // the farthest any box reaches below and above its pixel
        bool single;
        bool wholeRadius;  // the far box weighs nothing
    };

    // pass: which of the band storages the pass takes (passes running together take their own).
    BoxBlurPass(const RasterImage& image, int channels, const Boxes& boxes, const BoxKernel& kernel,
                int x0, int x1, int y0, int y1, int ranges, int pass)
        : width_(image.getWidth()),
          height_(image.getHeight()),
          channels_(channels),
          boxes_(boxes),
          kernel_(kernel),
          x0_(x0),
          x1_(x1),
          y0_(y0),
          y1_(y1),
          lastRow_(std::min(height_ - 1, y1 + boxes.reach)),
          ranges_(ranges),
          steps_((y1 + boxes.reach + 1 + kBlockRows - 1) / kBlockRows + 1),
          band_(ringRows(boxes), width_, pass),
          progress_(size_t(ranges)),
          runs_(size_t(ranges) * size_t(lastRow_ + 1)),
          finite_(size_t(ranges) * size_t(lastRow_ + 1)) {
        for (Progress& p : progress_) {
            p.made.store(-1, std::memory_order_relaxed);
            p.blurred.store(y0 - 1, std::memory_order_relaxed);
        }
        rangeOfThread_.reserve(size_t(ranges));
        for (int t = 0; t < ranges; ++t)
            rangeOfThread_.push_back(rangeAround(t));
    }

    int steps() const { return steps_; }

    // Step k of range t (0 <= k < steps()); true when an alpha it wrote is below 1.
    bool step(int t, int k, ColumnRows& rows) {
        const Range& range = rangeOfThread_[size_t(t)];
        const int first = k * kBlockRows;
        if (first <= lastRow_)
            makeRows(t, range, first, std::min(first + kBlockRows - 1, lastRow_), rows);
        const int yFrom = std::max(y0_, blurredAfter(k - 1) + 1);
        const int yTo = blurredAfter(k);
        if (yFrom > yTo) return false;
        for (int u = range.first; u <= range.last; ++u)
            awaitProgress(progress_[size_t(u)].made, std::min(height_ - 1, yTo + boxes_.reach));
        bool transparent = false;
        for (int y = yFrom; y <= yTo && range.outFrom <= range.outTo; ++y) {
            // The farthest cell the row's boxes read is finite when the cell ending its range's
            // row is (sums carry a value that is not finite onwards).
            const int bottom = std::min(height_ - 1, y + boxes_.reach);
            const bool oneBox = boxes_.wholeRadius && finite_[cell(range.farthest, bottom)];
            float* row = rows.read(y, range.outFrom, range.outTo + 1);
            transparent |= blurRow(y, row, range.outFrom, range.outTo, oneBox);
            rows.write(y, range.outFrom, range.outTo + 1);
        }
        announceProgress(progress_[size_t(t)].blurred, yTo == y1_ ? INT_MAX : yTo);
        return transparent;
    }

    // The rows of the picture that hold their final pixels once every range took steps 0 ... k:
    // all up to the one returned (INT_MAX: every row). The same for every range.
    int finalAfter(int k) const {
        const int blurred = blurredAfter(k);
        return blurred >= y1_ ? INT_MAX : std::max(blurred, y0_ - 1);
    }
    // The last row of the picture that step k reads.
    int lastReadAt(int k) const { return std::min(height_ - 1, k * kBlockRows + kBlockRows - 1); }

  private:
    // Rows are made and blurred a block at a time, so that threads meet once a block.
    static constexpr int kBlockRows = 8;

    // The rows the boxes span, the block being made, the block being blurred and a block of
    // leeway: making block k waits only for the neighbours' blurs of step k - 2.
    static int ringRows(const Boxes& boxes) {
        return boxes.reach + boxes.offset + 2 + 3 * kBlockRows;
    }

    // The last output row blurred once steps 0 ... k are taken: the rows whose boxes end in the
    // blocks before block k.
    int blurredAfter(int k) const { return std::min(y1_, k * kBlockRows - 1 - boxes_.reach); }

    struct alignas(64) Progress {
        std::atomic<int> made;     // the last table row made in the range
        std::atomic<int> blurred;  // output rows up to this one are blurred in the range
    };

    // A range's columns, the columns of the output it blurs, the ranges whose cells its boxes
    // read (and which read its cells), and the range holding the farthest cell it reads.
    struct Range {
        int from, to;
        int outFrom, outTo;
        int first, last;
        int farthest;
    };

    Range rangeAround(int t) const {
        Range r;
        r.from = columnOf(t);
        r.to = columnOf(t + 1);
        r.outFrom = std::max(r.from, x0_);
        r.outTo = std::min(r.to - 1, x1_);
        const int margin = std::max(boxes_.reach, boxes_.offset);
        r.first = rangeOf(std::max(0, r.from - margin));
        r.last = rangeOf(std::min(width_ - 1, r.to - 1 + margin));
        r.farthest = rangeOf(std::min(width_ - 1, r.outTo + boxes_.reach));
        return r;
    }

    int columnOf(int t) const { return int(int64_t(width_) * t / ranges_); }
    int rangeOf(int x) const {
        int t = int(int64_t(x) * ranges_ / width_);
        while (columnOf(t + 1) <= x)
            ++t;
        while (columnOf(t) > x)
            --t;
        return t;
    }
    size_t cell(int t, int row) const { return size_t(t) * size_t(lastRow_ + 1) + size_t(row); }

    // Table rows first ... last in range t.
    void makeRows(int t, const Range& range, int first, int last, ColumnRows& rows) {
        // The rows take the ring slots of the rows a ring before them: every output row reading
        // those must be blurred.
        const int stillRead = last - band_.rows() + boxes_.offset;
        if (stillRead >= y0_) {
            for (int u = range.first; u <= range.last; ++u)
                awaitProgress(progress_[size_t(u)].blurred, stillRead);
        }
        if (t > 0) awaitProgress(progress_[size_t(t - 1)].made, last);
        for (int s = first; s <= last; ++s) {
            RowRun run;
            if (t > 0) run = runs_[cell(t - 1, s)];
            rowRuns(rows.read(s, range.from, range.to), range.from, range.to, channels_,
                    band_.sums(s - 1), band_.counts(s - 1), band_.sums(s), band_.counts(s), run);
            runs_[cell(t, s)] = run;
            const double* end = band_.sums(s) + 4 * (size_t(range.to) - 1);
            finite_[cell(t, s)] = std::isfinite(end[0]) && std::isfinite(end[1]) &&
                                  std::isfinite(end[2]) && std::isfinite(end[3]);
        }
        announceProgress(progress_[size_t(t)].made, last);
    }

    BoxRows boxRows(int y, int boxReach, int boxOffset) {
        const int by0 = std::max(y - boxOffset, -1);
        const int by1 = std::min(y + boxReach, height_ - 1);
        return BoxRows{band_.sums(by0), band_.sums(by1), band_.counts(by0), band_.counts(by1),
                       int64_t(by1 - by0)};
    }

    bool blurRow(int y, float* row, int from, int to, bool oneBox) {
        const BoxRows nearRows = boxRows(y, boxes_.nearReach, boxes_.farOffset);
        const BoxRows farRows =
            boxes_.single ? nearRows : boxRows(y, boxes_.nearReach + 1, boxes_.farOffset + 1);
        return kernel_.blurRow(nearRows, farRows, row, from, to, oneBox);
    }

    int width_, height_;
    int channels_;
    Boxes boxes_;
    const BoxKernel& kernel_;
    int x0_, x1_, y0_, y1_;
    int lastRow_;
    int ranges_;
    int steps_;
    SummedBand band_;
    std::vector<Range> rangeOfThread_;
    std::vector<Progress> progress_;
    std::vector<RowRun> runs_;     // each range's run at its last column, per table row
    std::vector<uint8_t> finite_;  // whether the cell ending the range's row is finite
};

// The passes of a smooth blur, taken together by each range: a pass takes a step as soon as the
// pass before it has given the rows that step reads their final pixels, so that a block of rows
// goes through every pass while it is in the thread's cache, and the picture is read and written
// once instead of once a pass. Each pass reads and writes exactly what it would on its own. The
// order of steps is the same in every range, and a pass waits on other ranges only within
// itself, so the waits stay those of a single pass.
bool runPasses(const std::vector<std::unique_ptr<BoxBlurPass>>& passes, RasterImage& image, int t) {
    std::vector<std::unique_ptr<ColumnRows>> rows;
    for (size_t p = 0; p < passes.size(); ++p)
        rows.push_back(std::make_unique<ColumnRows>(image, image.getWidth()));
    std::vector<int> taken(passes.size(), 0);
    auto unfinished = [&] {
        for (size_t p = 0; p < passes.size(); ++p) {
            if (taken[p] < passes[p]->steps()) return true;
        }
        return false;
    };
    bool transparent = false;
    while (unfinished()) {
        for (size_t p = 0; p < passes.size(); ++p) {
            BoxBlurPass& pass = *passes[p];
            // The first pass takes one step a round; the others catch up as far as they may.
            for (bool first = true; taken[p] < pass.steps(); first = false) {
                if (p == 0
                        ? !first
                        : passes[p - 1]->finalAfter(taken[p - 1] - 1) < pass.lastReadAt(taken[p]))
                    break;
                transparent |= pass.step(t, taken[p]++, *rows[p]);
            }
        }
    }
    return transparent;
}

// One box blur's boxes, its kernel and the pixels it changes.
struct BoxBlurPlan {
    BoxBlurPass::Boxes boxes;
    BoxKernel kernel;
    int x0, x1, y0, y1;
};

// The plan of a box blur of the given radius, widening the region (see widenBoxRegion); nothing
// when the blur changes no pixel.
std::optional<BoxBlurPlan> planBoxBlur(int width, int height, float radius, double* region,
                                       int channels, const double* reciprocals,
                                       int reciprocalCount) {
    const bool single = (channels & kBlurSingleBox) != 0;
    const int n = int(radius);
    if (radius <= 0.0f || (single && n <= 0)) return std::nullopt;
    const int half = n / 2;
    const int nearReach = half + ((single && (n & 1)) ? 1 : 0);
    const int farOffset = half + 1;
    const double frac = (double(radius) - 2.0 * half) * 0.5;

    int x0 = 0, x1 = width - 1, y0 = 0, y1 = height - 1;
    if (region) widenBoxRegion(region, n, width, height, x0, x1, y0, y1);
    if (x0 > x1 || y0 > y1) return std::nullopt;
    // With a whole radius the far box weighs nothing, so a pixel whose near box is visible takes
    // the near box as it stands: the blend would add zero times the far box to it. That holds
    // while the table values the far box reads are finite.
    const BoxBlurPass::Boxes boxes{nearReach,
                                   farOffset,
                                   nearReach + (single ? 0 : 1),
                                   farOffset + (single ? 0 : 1),
                                   single,
                                   !single && frac == 0.0};
    return BoxBlurPlan{
        boxes,
        BoxKernel(width, channels, single, nearReach, farOffset, frac, reciprocals, reciprocalCount),
        x0,
        x1,
        y0,
        y1};
}

// Runs the planned blurs one after another on the picture, as one pass of steps shared out among
// the threads; true when an alpha written is below 1.
bool runBoxBlurs(RasterImage& image, const std::vector<BoxBlurPlan>& plans, int channels) {
    if (plans.empty()) return false;
    const int width = image.getWidth();
    auto passesFor = [&](int ranges) {
        std::vector<std::unique_ptr<BoxBlurPass>> passes;
        for (size_t p = 0; p < plans.size(); ++p) {
            const BoxBlurPlan& plan = plans[p];
            passes.push_back(std::make_unique<BoxBlurPass>(image, channels, plan.boxes, plan.kernel,
                                                           plan.x0, plan.x1, plan.y0, plan.y1,
                                                           ranges, int(p)));
        }
        return passes;
    };
    // In-memory pictures of some size are shared out among the threads by ranges of columns;
    // a paged one is blurred on one thread.
    const bool threaded =
        image.getPixelData() != nullptr && int64_t(width) * image.getHeight() >= 65536;
    const int widest = threaded ? std::max(1, width / kMinRangeColumns) : 1;
    const int limit = omp_get_max_threads();
    if (widest < 2 || limit < 2) return runPasses(passesFor(1), image, 0);
    // The ranges move in step, so a thread that shares its core with another program holds up
    // every range: the blurs run on the number of threads that has been fastest lately (every
    // number gives the same pixels). The choice is kept across pictures of every width, so that
    // blurs of narrow and wide layers in turn do not start it over.
    static MeasuredTeam teams;
    const MeasuredTeamRun timed(teams, limit,
                                double(width) * double(image.getHeight()) * double(plans.size()));
    const int ranges = std::min(timed.team(), widest);
    if (ranges > 1) {
        // The waits need every range on a thread of its own: when the team comes out smaller (a
        // nested or limited one), no range starts and the blur runs on this thread alone.
        const auto passes = passesFor(ranges);
        bool ran = false;
        bool anyTransparent = false;
#pragma omp parallel num_threads(ranges) reduction(|| : anyTransparent)
        {
            if (omp_get_num_threads() == ranges) {
                if (runPasses(passes, image, omp_get_thread_num())) anyTransparent = true;
#pragma omp master
                ran = true;
            }
        }
        if (ran) return anyTransparent;
    }
    return runPasses(passesFor(1), image, 0);
}

}  // namespace

void RasterImage::buildSummedArea(SummedAreaTable& table, int channels) const {
    if (!pixels_) return;
    table.resize(width_, height_);
    std::vector<float> row(size_t(width_) * 4);
    const std::vector<double> zeros(size_t(width_) * 4, 0.0);
    const std::vector<int32_t> zeroCounts(size_t(width_), 0);
    for (int y = 0; y < height_; ++y) {
        readRow(y, row.data());
        RowRun run;
        rowRuns(row.data(), 0, width_, channels, y > 0 ? table.row(y - 1) : zeros.data(),
                y > 0 ? table.countRow(y - 1) : zeroCounts.data(), table.row(y), table.countRow(y),
                run);
    }
}

void RasterImage::boxBlur(float radius, double* region, int channels, const double* reciprocals,
                          int reciprocalCount) {
    if (!pixels_ || width_ < 1 || height_ < 1) return;
    std::vector<double> ownReciprocals;
    if (!reciprocals && radius > 0.0f) {
        ownReciprocals = boxReciprocals(int(radius));
        reciprocals = ownReciprocals.data();
        reciprocalCount = int(ownReciprocals.size());
    }
    std::vector<BoxBlurPlan> plans;
    if (auto plan =
            planBoxBlur(width_, height_, radius, region, channels, reciprocals, reciprocalCount))
        plans.push_back(*plan);
    if (runBoxBlurs(*this, plans, channels)) noteAlpha(0.0f);
}

int RasterImage::smoothBlur(float radius, double* region, int channels) {
    const float reduced = radius * 0.6666666865f;
    if (reduced <= 0.0f || !pixels_) return 0;
    if (width_ < 1 || height_ < 1) return 0;
    const int reach = int(std::ceil(reduced)) + 3;
    std::vector<double> reciprocals(size_t(reach) * size_t(reach) * 3);
    reciprocals[0] = 0.0;
    for (size_t k = 1; k < reciprocals.size(); ++k)
        reciprocals[k] = 1.0 / double(k);
    // Three box blurs of the reduced radius, each widening the region for the next.
    std::vector<BoxBlurPlan> plans;
    for (int pass = 0; pass < kSmoothPasses; ++pass) {
        if (auto plan = planBoxBlur(width_, height_, reduced, region, channels, reciprocals.data(),
                                    int(reciprocals.size())))
            plans.push_back(*plan);
    }
    if (runBoxBlurs(*this, plans, channels)) noteAlpha(0.0f);
    return 0;
}
