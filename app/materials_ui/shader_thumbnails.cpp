// The Material Editor's thumbnails sampled from the shaders: the sampling grid, one shader's
// sample through its mapping, a layer's RGB and alpha pictures, the block picture with the
// preview, and the checkerboard.

#include "app/materials_ui/shader_thumbnails.h"

#include <cmath>

#include "core/matrix_ops.h"
#include "materials/raster_image.h"
#include "materials/shader.h"
#include "materials/shader_block.h"
#include "toolkit/graphics/vq_picture.h"

namespace shaderthumbnails {
namespace {

// The time the thumbnails sample at: before any animation, so that a movie shows its first frame.
constexpr double kThumbnailTime = -2.0;

// The coordinate brought into the tile: 1 added while it is below 0, 1 taken away while it is
// above 1 (so 0 stays 0 and 1 stays 1), computed at once rather than step by step.
double wrapIntoThumbnailTile(double t) {
    if (t < 0.0) return t - std::floor(t);
    if (t > 1.0) return t - std::ceil(t - 1.0);
    return t;
}

bool insideThumbnailTile(double u, double v) {
    return u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0;
}

const Rgba kThumbnailWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Rgba kCheckerGrey{0.8f, 0.8f, 0.8f, 1.0f};

// Renders a picture of its own size pixel by pixel, rows from the top, from the pixel function
// of the texture coordinates.
template <typename PixelAt>
void renderThumbnailPicture(vqPicture& out, PixelAt pixelAt) {
    const int width = out.getWidth(), height = out.getHeight();
    for (int y = 0; y < height; ++y) {
        const double v = sampleV(y, height);
        for (int x = 0; x < width; ++x) {
            Rgba pixel = pixelAt(sampleU(x, width), v);
            out.setPixel(x, y, pixel.data());
        }
    }
}

}  // namespace

double sampleU(int x, int width) {
    return width > 1 ? double(x) * (1.0 / double(width - 1)) : 0.0;
}

double sampleV(int y, int height) {
    return height > 1 ? 1.0 - double(y) * (1.0 / double(height - 1)) : 1.0;
}

Rgba sampleShader(const Shader& shader, double u, double v, bool repeat, bool grayscale) {
    if (shader.hasTransform()) {
        const Vector2 mapped = transformPoint2D(shader.getMappingMatrix(), u, v);
        u = mapped[0];
        v = mapped[1];
        // A mapping that sends the point nowhere (a scale of 0 inverted) shows nothing there.
        if (!std::isfinite(u) || !std::isfinite(v)) return Rgba{};
        if (repeat) {
            u = wrapIntoThumbnailTile(u);
            v = wrapIntoThumbnailTile(v);
        } else if (!insideThumbnailTile(u, v)) {
            return Rgba{};
        }
    }
    Rgba out;
    shader.evaluate(out.data(), grayscale, u, v, u, v, kThumbnailTime, true, 0, 0);
    return out;
}

Rgba rgbThumbnailPixel(const ShaderBlock& layer, double u, double v, bool grayscale) {
    const Shader* shader = layer.getColorShader();
    if (!shader) return kThumbnailWhite;
    Rgba p = sampleShader(*shader, u, v, layer.isRgbRepeat(), grayscale);
    if (layer.isRgbInverted()) {
        if (grayscale) {
            const float inverse = 1.0f - p[0];
            p = Rgba{inverse, inverse, inverse, inverse};
        } else {
            p = p.mapRgb([](float c) { return 1.0f - c; });
        }
    }
    return p.timesAlpha();
}

Rgba alphaThumbnailPixel(const ShaderBlock& layer, double u, double v) {
    if (const Shader* alpha = layer.getAlphaShader()) {
        Rgba p = sampleShader(*alpha, u, v, layer.isAlphaRepeat(), true);
        if (layer.isAlphaInverted()) {
            const float inverse = 1.0f - p[0];
            p = Rgba{inverse, inverse, inverse, inverse};
        }
        return p.timesAlpha();
    }
    const Shader* colour = layer.getColorShader();
    if (!colour) return kThumbnailWhite;
    // The colour shader's own alpha, or its grey value, is the mask.
    const Rgba p = sampleShader(*colour, u, v, layer.isRgbRepeat(), false);
    float mask = p.alpha();
    if (layer.getUseLumForAlpha())
        mask = float(0.37333333 * p[0] + 0.32 * p[1] + 0.30666667 * p[2]);
    if (layer.isAlphaInverted()) mask = 1.0f - mask;
    return Rgba{mask, mask, mask, mask};
}

void renderRgbThumbnail(const ShaderBlock& layer, bool grayscale, vqPicture& out) {
    renderThumbnailPicture(out, [&](double u, double v) { return rgbThumbnailPixel(layer, u, v, grayscale); });
}

void renderAlphaThumbnail(const ShaderBlock& layer, vqPicture& out) {
    renderThumbnailPicture(out, [&](double u, double v) { return alphaThumbnailPixel(layer, u, v); });
}

void combineBlockThumbnail(const vqPicture& rgb, const vqPicture& alpha, vqPicture& block,
                           RasterImage& preview) {
    block.combineWithAlpha(rgb, alpha);
    const int width = block.getWidth(), height = block.getHeight();
    bool transparent = false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int64_t colour = block.pixel(x, y);
            const int64_t mask = alpha.pixel(x, y);
            const float a = mask < 0 ? 0.0f : float((mask >> 16) & 0xFF) / 255.0f;
            const int64_t c = colour < 0 ? 0 : colour;
            const float pixel[4] = {float((c >> 16) & 0xFF) / 255.0f,
                                    float((c >> 8) & 0xFF) / 255.0f, float(c & 0xFF) / 255.0f, a};
            preview.setPixel(x, y, pixel);
            transparent = transparent || a < 1.0f;
        }
    }
    preview.setHasTransparency(transparent);
}

Rgba checkerboard(int x, int y) {
    const bool evenColumn = (x / 4) % 2 == 0;
    const bool evenRow = (y / 4) % 2 == 0;
    return evenColumn == evenRow ? kThumbnailWhite : kCheckerGrey;
}

}  // namespace shaderthumbnails
