#pragma once
// Image filters: the kernel blur and the summed-area box blurs of RasterImage, and their kernels.
//
// The kernel blur convolves each pixel with a normalised square kernel whose weights fall off as
// 2^(-2 (x^2 + y^2)); the box blur averages over boxes read from a summed-area table, at the same
// cost for any radius, and three box passes make the smooth blur. Every filter keeps the colour
// of fully transparent pixels out of the average, so blurred edges do not darken. The filters
// themselves are RasterImage operations (raster_image.h: blur, buildSummedArea, boxBlur,
// smoothBlur); they change the image in place. The box blurs work on rows in parallel (OpenMP)
// when the image's pixels are in memory, with the same results as on one thread. The smooth
// blur's three box passes run together, each a few rows behind the one before, so that the
// picture is read and written once, with the results of three box blurs one after another.

#include <cstdint>
#include <memory>

class RasterImage;

// Channel selection of the box blurs.
enum BlurChannels : int {
    kBlurRed = 1,
    kBlurGreen = 2,
    kBlurBlue = 4,
    kBlurAlpha = 8,
    kBlurRGBA = 15,
    kBlurSingleBox = 32,  // one box, no blend between two box sizes
};

// Kernel of n x n weights (row-major, row from the vertical offset) at x_j = j / s - 1 and
// y_i = i / s - 1 (both 0 when n is 1), normalised to sum 1.
void buildScaledKernel(float s, int n, float* out);
// Kernel of n x n weights at x_j = j x 2 / (n - 1) - 1 (0 when n is 1), normalised; the shader
// layers' blur.
void buildBlurKernel(int n, float* out);

// One output pixel of the kernel blur: the pixels around (x, y) (clamped into the image) weighted
// by the kernel; fully transparent pixels give their weight to nothing but alpha, and the colour
// is renormalised by the weight that remains. Channels clamped to 0..1, written into destination.
void convolvePixel(const float* kernel, int n, int x, int y, const RasterImage& source,
                   RasterImage& destination);

// The summed-area table of an image (RasterImage::buildSummedArea): for every pixel the sums of
// the selected colour channels and of alpha (a pixel whose alpha is below 0.001 adds nothing) and
// the count of pixels whose alpha is at least 0.001, over all pixels at or before it in both
// directions. Sums are doubles, so large images keep their precision. The box blur itself keeps
// only the band of rows of this table that its boxes reach, in storage that each thread keeps
// from one blur to the next (up to 64 MB for each of the smooth blur's passes).
class SummedAreaTable {
  public:
    SummedAreaTable() = default;
    // Sizes the table (contents undefined); AllocationFailure when it cannot be held.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // Sums at (x, y); x or y of -1 gives zeros.
    const double* sums(int x, int y) const;
    int32_t count(int x, int y) const;
    double* row(int y) { return sums_.get() + size_t(y) * size_t(width_) * 4; }
    int32_t* countRow(int y) { return counts_.get() + size_t(y) * size_t(width_); }

  private:
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<double[]> sums_;
    std::unique_ptr<int32_t[]> counts_;
};
