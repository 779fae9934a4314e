#include "materials/glint_target.h"

#include <algorithm>
#include <cmath>

#include "materials/image_filters.h"
#include "materials/raster_image.h"

namespace {

void widenRegion(double region[4], double x, double y) {
    if (!region) return;
    region[0] = std::min(region[0], x);
    region[1] = std::max(region[1], x);
    region[2] = std::min(region[2], y);
    region[3] = std::max(region[3], y);
}

bool isEmptyRegion(const double region[4]) {
    return region[1] < region[0] || region[3] < region[2];
}

// The pixel bounds of a region clipped to the image; the whole image for null.
struct GlintPixelSpan {
    int x0, x1, y0, y1;
};
GlintPixelSpan glintSpanOf(const RasterImage& image, const double* region) {
    GlintPixelSpan s{0, image.getWidth() - 1, 0, image.getHeight() - 1};
    if (!region) return s;
    s.x0 = std::max(s.x0, int(std::floor(region[0])));
    s.x1 = std::min(s.x1, int(std::ceil(region[1])));
    s.y0 = std::max(s.y0, int(std::floor(region[2])));
    s.y1 = std::min(s.y1, int(std::ceil(region[3])));
    return s;
}

void soften(RasterImage& image, double radius, double* region, int channels, bool draft) {
    double whole[4] = {1, 0, 1, 0};  // max below min: the whole image
    double* where = region ? region : whole;
    if (draft)
        image.boxBlur(float(radius), where, channels);
    else
        image.smoothBlur(float(radius), where, channels);
}

// The value of a circle target: 1 (or alpha) inside, an antialiased rim one pixel wide unless
// drafting.
double circleValue(const GlintTargetSettings& s, double x, double k, double aspect, double w,
                   bool draft) {
    const double shift = s.shear != 0.0 ? 2.0 * s.shear * (k - s.centerY) : 0.0;
    const bool tall = s.sizeV > s.sizeH;
    const double fx = tall ? s.sizeV / s.sizeH : 1.0, fy = tall ? 1.0 : s.sizeH / s.sizeV;
    const double R = tall ? s.sizeV : s.sizeH;
    const double dx = (x + shift - s.centerX) * fx * aspect, dy = (k - s.centerY) * fy;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (!(std::fabs(dx) <= R && std::fabs(dy) <= R && R - d >= 0.0)) return 0.0;
    return !draft && R - d < 1.0 ? std::min(w, R - d) : w;
}

double squareValue(const GlintTargetSettings& s, double x, double k, double aspect, double w,
                   bool draft) {
    const double shift = s.shear != 0.0 ? 2.0 * s.shear * (k - s.centerY) : 0.0;
    const double ex = s.sizeH - std::fabs((x + shift - s.centerX) * aspect);
    const double ey = s.sizeV - std::fabs(k - s.centerY);
    if (!(ex >= 0.0 && ey >= 0.0)) return 0.0;
    if (draft || (ex >= 1.0 && ey >= 1.0)) return w;
    if (ex >= 1.0) return std::min(w, ey);
    if (ey >= 1.0) return std::min(w, ex);
    return std::min(w, ex * ey);
}

double brightnessValue(const GlintTargetSettings& s, const float* p, double w) {
    const double L = std::min(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2], 1.0);
    return s.darkCutoff <= L && L <= s.brightCutoff ? w : 0.0;
}

double targetValue(const GlintTargetSettings& s, const float* p, double x, double k, double aspect,
                   bool draft) {
    using namespace glint;
    const double A = p[3];
    switch (s.type) {
        case kTargetNone:
            return 1.0;
        case kTargetAlpha:
            return A;
        case kTargetBrightness:
        case kTargetBrightnessAlpha:
            return brightnessValue(s, p, s.type == kTargetBrightness ? 1.0 : A);
        case kTargetCircle:
        case kTargetCircleAlpha:
            return circleValue(s, x, k, aspect, s.type == kTargetCircle ? 1.0 : A, draft);
        case kTargetSquare:
        case kTargetSquareAlpha:
            return squareValue(s, x, k, aspect, s.type == kTargetSquare ? 1.0 : A, draft);
        default:
            return 0.0;
    }
}

void writeColourPixel(const GlintColourTarget& colour, int x, int y, const float* p, float v) {
    float c[4] = {0, 0, 0, 0};
    if (colour.mode == 1) {
        c[0] = colour.rgb[0], c[1] = colour.rgb[1], c[2] = colour.rgb[2], c[3] = v;
    } else if (colour.mode == 2) {
        c[0] = p[0], c[1] = p[1], c[2] = p[2], c[3] = v;
    }
    colour.image->setPixel(x, y, c);
}

