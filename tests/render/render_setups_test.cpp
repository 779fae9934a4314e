// Render set-ups, the pixel-aspect and anti-alias presets and the unit conversion of the Output
// panel's size fields.

#include "render/render_setups.h"

#include <gtest/gtest.h>

#include "render/view_render_params.h"

namespace {

using namespace render_setups;

TEST(RenderSetups, ViewsTakeTheDocumentsShadowsUnlessSuppressedAndDrawOnePass) {
    ViewRenderParams document;
    document.castShadows = 1;
    document.shadowMapSize = 2048;
    document.transparentShadows = 1;
    document.glShading.DraftGLShaders = false;
    document.glShading.GLSLShadowOffset = 3.0f;
    ViewRenderParams view;
    view.antiAliasLevel = 4;
    view.motionBlurPasses = 6;
    view.depthOfFieldLevel = 3;
    view.fieldMode = 5;
    view.backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    view.showGroundGrid = 1;
    setupViewParams(view, document, 320, 200);
    EXPECT_EQ(view.outputWidth, 320);
    EXPECT_EQ(view.outputHeight, 200);
    EXPECT_EQ(view.renderMethod, 2);
    EXPECT_EQ(view.fieldMode, 4);
    EXPECT_EQ(view.antiAliasLevel * view.motionBlurPasses * view.depthOfFieldLevel, 1);
    EXPECT_EQ(view.castShadows, 1);
    EXPECT_EQ(view.shadowMapSize, 2048);
    EXPECT_EQ(view.glShading, document.glShading);
    EXPECT_EQ(view.clearColor, view.backgroundColor);
    EXPECT_EQ(view.showFrameGuides + view.showNullAxes + view.showSelectionAxes + view.showLineList, 4);

    ViewRenderParams plain = view;
    plain.suppressShadows = 1;
    plain.actionSafe = plain.twelveFieldGrid = 1;
    setupPlainViewParams(plain, document, 320, 200);
    EXPECT_EQ(plain.castShadows, 0);
    EXPECT_EQ(plain.showGroundGrid + plain.showFrameGuides + plain.showLineList, 0);
    EXPECT_EQ(plain.actionSafe + plain.twelveFieldGrid, 0);
}

TEST(RenderSetups, FinalViewTakesTheDocumentsAntiAliasingAndMotionBlur) {
    ViewRenderParams document;
    document.glShading = {true, false, true, false, 4.0f};
    document.antiAliasLevel = 4;
    document.motionBlurPasses = 5;
    document.motionBlurShutter = 0.75;
    document.motionBlurOffset = -0.25;
    for (bool guides : {false, true}) {
        ViewRenderParams view;
        setupViewFinalParams(view, document, 64, 48, guides);
        EXPECT_EQ(view.finalQuality, 1);
        EXPECT_EQ(view.antiAliasLevel, 4);
        EXPECT_EQ(view.motionBlurPasses, 5);
        EXPECT_EQ(view.motionBlurShutter, 0.75);
        EXPECT_EQ(view.motionBlurOffset, -0.25);
        EXPECT_EQ(view.glShading, document.glShading);
        EXPECT_EQ(view.opaqueFrameMask, guides ? 0 : 1);
        EXPECT_EQ(view.showFrameGuides, guides ? 1 : 0);
    }
}

TEST(RenderSetups, OutputClearsToTransparentBlackOnlyForOpenGL) {
    for (int method : {1, 2, 3}) {
        ViewRenderParams out;
        out.renderMethod = method;
        out.showFrameGuides = out.showMotionPaths = 1;
        setupOutputRenderParams(out, 720, 486, 0.91);
        EXPECT_EQ(out.pixelAspect, 0.91);
        EXPECT_EQ(out.finalQuality + out.showBusyCursor + out.progressReporting, 3);
        EXPECT_EQ(out.showFrameGuides + out.showMotionPaths, 0);
        EXPECT_EQ(out.clearColor == (ColorF{0, 0, 0, 0}), method == 2);
    }
    ViewRenderParams flat;
    flat.frameWidth = 10;
    setupFlatOutputParams(flat, 640, 360);
    EXPECT_EQ(flat.pixelAspect, 1.0);
    EXPECT_EQ(flat.frameWidth, 640);
    EXPECT_EQ(flat.frameHeight, 360);
    EXPECT_EQ(flat.flattenOnBackground, 1);

    ViewRenderParams exact;
    exact.antiAliasLevel = 3;
    exact.useBackgroundImage = 1;
    setupExactOutputParams(exact, 8, 8, 1.0);
    EXPECT_EQ(exact.antiAliasLevel, 1);
    EXPECT_EQ(exact.useBackgroundImage, 0);
    EXPECT_EQ(exact.backgroundColor, (ColorF{0, 0, 0, 0}));
}

TEST(RenderSetups, ViewersAndThumbnailsStartFromTheReset) {
    ViewRenderParams dirty;
    dirty.ambientOcclusion = 3;
    dirty.antiAliasLevel = 1;
    dirty.renderMethod = 3;
    dirty.progressReporting = 1;
    ViewRenderParams swatch = dirty;
    setupSwatchParams(swatch, 90, 60);
    EXPECT_EQ(swatch.renderMethod, 1);
    EXPECT_EQ(swatch.antiAliasLevel, 3);
    EXPECT_EQ(swatch.ambientOcclusion, 1);
    EXPECT_EQ(swatch.frameWidth, 90);
    EXPECT_EQ(swatch.thumbnailShading, 1);
    ViewRenderParams direction = dirty;
    setupDirectionPreviewParams(direction, 90, 60);
    EXPECT_EQ(direction.progressReporting, 0);
    EXPECT_EQ(direction.renderMethod, 1);

    ViewRenderParams profile = dirty, lighting = dirty;
    setupProfileViewerParams(profile, 100, 80);
    setupLightingViewerParams(lighting, 100, 80);
    EXPECT_EQ(profile.renderMethod, 2);
    EXPECT_EQ(profile.projectionFlag, 0);
    EXPECT_EQ(lighting.projectionFlag, 1);
    EXPECT_EQ(profile.clearColor, (ColorF{1, 1, 1, 1}));
    EXPECT_EQ(lighting.clearColor, (ColorF{0, 0, 0, 0}));
    EXPECT_EQ(lighting.displayMode, 0);
    EXPECT_EQ(lighting.outputHeight, 80);
}

TEST(RenderPresets, PixelAspectPresetsRoundTripAndMatchWithinTheMargin) {
    const double aspects[] = {1.0, 0.91, 1.21, 1.09, 1.46, 1.33, 1.5, 2.0};
    ViewRenderParams p;
    for (int i = 1; i <= 8; ++i) {
        setPixelAspectPreset(p, i);
        EXPECT_EQ(p.pixelAspect, aspects[i - 1]);
        EXPECT_EQ(getPixelAspectPreset(p), i);
    }
    setPixelAspectPreset(p, 6);
    setPixelAspectPreset(p, 9);
    EXPECT_EQ(p.pixelAspect, 1.33);
    struct Case {
        double aspect;
        int preset;
    };
    for (const Case c : {Case{1.10, 4}, Case{1.05, 1}, Case{2.029, 8}, Case{2.035, 1}, Case{0.0, 1}}) {
        p.pixelAspect = c.aspect;
        EXPECT_EQ(getPixelAspectPreset(p), c.preset) << c.aspect;
    }
}

TEST(RenderPresets, AntiAliasPresetsGiveLevelAndSoftnessAndBack) {
    ViewRenderParams p;
    for (int index = 2; index <= 17; ++index) {
        setAntiAliasPreset(p, index);
        EXPECT_EQ(getAntiAliasPreset(p), index);
    }
    setAntiAliasPreset(p, 11);
    EXPECT_EQ(p.antiAliasLevel, 4);
    EXPECT_EQ(p.softness, 0.6);
    for (int outside : {0, 1, 18, -4}) {
        setAntiAliasPreset(p, outside);
        EXPECT_EQ(p.antiAliasLevel, 1);
        EXPECT_EQ(p.softness, 0.0);
    }
    p.antiAliasLevel = 3;
    p.softness = 0.62;
    EXPECT_EQ(getAntiAliasPreset(p), 7);
    p.softness = 0.8;
    EXPECT_EQ(getAntiAliasPreset(p), 1);
    p.antiAliasLevel = 1;
    p.softness = 1.0;
    EXPECT_EQ(getAntiAliasPreset(p), 1);
}

TEST(RenderUnits, ConversionsGiveTheTargetSizeAndThePixelsWithTheLimitAtOne) {
    struct Case {
        int from, to;
        double dpi, w, h;
        double wantW, wantH, wantPixelW, wantPixelH;
    };
    const Case cases[] = {
        {kInches, kPixels, 72, 0.2, 0.5, 14.4, 36, 14.4, 36},
        {kPixels, kInches, 72, 10, 144, 1.0, 2.0, 10, 144},
        {kPoints, kMillimetres, 144, 72, 36, 25.4, 12.7, 144, 72},
        {kMillimetres, kPoints, 254, 25.4, 50.8, 72, 144, 254, 508},
        {kPixels, kPixels, 72, 0.5, 3, 0.5, 3, 0.5, 3},
        {7, kPixels, 72, 2, 3, 2, 3, 2, 3},
    };
    for (const Case& c : cases) {
        double w = c.w, h = c.h, pw = 0, ph = 0;
        convertRenderUnits(c.from, c.to, c.dpi, w, h, pw, ph);
        EXPECT_NEAR(w, c.wantW, 1e-9) << c.from << "->" << c.to;
        EXPECT_NEAR(h, c.wantH, 1e-9);
        EXPECT_NEAR(pw, c.wantPixelW, 1e-9);
        EXPECT_NEAR(ph, c.wantPixelH, 1e-9);
    }
}

}  // namespace
