#include "render/render_setups.h"

#include <algorithm>
#include <cmath>

#include "render/view_render_params.h"

namespace render_setups {

namespace {

constexpr int kOpenGL = 2;
constexpr int kSoftwareRenderer = 1;
constexpr int kFullFrames = 4;
constexpr double kPixelAspects[8] = {1.0, 0.91, 1.21, 1.09, 1.46, 1.33, 1.5, 2.0};
constexpr double kSoftnesses[4] = {0.0, 0.6, 1.0, 1.5};
constexpr double kPresetMatch = 0.03;
const ColorF kTransparentBlack{0, 0, 0, 0};

// The OpenGL view basics shared by both view set-ups, up to the clear colour.
void setupViewBasics(ViewRenderParams& params, const ViewRenderParams& document, int width,
                     int height) {
    params.outputWidth = width;
    params.outputHeight = height;
    params.renderMethod = kOpenGL;
    params.fieldMode = kFullFrames;
    params.finalQuality = 0;
    params.fitToCameraAspect = 1;
    params.antiAliasLevel = 1;
    params.subPixelOffsetX = params.subPixelOffsetY = 0;
    params.motionBlurPasses = 1;
    params.depthOfFieldLevel = 1;
    params.unpremultiplySamples = 0;
    params.castShadows = params.suppressShadows ? 0 : document.castShadows;
    params.shadowMapSize = document.shadowMapSize;
    params.transparentShadows = document.transparentShadows;
    params.glShading = document.glShading;
    params.offlineBanner = 1;
    params.auxFlag3 = 0;
    params.clearColor = params.backgroundColor;
}

void setupViewerBasics(ViewRenderParams& params, int width, int height) {
    params.reset();
    params.renderMethod = kOpenGL;
    params.fitToCameraAspect = 1;
    params.outputWidth = params.frameWidth = width;
    params.outputHeight = params.frameHeight = height;
    params.finalQuality = 0;
    params.pixelAspect = 1.0;
    params.displayMode = 0;
}

// The software-rendered thumbnails: final quality at anti-alias level 3, square pixels.
void setupThumbnailBasics(ViewRenderParams& params, int width, int height) {
    params.reset();
    params.renderMethod = kSoftwareRenderer;
    params.outputWidth = params.frameWidth = width;
    params.outputHeight = params.frameHeight = height;
    params.finalQuality = 1;
    params.thumbnailShading = 1;
    params.flattenOnBackground = 0;
    params.antiAliasLevel = 3;
    params.pixelAspect = 1.0;
}

}  // namespace

void setupViewParams(ViewRenderParams& params, const ViewRenderParams& document, int width,
                     int height) {
    setupViewBasics(params, document, width, height);
    params.softness = 0;
    params.showLightIcons = 0;
    params.hudFlag3 = 1;
    params.showFrameGuides = params.selectionFlag2 = 1;
    params.showNullAxes = params.showSelectionAxes = 1;
    params.showLineList = 1;
}

void setupPlainViewParams(ViewRenderParams& params, const ViewRenderParams& document, int width,
                          int height) {
    setupViewBasics(params, document, width, height);
    params.showFrameGuides = params.selectionFlag2 = params.showLightIcons = 0;
    params.showLineList = params.showGroundGrid = 0;
    params.actionSafe = params.titleSafe = params.lowerThird = params.upperThird = 0;
    params.twelveFieldGrid = params.fourByThreeIn16x9 = 0;
}

void setupViewFinalParams(ViewRenderParams& params, const ViewRenderParams& document, int width,
                          int height, bool guides) {
    params.renderMethod = kOpenGL;
    params.outputWidth = width;
    params.outputHeight = height;
    params.finalQuality = 1;
    params.fitToCameraAspect = 1;
    params.subPixelOffsetX = params.subPixelOffsetY = 0;
    params.antiAliasLevel = document.antiAliasLevel;
    params.motionBlurPasses = document.motionBlurPasses;
    params.motionBlurShutter = document.motionBlurShutter;
    params.motionBlurOffset = document.motionBlurOffset;
    params.glShading = document.glShading;
    params.unpremultiplySamples = 0;
    params.offlineBanner = 1;
    params.auxFlag3 = 0;
    params.opaqueFrameMask = guides ? 0 : 1;
    params.clearColor = params.backgroundColor;
    params.showFrameGuides = params.selectionFlag2 = guides ? 1 : 0;
    params.showLightIcons = 0;
    params.showLineList = 0;
}

void setupOutputRenderParams(ViewRenderParams& params, int width, int height, double pixelAspect) {
    params.outputWidth = width;
    params.outputHeight = height;
    params.pixelAspect = pixelAspect;
    params.finalQuality = 1;
    params.showBusyCursor = 1;
    params.progressReporting = 1;
    params.useRegion = 0;
    params.unpremultiplySamples = 0;
    params.auxFlag3 = params.highQualityGLTextures = 1;
    params.displayMode = 2;
    params.subPixelOffsetX = params.subPixelOffsetY = 0;
    params.showFrameGuides = params.selectionFlag2 = params.showLightIcons = 0;
    params.showMotionPaths = params.showViewBorder = params.showLineList = 0;
    params.alphaCheckers = 0;
    if (params.renderMethod == kOpenGL) params.clearColor = kTransparentBlack;
}

void setupTestRenderParams(ViewRenderParams& params, int width, int height) {
    setupOutputRenderParams(params, width, height, 1.0);
    params.frameWidth = params.outputWidth;
    params.frameHeight = params.outputHeight;
}

void setupFlatOutputParams(ViewRenderParams& params, int width, int height) {
    setupTestRenderParams(params, width, height);
    params.showBusyCursor = 1;
    params.flattenOnBackground = 1;
}

void setupExactOutputParams(ViewRenderParams& params, int width, int height, double pixelAspect) {
    params.outputWidth = width;
    params.outputHeight = height;
    params.pixelAspect = pixelAspect;
    params.auxFlag3 = params.highQualityGLTextures = 1;
    params.showFrameGuides = params.selectionFlag2 = 0;
    params.showMotionPaths = params.showViewBorder = 0;
    params.finalQuality = 0;
    params.useRegion = 0;
    params.unpremultiplySamples = 0;
    params.useBackgroundImage = 0;
    params.alphaCheckers = 0;
    params.subPixelOffsetX = params.subPixelOffsetY = 0;
    params.antiAliasLevel = 1;
    params.motionBlurPasses = 1;
    params.depthOfFieldLevel = 1;
    params.progressReporting = 1;
    params.showLineList = 1;
    params.backgroundColor = params.clearColor = kTransparentBlack;
}

void setupProfileViewerParams(ViewRenderParams& params, int width, int height) {
    setupViewerBasics(params, width, height);
    params.projectionFlag = 0;
    params.backgroundColor = params.clearColor = ColorF{1, 1, 1, 1};
}

void setupLightingViewerParams(ViewRenderParams& params, int width, int height) {
    setupViewerBasics(params, width, height);
    params.backgroundColor = params.clearColor = kTransparentBlack;
}

void setupSwatchParams(ViewRenderParams& params, int width, int height) {
    setupThumbnailBasics(params, width, height);
    params.ambientOcclusion = 1;
}

void setupDirectionPreviewParams(ViewRenderParams& params, int width, int height) {
    setupThumbnailBasics(params, width, height);
    params.unpremultiplySamples = 0;
    params.progressReporting = 0;
}

// ------------------------------------------------------------------------------ presets

void setPixelAspectPreset(ViewRenderParams& params, int index) {
    if (index >= 1 && index <= 8) params.pixelAspect = kPixelAspects[index - 1];
}

int getPixelAspectPreset(const ViewRenderParams& params) {
    for (int i = 0; i < 8; ++i) {
        const double off = std::fabs(params.pixelAspect - kPixelAspects[i]);
        // The last preset takes only aspects strictly within the margin.
        if (i < 7 ? off <= kPresetMatch : off < kPresetMatch) return i + 1;
    }
    return 1;
}

void setAntiAliasPreset(ViewRenderParams& params, int index) {
    if (index >= 2 && index <= 17) {
        params.antiAliasLevel = 2 + (index - 2) / 4;
        params.softness = kSoftnesses[(index - 2) % 4];
    } else {
        params.antiAliasLevel = 1;
        params.softness = 0.0;
    }
}

int getAntiAliasPreset(const ViewRenderParams& params) {
    const int level = params.antiAliasLevel;
    if (level < 2 || level > 5) return 1;
    for (int s = 0; s < 4; ++s)
        if (std::fabs(params.softness - kSoftnesses[s]) <= kPresetMatch) return 2 + 4 * (level - 2) + s;
    return 1;
}

// ------------------------------------------------------------------------------ units

namespace {

// Inches per unit: pixels (at the resolution), points, inches, millimetres.
double unitsPerInch(int unit, double dpi) {
    switch (unit) {
        case kPixels: return dpi;
        case kPoints: return 72.0;
        case kInches: return 1.0;
        default: return 25.4;
    }
}

}  // namespace

void convertRenderUnits(int fromUnit, int toUnit, double dpi, double& width, double& height,
                        double& pixelWidth, double& pixelHeight) {
    pixelWidth = width;
    pixelHeight = height;
    if (fromUnit == toUnit) return;
    const auto known = [](int unit) { return unit >= kPixels && unit <= kMillimetres; };
    if (!known(fromUnit) || !known(toUnit)) return;
    const double f = unitsPerInch(toUnit, dpi) / unitsPerInch(fromUnit, dpi);
    const double p = fromUnit == kPixels ? 1.0 : dpi / unitsPerInch(fromUnit, dpi);
    width = std::max(width * f, 1.0);
    height = std::max(height * f, 1.0);
    pixelWidth *= p;
    pixelHeight *= p;
}

}  // namespace render_setups
