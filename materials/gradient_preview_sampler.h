#pragma once
// The gradient layer of the effect preview: each pixel of the sampled area takes the gradient's
// colour averaged over its samples (one at the centre in drafts; otherwise its four corners,
// shared with the neighbours through two row caches, plus a finer grid where the corners differ
// much), with the mask deciding where it shows and the boost strengthening it.

#include <functional>
#include <vector>

#include "core/vectors.h"
#include "materials/gradient_preview_layout.h"

class Gradient;
class GradientUnit;
class RasterImage;

struct GradientPreviewSampler {
    const Gradient& gradient;
    const GradientPreviewLayout& layout;
    Vector2 start;  // the ramp's start, in pixels
    double sampleScale = 1.0;
    bool keepDirection = false;
    bool draft = false;
    int oversampling = 0;
    double boost = 0.0;

    // The gradient at the picture point (x, y), in pixels.
    void sample(double x, double y, float out[4]) const;
    // The layer pixel (column, row) from its corner samples (draft: ignored) and the mask alpha.
    void pixel(int column, int row, const float* corners[4], float maskAlpha, float out[4]) const;
};

// Pixel boxes (min x, max x, min y, max y); a box whose maximum lies below its minimum is empty.
bool isBoxEmpty(const double box[4]);
// The box widened to include the other (an empty other changes nothing).
void growBox(double box[4], const double other[4]);
// An empty box becomes the given one; otherwise the two are intersected.
void clipBox(double box[4], double x0, double y0, double x1, double y1);

// Rows of the area (x0, x1, y0, y1; inclusive) from the highest down, each first announced to
// progress (true stops: false is returned). Pixels drawn with alpha above 0 widen drawnBox.
bool drawGradientLayer(const GradientPreviewSampler& sampler, const RasterImage& mask,
                       RasterImage& layer, const int area[4], double drawnBox[4],
                       const std::function<bool(int row)>& progress);
