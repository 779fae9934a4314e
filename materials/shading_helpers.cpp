#include "materials/shading_helpers.h"

#include <algorithm>
#include <cmath>

#include "materials/raster_image.h"

void rgbToHsv(float r, float g, float b, double& hue, double& saturation, double& value) {
    const double M = std::max({r, g, b}), m = std::min({r, g, b});
    const double d = M - m;
    value = M;
    if (!(d > 0.0)) {
        hue = saturation = 0.0;
        return;
    }
    saturation = d / M;
    const double half = d * 0.5;
    auto t = [&](double c) { return ((M - c) / 6.0 + half) / d; };
    if (r == M)
        hue = t(b) - t(g);
    else if (g == M)
        hue = 1.0 / 3.0 + t(r) - t(b);
    else
        hue = 2.0 / 3.0 + t(g) - t(r);
    if (hue < 0.0) hue += 1.0;
    if (hue > 1.0) hue -= 1.0;
}

void cartoonDarkTone(const float in[4], float out[4]) {
    double h, s, v;
    rgbToHsv(in[0], in[1], in[2], h, s, v);
    double k;
    if (v <= 0.25) {
        k = 0.5;
    } else if (v <= 0.5) {
        const double x = (0.5 - v) * 4.0;
        k = 0.5 * x + 0.67 * (1.0 - x);
    } else if (v <= 0.75) {
        const double w = 1.0 - (0.75 - v) * 4.0;
        k = s <= 0.5 ? w * (2.0 * s * 0.67 + (1.0 - 2.0 * s) * 0.8) + (1.0 - w) * 0.67 : 0.67;
    } else {
        const double w = 1.0 - (1.0 - v) * 4.0;
        k = s <= 0.5 ? w * (0.75 * 2.0 * s + 0.85 * (1.0 - 2.0 * s)) +
                           (1.0 - w) * (0.67 * 2.0 * s + 0.8 * (1.0 - 2.0 * s))
                     : 0.75 * w + 0.67 * (1.0 - w);
    }
    for (int i = 0; i < 3; ++i)
        out[i] = float(in[i] * k);
    out[3] = in[3];
}

void makeCartoonRamp(const float color[4], int n, float* out) {
    float dark[4];
    cartoonDarkTone(color, dark);
    for (int i = 0; i < n; ++i) {
        const double t = n > 1 ? double(i) / (n - 1) : 0.0;
        for (int c = 0; c < 3; ++c) {
            const float light = 1.0f - (1.0f - color[c]) * 0.5f;
            out[i * 3 + c] = t <= 0.4 ? dark[c] : t <= 0.75 ? color[c] : light;
        }
    }
}

void scaleColor(float color[4], double factor, float* out) {
    for (int i = 0; i < 4; ++i) {
        color[i] = float(color[i] * factor);
        if (out) out[i] = color[i];
    }
}

std::unique_ptr<RasterImage> makePreviewPicture() {
    constexpr int kSize = 50;
    auto image = std::make_unique<RasterImage>(kSize, kSize, RasterImage::kFloatRGBA);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Soft rings around the centre over a diagonal ramp: a picture that shows its
            // orientation and scale on the swatch.
            const double dx = x - 24.5, dy = y - 24.5;
            const double ring = 0.5 + 0.5 * std::cos(std::sqrt(dx * dx + dy * dy) * 0.5);
            const float g = float(0.25 + 0.35 * ring + 0.3 * (x + y) / (2.0 * kSize));
            const float px[4] = {g, g, g, 1.0f};
            image->setPixel(x, y, px);
        }
    image->setName("PreviewPicture");
    return image;
}
