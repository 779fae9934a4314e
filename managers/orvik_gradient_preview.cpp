// The gradient editor's preview: the edited unit's effect drawn over a source picture.

#include <algorithm>
#include <cmath>

#include "managers/orvik_gradient_manager.h"
#include "materials/glint_target.h"
#include "materials/gradient_preview_layout.h"
#include "materials/gradient_preview_sampler.h"
#include "materials/gradient_unit.h"
#include "materials/pixel_compositing.h"
#include "materials/raster_image.h"

struct OrvikGradientManager::PreviewPictures {
    const GradientUnit& unit;
    const float* source;
    int sourceStride;
    float* destination;
    int destinationStride;
    int width, height;
    const RasterImage& mask;
    const RasterImage& layer;

    // Picture row y (0 at the first row) lives at memory row height - 1 - y.
    const float* sourceRow(int y) const {
        return source + size_t(height - 1 - y) * size_t(sourceStride) * 4;
    }
    float* destinationRow(int y) const {
        return destination + size_t(height - 1 - y) * size_t(destinationStride) * 4;
    }
};

namespace {

// The colour the target is shown in.
constexpr float kTargetColour[3] = {50.0f / 255.0f, 200.0f / 255.0f, 20.0f / 255.0f};

double finiteOr(double v, double fallback) {
    return std::isfinite(v) ? v : fallback;
}

GlintTargetSettings targetSettings(const GradientUnit& u, int width, int height) {
    GlintTargetSettings s;
    s.type = u.TargetType;
    s.processing = u.TargetProcessing;
    s.sizeH = finiteOr(u.TargetSizeH, 0.0);
    s.sizeV = finiteOr(u.TargetSizeV, 0.0);
    s.shear = finiteOr(u.TargetShear, 0.0);
    s.centerX = finiteOr(u.TargetPosition[0], 0.5) * width;
    s.centerY = finiteOr(u.TargetPosition[1], 0.5) * height;
    s.edgeWidth = finiteOr(u.TargetThickness, 0.0);
    s.thickness = finiteOr(u.TargetFeather, 0.0);
    s.brightCutoff = finiteOr(u.TargetBrightCutoff, 1.0);
    s.darkCutoff = finiteOr(u.TargetDarkCutoff, 0.0);
    return s;
}

bool isBlendMode(int mode) {
    return mode >= kBlendNormal && mode <= kBlendMagicGlue2;
}

// The composite of one pixel that lies over the target with the picture kept.
void blendOverSource(const GradientUnit& u, const float* s, float g[4], float maskAlpha, float* d) {
    const bool hardAlpha = u.TargetType == glint::kTargetAlpha && u.TargetFeather == 0.0;
    // A hard alpha target already ends at the picture's own edge.
    if (!(hardAlpha && u.TargetProcessing != glint::kProcessingInvert)) g[3] *= maskAlpha;
    copyFloatPixel(s, d);
    if (isBlendMode(u.TransferMode)) blendPixel(g, u.TransferMode, d, true);
    if (hardAlpha) d[3] = std::max(d[3] * maskAlpha, s[3]);
}

}  // namespace

bool OrvikGradientManager::showPreviewTarget(const PreviewPictures& p, int* code) {
    float m[4];
    for (int row = p.height - 1; row >= 0; --row) {
        if (reportProgress(p.height - row - 1, p.height, code)) return false;
        const float* s = p.sourceRow(row);
        float* d = p.destinationRow(row);
        for (int x = 0; x < p.width; ++x, s += 4, d += 4) {
            p.mask.getPixel(x, row, m);
            const float shown[4] = {kTargetColour[0], kTargetColour[1], kTargetColour[2], m[3]};
            if (p.unit.CompositeOnOriginal) {
                copyFloatPixel(s, d);
                blendPixel(shown, kBlendNormal, d, true);
            } else {
                copyFloatPixel(shown, d);
            }
        }
    }
    return true;
}

