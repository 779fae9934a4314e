#include "materials/gradient_preview_sampler.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "materials/raster_image.h"

namespace {

// Sums of samples: the colour averages over the samples that show (alpha not 0), the alpha over
// all of them.
struct SampleSum {
    double rgb[3] = {0, 0, 0};
    double alpha = 0.0;
    int showing = 0;
    void add(const float* s) {
        alpha += s[3];
        if (s[3] == 0.0f) return;
        for (int c = 0; c < 3; ++c)
            rgb[c] += s[c];
        ++showing;
    }
    void result(int pointsPerSide, float out[4]) const {
        for (int c = 0; c < 3; ++c)
            out[c] = showing ? float(rgb[c] / showing) : 0.0f;
        out[3] = float(alpha / (double(pointsPerSide) * pointsPerSide));
    }
};

// True when the corners differ enough to be sampled again on a finer grid.
bool cornersSpread(const float* const corners[4], double threshold) {
    float lo[4] = {1e30f, 1e30f, 1e30f, 1e30f}, hi[4] = {-1e30f, -1e30f, -1e30f, -1e30f};
    bool anyShowing = false;
    for (int k = 0; k < 4; ++k) {
        const float* s = corners[k];
        lo[3] = std::min(lo[3], s[3]), hi[3] = std::max(hi[3], s[3]);
        if (s[3] <= 0.0f) continue;
        anyShowing = true;
        for (int c = 0; c < 3; ++c)
            lo[c] = std::min(lo[c], s[c]), hi[c] = std::max(hi[c], s[c]);
    }
    if (hi[3] - lo[3] >= threshold) return true;
    if (!anyShowing) return false;
    for (int c = 0; c < 3; ++c)
        if (hi[c] - lo[c] >= threshold) return true;
    return false;
}

void widenBox(double box[4], int x, int y) {
    box[0] = std::min(box[0], double(x)), box[1] = std::max(box[1], double(x));
    box[2] = std::min(box[2], double(y)), box[3] = std::max(box[3], double(y));
}

float maskAlphaAt(const RasterImage& mask, int x, int y) {
    float m[4] = {0, 0, 0, 0};
    mask.getPixel(x, y, m);
    return m[3];
}

}  // namespace

bool isBoxEmpty(const double box[4]) {
    return !(box[1] >= box[0]) || !(box[3] >= box[2]);
}

void growBox(double box[4], const double other[4]) {
    if (isBoxEmpty(other)) return;
    if (isBoxEmpty(box)) {
        std::copy(other, other + 4, box);
        return;
    }
    box[0] = std::min(box[0], other[0]), box[1] = std::max(box[1], other[1]);
    box[2] = std::min(box[2], other[2]), box[3] = std::max(box[3], other[3]);
}

void clipBox(double box[4], double x0, double y0, double x1, double y1) {
    if (isBoxEmpty(box)) {
        box[0] = x0, box[1] = x1, box[2] = y0, box[3] = y1;
        return;
    }
    box[0] = std::max(box[0], x0), box[1] = std::min(box[1], x1);
    box[2] = std::max(box[2], y0), box[3] = std::min(box[3], y1);
}

void GradientPreviewSampler::sample(double x, double y, float out[4]) const {
    double point[3] = {(x - start[0]) * sampleScale, y - start[1], 0.0};
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    evaluateGradient(gradient, point, true, layout.edgeMode, layout.geometry, out, keepDirection);
}

void GradientPreviewSampler::pixel(int column, int row, const float* corners[4], float maskAlpha,
                                   float out[4]) const {
    SampleSum sum;
    int perSide = 1;
    if (draft) {
        float s[4];
        sample(column + 0.5, row + 0.5, s);
        sum.add(s);
    } else {
        perSide = 2;
        for (int k = 0; k < 4; ++k)
            sum.add(corners[k]);
        const int k = (oversampling + 2) / 3 + 1;
        const double threshold = (64.0 - 3.2 * oversampling) / 255.0;
        if (k >= 2 && cornersSpread(corners, threshold)) {
            perSide = k + 1;
            float s[4];
            for (int j = 0; j <= k; ++j)
                for (int i = 0; i <= k; ++i) {
                    if ((i == 0 || i == k) && (j == 0 || j == k)) continue;
                    sample(column + double(i) / k, row + double(j) / k, s);
                    sum.add(s);
                }
        }
    }
    sum.result(perSide, out);
    if (maskAlpha <= 0.0f) {
        out[3] = 0.0f;
    } else if (boost > 0.0 && boost < 1.0) {
        out[3] = float(out[3] * boost);
    } else if (boost > 1.0) {
        for (int c = 0; c < 3; ++c)
            out[c] = float(std::min(out[c] + (boost - 1.0), 1.0));
    }
}

bool drawGradientLayer(const GradientPreviewSampler& sampler, const RasterImage& mask,
                       RasterImage& layer, const int area[4], double drawnBox[4],
                       const std::function<bool(int row)>& progress) {
    const int x0 = area[0], x1 = area[1], columns = x1 - x0 + 2;
    if (x1 < x0 || area[3] < area[2]) return true;
    // Corner rows: lower at the row's own y, upper at y + 1 (the lower row of the row above).
    const size_t cornerCount = size_t(columns);
    std::vector<std::array<float, 4>> lower(cornerCount), upper(cornerCount);
    const auto fillCorners = [&](std::vector<std::array<float, 4>>& cache, int y) {
        for (int i = 0; i < columns; ++i)
            sampler.sample(x0 + i, y, cache[size_t(i)].data());
    };
    if (!sampler.draft) fillCorners(upper, area[3] + 1);
    float out[4];
    for (int row = area[3]; row >= area[2]; --row) {
        if (progress && progress(row)) return false;
        if (!sampler.draft) fillCorners(lower, row);
        for (int x = x0; x <= x1; ++x) {
            const size_t i = size_t(x - x0);
            const float* corners[4] = {lower[i].data(), lower[i + 1].data(), upper[i].data(),
                                       upper[i + 1].data()};
            sampler.pixel(x, row, corners, maskAlphaAt(mask, x, row), out);
            layer.setPixel(x, row, out);
            if (out[3] > 0.0f) widenBox(drawnBox, x, row);
        }
        if (!sampler.draft) std::swap(lower, upper);
    }
    return true;
}