// The passes after the rows, by processing.
void processTarget(RasterImage& mask, GlintTargetSettings s, double* maskRegion, bool draft,
                   const GlintColourTarget& colour) {
    using namespace glint;
    const bool brightness = s.type == kTargetBrightness || s.type == kTargetBrightnessAlpha;
    bool finalSoftening = true;
    if (s.processing == kProcessingNone && colour.image) {
        soften(*colour.image, s.thickness, maskRegion, kBlurRGBA, draft);
        finalSoftening = false;
    } else if (s.processing == kProcessingEdgesOnly) {
        edgesOnly(mask, s.edgeWidth, maskRegion, kBlurAlpha);
    } else if (s.processing == kProcessingInnerGlow || s.processing == kProcessingOuterGlow) {
        RasterImage& target = colour.image ? *colour.image : mask;
        RasterImage* prior = colour.image && !s.colorOnly ? &mask : nullptr;
        if (s.processing == kProcessingInnerGlow)
            innerGlow(target, s.thickness, maskRegion, draft, prior);
        else
            outerGlow(target, s.thickness, maskRegion, draft, prior);
        finalSoftening = false;
    }
    if (colour.image && s.colorOnly && brightness) {
        s.thickness = 1.0;
        soften(mask, 1.0, maskRegion, kBlurRGBA, draft);
    }
    if (finalSoftening && s.thickness > 0.0)
        soften(mask, s.thickness, maskRegion, kBlurAlpha, draft);
}

// The glow passes' shared course; inner chooses the side of the edge.
void glow(RasterImage& image, double radius, double region[4], bool draft, RasterImage* prior,
          bool inner) {
    if (region && isEmptyRegion(region)) return;
    const GlintPixelSpan span = glintSpanOf(image, region);
    float p[4];
    for (int y = span.y0; y <= span.y1; ++y)
        for (int x = span.x0; x <= span.x1; ++x) {
            image.getPixel(x, y, p);
            if (prior) {
                prior->setPixel(x, y, p);
            } else {
                p[0] = p[3];  // red holds the prior alpha
                image.setPixel(x, y, p);
            }
        }
    soften(image, radius, region, prior ? kBlurRGBA : kBlurAlpha, draft);
    for (int y = span.y0; y <= span.y1; ++y)
        for (int x = span.x0; x <= span.x1; ++x) {
            image.getPixel(x, y, p);
            float o = p[0];
            if (prior) {
                float q[4];
                prior->getPixel(x, y, q);
                o = q[3];
            }
            const double b = p[3];
            double g;
            if (inner ? o <= 0.0f : o >= 1.0f)
                g = 0.0;
            else
                g = inner ? (1.0 - b) * o : b * (1.0 - o);
            p[3] = g > 0.85 ? 1.0f : float(std::min(g * 1.1764705882352942, 1.0));
            image.setPixel(x, y, p);
        }
}

}  // namespace

int buildGlintTarget(RasterImage& mask, const GlintTargetSettings& settings, const float* source,
                     int stride, int width, int height, double aspect, bool draft,
                     double maskRegion[4], double alphaRegion[4], const GlintProgress& progress,
                     const GlintColourTarget& colour) {
    GlintTargetSettings s = settings;
    // Brightness targets are always softened.
    if ((s.type == glint::kTargetBrightness || s.type == glint::kTargetBrightnessAlpha) &&
        s.thickness == 0.0)
        s.thickness = 1.0;
    for (int k = 0; k < height; ++k) {
        int result = 0;
        if (progress && progress(k, height, &result)) return result;
        const int row = height - 1 - k;
        for (int x = 0; x < width; ++x) {
            const float* p = source + (size_t(k) * size_t(stride) + size_t(x)) * 4;
            if (p[3] > 0.0f) widenRegion(alphaRegion, x, row);
            double v = targetValue(s, p, x, k, aspect, draft);
            if (s.processing == glint::kProcessingInvert) v = 1.0 - v;
            const float value[4] = {0, 0, 0, float(v)};
            mask.setPixel(x, row, value);
            if (v <= 0.0) continue;
            widenRegion(maskRegion, x, row);
            if (colour.image) writeColourPixel(colour, x, row, p, float(v));
        }
    }
    processTarget(mask, s, maskRegion, draft, colour);
    return 0;
}

void innerGlow(RasterImage& image, double radius, double region[4], bool draft,
               RasterImage* prior) {
    glow(image, radius, region, draft, prior, true);
}

void outerGlow(RasterImage& image, double radius, double region[4], bool draft,
               RasterImage* prior) {
    glow(image, radius, region, draft, prior, false);
}

void edgesOnly(RasterImage& image, double w, double region[4], int channel) {
    // The last selected of red, green, blue and alpha.
    int c = 3;
    while (c > 0 && !(channel & (1 << c)))
        --c;
    const GlintPixelSpan span = glintSpanOf(image, region);
    float p[4];
    for (int y = span.y0; y <= span.y1; ++y)
        for (int x = span.x0; x <= span.x1; ++x) {
            image.getPixel(x, y, p);
            p[c] = p[c] >= 0.5f ? 1.0f : 0.0f;
            image.setPixel(x, y, p);
        }
    double whole[4] = {1, 0, 1, 0};
    image.boxBlur(float(w), region ? region : whole, (1 << c) | kBlurSingleBox);
    const GlintPixelSpan after = glintSpanOf(image, region);
    for (int y = after.y0; y <= after.y1; ++y)
        for (int x = after.x0; x <= after.x1; ++x) {
            image.getPixel(x, y, p);
            p[c] = p[c] > 0.0f && p[c] < 0.98f ? 1.0f : 0.0f;
            image.setPixel(x, y, p);
        }
}
