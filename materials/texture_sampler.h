#pragma once
// TextureSampler: the average colour of an image over any rectangle of texels, in constant time.
//
// The sampler holds a summed-area table of the image (doubles, so sums over large images keep
// their precision) and turns a footprint, the texel rectangle one output pixel or surface sample
// covers, into a filtered colour: bilinear interpolation below one texel, the exact area-weighted
// box average above, a blend of the two in between, with the image tiled (wrapped) at its edges.
// Colours are summed multiplied by their alpha, so every result is a premultiplied colour with
// its alpha.
//
// Texel (i, j) covers [i, i + 1] x [j, j + 1]; row j is the image's row j. Once the table exists,
// lookups only read it and may run from several threads; a sampler built with a kept source makes
// its table at the first lookup, so it is looked up once (or given dropSource) before parallel use.

#include <cstdint>
#include <memory>
#include <string>

#include "core/global_mem_block.h"

class RasterImage;

class TextureSampler {
  public:
    // Over the image: with premultiply the image's colours are multiplied by alpha first (the
    // given image changes). Without keepSource the table is built now and the image stays the
    // caller's; with it the sampler takes ownership of the image and builds the table at first
    // use. A table that cannot be allocated raises AllocationFailure.
    TextureSampler(RasterImage* image, const char* name, bool keepSource, bool premultiply);
    // Over an image the caller keeps, unchanged: the table is built now.
    explicit TextureSampler(const RasterImage& image, const char* name = nullptr);
    ~TextureSampler();
    TextureSampler(const TextureSampler&) = delete;
    TextureSampler& operator=(const TextureSampler&) = delete;

    // Reads the image file (without premultiplying it at load) and builds over it as above; a file
    // that cannot be read gives a sampler without table. Without keepSource the image is deleted
    // once the table is built.
    static std::unique_ptr<TextureSampler> fromFile(const char* path, bool keepSource,
                                                    bool premultiply);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // -1 when there is neither table nor source; else 0 with the size.
    int getSize(int* width, int* height) const;
    const char* name() const { return name_.c_str(); }
    bool hasAlpha() const { return alphaChannel_; }
    bool hasTransparency() const { return transparent_; }
    bool isPremultiplied() const { return premultiplied_; }

    // Cell (x, y): the sums of R x A, G x A, B x A and A over texels (i, j) with i <= x, j <= y.
    // Null outside the table or without one.
    const double* getCell(int x, int y) const;
    // Builds the table over the image (kept source or not), then deletes a kept source.
    void buildTable(const RasterImage* image);
    // Builds the table if needed, then deletes the kept source.
    void dropSource();

    // Average over whole texels [x0, x1] x [y0, y1] (inclusive).
    void boxAverage(int x0, int y0, int x1, int y1, float* out) const;
    // Exact area average over the real rectangle [s0, s1] x [t0, t1], each channel clamped to 0..1.
    void filteredAverage(double s0, double t0, double s1, double t1, float* out) const;
    // The filtered lookup: wrap, split at the edges, and bilinear, box or a blend of the two by
    // the footprint's size. A footprint of zero size still returns the texel's colour.
    void sample(double s0, double t0, double s1, double t1, float* out) const;
    // One value of a sampled colour: 0 R, 1 G, 2 B, 3 A (1 for an image without alpha), 4 A (the
    // luminance unless the image has alpha and transparency), 5 1 - A (likewise). -1 for a channel
    // above 5 (out unset), else 0.
    int selectChannel(const float* color, int channel, float* out) const;

  private:
    // Builds the table from a kept source when it has not been built; safe only before parallel
    // lookups begin (see the class comment).
    void ensureTable() const;
    // Builds the table over an image of the sampler's size, then deletes a kept source.
    void makeTable(const RasterImage* image) const;
    // Sum of the table over texels [x0, x1] x [y0, y1]: indices below 0 count as nothing, indices
    // past the last texel as the last.
    void rectSum(int x0, int y0, int x1, int y1, double* sum) const;
    void bilinear(double s0, double t0, double ds, double dt, float* out) const;
    void sampleRect(double s0, double t0, double s1, double t1, float* out) const;

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::string name_;
    bool alphaChannel_ = false;
    bool transparent_ = false;
    bool premultiplied_ = false;
    mutable GlobalMemBlock memory_;
    mutable double* table_ = nullptr;
    mutable std::unique_ptr<RasterImage> source_;
};
