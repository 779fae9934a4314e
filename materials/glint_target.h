#pragma once
// The target mask of the glint and gradient effects: which pixels of a picture an effect applies
// to (everywhere, by alpha, by brightness, or inside a circle or a square), processed (inverted,
// kept to its edges, or turned into an inner or outer glow) and softened. The mask is a float
// RasterImage of the picture's size whose pixels are (0, 0, 0, value); a colour image, when
// given, receives the chosen colour with the mask's value as its opacity.
//
// Regions are (min x, max x, min y, max y) in pixels, widened in place as pixels are added; a
// region whose maximum lies below its minimum is empty. Source rows are read from the first and
// written from the bottom of the mask up (source row k goes to mask row height - 1 - k).
// Single-threaded; nothing the build reads may change while it runs.

#include <functional>

#include "materials/glint_options.h"

class RasterImage;

struct GlintTargetSettings {
    int type = glint::kTargetAlpha;
    int processing = glint::kProcessingNone;
    double sizeH = 0.0, sizeV = 0.0;  // half width and half height of the shape, in pixels
    double shear = 0.0;               // each shape row shifted by 2 x shear x (row - centerY)
    double centerX = 0.0, centerY = 0.0;
    double edgeWidth = 0.0;  // the band of the edges-only processing
    double thickness = 0.0;  // softening radius; the glow radius of the glows
    double brightCutoff = 1.0, darkCutoff = 0.0;
    bool colorOnly = false;  // the colour image's glow takes its prior alpha from itself
};

// Asked once per row with (rows done, total rows, result); true stops the build with the result.
using GlintProgress = std::function<bool(int done, int total, int* result)>;

// What a build draws the effect's colour from: colour mode 1 the given colour, 2 the source
// pixel's colour, any other mode clear.
struct GlintColourTarget {
    RasterImage* image = nullptr;
    int mode = 0;
    float rgb[3] = {0, 0, 0};
};

// The mask built from the source pixels (float RGBA, rows of stride pixels); 0, or the progress
// function's result when it asked to stop (rows not yet done keep their previous pixels).
int buildGlintTarget(RasterImage& mask, const GlintTargetSettings& settings, const float* source,
                     int stride, int width, int height, double aspect, bool draft,
                     double maskRegion[4], double alphaRegion[4], const GlintProgress& progress,
                     const GlintColourTarget& colour);

// The glows of an image over the region (null: the whole image): its alpha softened by the
// radius and weighed against its prior alpha (the image's own alpha, or the prior image's when
// one is given): bright just inside the shape's edge fading inward, or just outside fading
// outward. A region with its maximum below its minimum leaves the image as it is.
void innerGlow(RasterImage& image, double radius, double region[4], bool draft, RasterImage* prior);
void outerGlow(RasterImage& image, double radius, double region[4], bool draft, RasterImage* prior);
// The channel (kBlurRed .. kBlurAlpha; the last one given counts) kept to a band about w pixels
// wide along the boundary of its thresholded shape, over the region (null: the whole image).
void edgesOnly(RasterImage& image, double w, double region[4], int channel);
