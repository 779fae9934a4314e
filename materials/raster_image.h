#pragma once
// RasterImage: the system's one in-memory picture.
//
// Texture sources read from image files, movie frames, render results, glint masks, thumbnails and
// the filters' temporary images are all RasterImages. An image owns a PixelBuffer of float RGBA
// (format 0) or byte RGBA (format 1) pixels, or none (format 2); it remembers where it came from
// (a path and a name) and keeps two flags about its alpha. Colours are straight (not multiplied by
// alpha) unless an operation says otherwise.
//
// Row order is the producer's convention, not the image's: images read from files, movie frames
// and the texture cache's images have row 0 at the bottom (the OpenGL convention); flipVertical
// converts. Images made with a memory budget below the size of their pixels are paged to a
// temporary file (PagedPixelStore), invisibly to the rest of the system.
//
// Reading and writing image files goes through the image-file codecs registered at start-up
// (image_file_codec.h), so this library does not depend on the image library itself.

#include <cstdint>
#include <memory>
#include <string>

#include "core/a_path.h"
#include "platform/bitmap.h"
#include "materials/pixel_buffer.h"

class SummedAreaTable;

class RasterImage {
  public:
    enum PixelFormat : int32_t { kFloatRGBA = 0, kByteRGBA = 1, kNoPixels = 2 };
    // Paging: the part of a budget kept back from tiles, and the tile size.
    static constexpr int64_t kPagingReserve = 1024000;
    static constexpr int kTileSize = 50;

    // An image without pixels: size 0, format 2, flags clear, empty name.
    RasterImage();
    // A blank image of the format (0 or 1), zero or copied from initialPixels (laid out as the
    // store holds them; the transparency flag is then recomputed). A non-zero budget not larger
    // than the pixels' size pages the image (budget below kPagingReserve: AllocationFailure). Any
    // other format, or pixels that cannot be allocated, raise AllocationFailure.
    RasterImage(int width, int height, int pixelFormat, const void* initialPixels = nullptr,
                int64_t memoryBudget = 0);
    // A copy of the source's pixels (converted when the formats differ; 2 = the source's format),
    // size, path, name and auxiliary plane. alphaChannel starts clear; transparent is set when a
    // copied alpha is below 1.
    RasterImage(const RasterImage& source, int pixelFormat);
    ~RasterImage();
    RasterImage(const RasterImage&) = delete;
    RasterImage& operator=(const RasterImage&) = delete;

    // Reads an image file through the registered codecs; the name becomes the path, and with
    // premultiply the colours are multiplied by alpha afterwards. On failure the image has no
    // pixels (getWidth -1).
    static std::unique_ptr<RasterImage> fromFile(const char* path, bool premultiply);
    // A 160 x 120 float image of the built-in grey noise pattern.
    static std::unique_ptr<RasterImage> noiseImage();
    // A float image from bytes A, R, G, B (channel x 1/255); rows of width x 4 + padding x 4
    // bytes, byte row i into image row i.
    static std::unique_ptr<RasterImage> fromARGBBytes(int width, int height, int rowPadding,
                                                      const uint8_t* bytes);
    // A float image of the picture's size; image row y is picture row height - 1 - y (picture
    // rows counted from the top); alpha 1.
    static std::unique_ptr<RasterImage> fromPicture(const platform::Bitmap& picture);

    // Size; -1 without pixels.
    int getWidth() const { return pixels_ ? width_ : -1; }
    int getHeight() const { return pixels_ ? height_ : -1; }
    int getSize(int* width, int* height) const;
    int pixelFormat() const { return pixelFormat_; }
    bool hasPixels() const { return pixels_ != nullptr; }

    bool hasAlpha() const { return alphaChannel_; }
    void setHasAlpha(bool value) { alphaChannel_ = value; }
    bool hasTransparency() const { return transparent_; }
    void setHasTransparency(bool value) { transparent_ = value; }

    const APath& path() const { return path_; }
    const char* name() const { return name_.c_str(); }
    // Copies the text into the name and the path; null empties the name only.
    void setFilePath(const char* text);
    // Sets the name alone ("temp", "|ExtMap3", a path), whole: the image cache finds external
    // pictures by it.
    void setName(const char* text);

    // The pixel block for formats 0 and 1 (null when paged); null for format 2.
    void* getPixelData() const;
    PixelBuffer* pixels() { return pixels_.get(); }
    const PixelBuffer* pixels() const { return pixels_.get(); }

    // Pixel and row access as floats through the accessors of the image's format (clamped to the
    // edge, -1 outside, as PixelBuffer says); without pixels the reads give zeros and return -1.
    int getPixel(int x, int y, float* out) const;
    int setPixel(int x, int y, const float* in);
    int readRow(int y, float* out) const;
    int writeRow(int y, const float* in);

    // Replaces the pixel store by a blank in-memory one of the size and format (0 or 1); the image
    // readers fill it. Flags are left for the reader to set. AllocationFailure as the constructor.
    void resetPixels(int width, int height, int pixelFormat);
    // The same for a producer that writes every pixel before any is read (the image readers):
    // the new pixels' values are undefined until then, and the store is never paged.
    void resetPixelsToOverwrite(int width, int height, int pixelFormat);
    // Deletes the pixel store; the image has no pixels afterwards (format 2).
    void releasePixels();