bool OrvikGradientManager::compositePreview(const PreviewPictures& p, const double box[4],
                                            int* code) {
    const bool onOriginal = p.unit.CompositeOnOriginal;
    const bool empty = isBoxEmpty(box);
    float g[4], m[4];
    for (int row = p.height - 1; row >= 0; --row) {
        if (reportProgress(p.height - row - 1, p.height, code)) return false;
        const float* s = p.sourceRow(row);
        float* d = p.destinationRow(row);
        for (int x = 0; x < p.width; ++x, s += 4, d += 4) {
            p.layer.getPixel(x, row, g);
            if (g[3] == 0.0f) g[0] = g[1] = g[2] = 0.0f;
            p.mask.getPixel(x, row, m);
            const bool inside =
                !empty && x >= box[0] && x <= box[1] && row >= box[2] && row <= box[3];
            if (!onOriginal && !inside) {
                d[0] = d[1] = d[2] = d[3] = 0.0f;
            } else if (onOriginal && (empty || m[3] <= 0.0f)) {
                copyFloatPixel(s, d);
            } else if (!onOriginal) {
                const float shown[4] = {g[0], g[1], g[2], m[3] * g[3]};
                copyFloatPixel(shown, d);
            } else {
                blendOverSource(p.unit, s, g, m[3], d);
            }
        }
    }
    return true;
}

int OrvikGradientManager::renderPreview(const float* source, int sourcePad, float* destination,
                                        int destinationPad, int width, int height,
                                        double sampleScale, bool draft, bool keepDirection) {
    if (!gradientUnit_ || !source || !destination || width <= 0 || height <= 0 || sourcePad < 0 ||
        destinationPad < 0)
        return 0;
    const GradientUnit& u = *gradientUnit_;
    if (!std::isfinite(sampleScale)) sampleScale = 1.0;
    const Vector2 start{finiteOr(u.StartPosition[0], 0.25) * width,
                        finiteOr(u.StartPosition[1], 0.5) * height};
    const GradientPreviewLayout layout = makeGradientPreviewLayout(u, width, height, start);
    int code = 0;
    if (reportProgress(0, 0, &code)) return code;

    RasterImage mask(width, height, RasterImage::kFloatRGBA);
    RasterImage layer(width, height, RasterImage::kFloatRGBA);
    double maskBox[4] = {1e30, -1e30, 1e30, -1e30}, alphaBox[4] = {1e30, -1e30, 1e30, -1e30};
    const int built =
        buildGlintTarget(mask, targetSettings(u, width, height), source, width + sourcePad, width,
                         height, sampleScale, draft, maskBox, alphaBox, {}, {});
    if (built != 0) return built;
    if (isBoxEmpty(maskBox)) return 0;
    const PreviewPictures pictures{
        u,    source, width + sourcePad, destination, width + destinationPad, width, height,
        mask, layer};
    if (u.TargetShowTarget) return showPreviewTarget(pictures, &code) ? 0 : code;

    double area[4] = {maskBox[0], maskBox[1], maskBox[2], maskBox[3]};
    growBox(area, alphaBox);
    clipBox(area, 0, 0, width - 1, height - 1);
    const int span[4] = {int(area[0]), int(area[1]), int(area[2]), int(area[3])};
    const GradientPreviewSampler sampler{
        u.gradient(),  layout, start,          sampleScale,
        keepDirection, draft,  u.Oversampling, finiteOr(u.Boost, 0.0)};
    double drawn[4] = {1e30, -1e30, 1e30, -1e30};
    const auto rowProgress = [&](int row) {
        return reportProgress(height - row - 1, height, &code);
    };
    if (!drawGradientLayer(sampler, mask, layer, span, drawn, rowProgress)) return code;

    if (u.CompositeOnOriginal) growBox(drawn, area);
    if (!isBoxEmpty(drawn)) clipBox(drawn, 0, 0, width - 1, height - 1);
    return compositePreview(pictures, drawn, &code) ? 0 : code;
}