    // Alpha.
    void premultiplyAlpha();
    void unpremultiplyAlpha();
    void updateTransparency();

    // Compositing over a background of the same size (row y, or height - 1 - y with
    // flipBackground): straight: RGB = fg.RGB x fg.A + b.RGB x (1 - fg.A); premultiplied:
    // RGB = fg.RGB + b.RGB x (1 - fg.A); A = fg.A + (1 - fg.A) x b.A. 0, or -1 when the background
    // is null, differs in size or either image has no pixels.
    int compositeOver(const RasterImage* background, bool straight, bool flipBackground);
    void compositeOverColor(const float* color, bool straight);
    // A copy composited over the colour, with alpha 1.
    std::unique_ptr<RasterImage> flattenOver(const float* color, bool straight) const;
    void fill(const float* color);

    // Area-weighted resampling into the destination's size and format (any ratio); 0, or -1 when
    // either image has no pixels.
    int resampleInto(RasterImage& destination) const;
    // A copy of the size, sampled by area through a texture sampler (colours come back multiplied
    // by alpha, as the sampler returns them); copied unchanged when the size is the same.
    std::unique_ptr<RasterImage> scaledCopy(int newWidth, int newHeight) const;
    // A copy of a rectangle: x and y below 0 become 0, w or h below 1 mean the full size, and a
    // rectangle past the right or bottom edge moves back inside. With flip the rows are taken from
    // the bottom of the rectangle up.
    std::unique_ptr<RasterImage> crop(int x, int y, int w, int h, bool flip) const;
    int flipVertical();
    // Copies the odd rows (odd) or the even rows from a source of the same size: interlaced
    // fields. 0, or -1 when the sizes differ or either image has no pixels.
    int copyFieldRows(const RasterImage& source, bool odd);

    // Display pixels: a 32-bit top-down bitmap (B, G, R, A bytes of trunc(v x 255) clamped to
    // 0..255), image row y into bitmap row y (height - 1 - y with flip). Kept by the image until
    // deleteBitmap or its end; returns it, or null without pixels.
    platform::Bitmap* createDIB(bool flip);
    void deleteBitmap();
    platform::Bitmap* bitmap() const { return bitmap_.get(); }
    // Address of pixel (x, y) of that bitmap, counted from its top row; null without a bitmap.
    uint8_t* dibPixelAddress(int x, int y) const;
    // Draws the image into a 24-bit picture of (width + 2 bx) x (height + 2 by) with black borders
    // (see the .cpp); with a background its colour shows through where alpha is below 1. The first
    // form draws into the given picture, which must be at least that size.
    void drawToPicture(const RasterImage* background, platform::Bitmap& picture, bool blackFrame,
                       int borderX, int borderY);
    std::unique_ptr<platform::Bitmap> drawToPicture(const RasterImage* background, bool blackFrame,
                                               int borderX, int borderY);
    // Writes each pixel as bytes A, R, G, B (trunc(v x 255) clamped to 0..255); rows of
    // width x 4 + padding x 4 bytes.
    void exportARGB(uint8_t* destination, int rowPadding) const;

    // A zero-filled plane of 8 bytes a pixel for the renderer, made once on request.
    uint8_t* allocAuxPlane();
    uint8_t* auxPlane() const { return auxPlane_.get(); }

    // Image files, through the registered codecs. loadFromFile replaces the pixels with a float
    // image (row 0 at the bottom of the picture); saveToFile writes row 0 as the top row of the
    // file, with alpha when asked and the format keeps it, at the JPEG quality given (1 to 100);
    // a failed save leaves the file as it was. 0, or -1 (imageFileError() tells why).
    int loadFromFile(const char* path);
    int saveToFile(const char* path, bool withAlpha, int quality = 100) const;

    // Filters (image_filters.cpp). A region is (min x, max x, min y, max y) in pixels, widened in
    // place by the filter's reach; max below min means the whole image.
    int blur(float radius, double* region);
    void buildSummedArea(SummedAreaTable& table, int channels) const;
    // reciprocals: 1 / k at entry k (entry 0 for boxes without visible pixels), made by the call
    // when null.
    void boxBlur(float radius, double* region, int channels, const double* reciprocals = nullptr,
                 int reciprocalCount = 0);
    int smoothBlur(float radius, double* region, int channels);

  private:
    // The allocation rule shared by the constructors and resetPixels.
    void allocate(int width, int height, int pixelFormat, const void* initialPixels,
                  int64_t memoryBudget);
    // Sets transparent when the alpha is below 1 (or not a number).
    void noteAlpha(float alpha) {
        if (!(alpha >= 1.0f)) transparent_ = true;
    }

    std::unique_ptr<PixelBuffer> pixels_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    APath path_;
    int32_t pixelFormat_ = kNoPixels;
    bool alphaChannel_ = false;
    bool transparent_ = false;
    std::string name_;
    std::unique_ptr<uint8_t[]> auxPlane_;
    std::unique_ptr<platform::Bitmap> bitmap_;
};
