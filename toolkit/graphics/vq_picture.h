#pragma once
// vqPicture: the toolkit's bitmap. It holds either a bitmap resource of the program (a packed
// DIB read in place, never copied) or a DIB section it owns (top-down rows of 24 or 32 bits,
// blue, green, red, padded to 4 bytes) whose pixels can be read and written. Pictures draw
// themselves onto a vqDevice with the classic DIB transfer.
//
// Interface art shared between controls comes from getCachedPicture and is never deleted by its
// users; pictures a control makes itself are owned and deleted with it.

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/vq_rect.h"
#include "platform/dib.h"

namespace platform {
class Bitmap;
}

class vqDevice;
class CommandIO;

class vqPicture {
  public:
    // A picture over a new DIB section of the size (see makeDIBSection); an empty picture when
    // no section can be made.
    vqPicture(int width, int height, int bitsPerPixel);
    // The bitmap resource of the id, read in place; an id of 0 or one without a bitmap gives an
    // empty picture, which draws nothing.
    explicit vqPicture(int resourceId);
    // A copy of source: a resource picture loads the same resource; a DIB section is copied
    // whole, or, with a size (width and height of at least 1), its middle part of that size.
    // Empty when source is null or empty.
    vqPicture(const vqPicture* source, int width, int height);
    vqPicture(const vqPicture&) = delete;
    vqPicture& operator=(const vqPicture&) = delete;

    virtual ~vqPicture();
    // Draws the picture with its top-left corner at (x, y): a DIB section once at its own size; a
    // resource tiled across width (0: its own width), the last tile moved left to end at x +
    // width. True.
    virtual bool draw(vqDevice& device, int x, int y, int width);
    // Draws the part source unscaled with its top-left corner at target's top-left (target's
    // right and bottom are not used). True.
    virtual bool drawPart(vqDevice& device, const vqRect& source, const vqRect& target);
    // The address of pixel (x, y), rows counted from the top; null outside the picture, and null
    // for a resource picture, whose pixels are read only (see pixel()).
    virtual uint8_t* pixelAddress(int x, int y);
    // (Re)loads a bitmap resource (id 0: the stored one); with makeDIB its pixels are copied into
    // a new 24-bit DIB section, which replaces the resource.
    virtual void loadFromResource(int id, bool makeDIB);
    // Every pixel becomes the colour (channels 0 to 1, times 255, truncated).
    virtual void fill(const float rgb[3]);
    // Colour times alpha (the red channel of the alpha picture over 255) into this picture.
    virtual void combineWithAlpha(const vqPicture& color, const vqPicture& alpha);
    // Writes one pixel; a colour whose alpha is 0 or less is made black (in rgba too).
    virtual void setPixel(int x, int y, float rgba[4]);
    // Reads one pixel (channels over 255); alpha is always 1.
    virtual void getPixel(int x, int y, float rgba[4]) const;
    // Forgets everything without releasing it.
    virtual void clear();
    virtual void freeResource();
    virtual void deleteBitmap();
    // The pixel rows of the resource; null when the picture holds none.
    virtual const uint8_t* getResourceBits() const;
    virtual int getPaletteSize() const;
    virtual int getColorCount() const;

    int getWidth() const;
    int getHeight() const;
    // Makes the picture a top-down DIB section of the size with 24 or 32 bits per pixel; 0, or -1
    // (the picture unchanged) for another bit count or a size below 1.
    int makeDIBSection(int width, int height, int bitsPerPixel);
    // The header of the DIB section, else of the resource; null for an empty picture.
    const platform::DibHeader* getHeaderPointer() const;
    // width × bytes per pixel, unpadded.
    int getRowBytes() const;
    void flipVertical();
    // Copies from source the rows of one parity counted from the bottom row: those whose
    // distance from the bottom is odd (other false) or even (other true).
    void copyAlternateRows(const vqPicture& source, bool other);

    bool isDIBSection() const { return isDIBSection_; }
    bool hasResource() const { return !resource_.empty(); }
    int getResourceId() const { return resourceId_; }
    bool isEmpty() const { return getWidth() <= 0 || getHeight() <= 0; }
    // The pixels as DIB rows (the section or the resource); an empty view for an empty picture.
    platform::DibView view() const;
    // The DIB section's pixels, null for other pictures.
    platform::Bitmap* bitmap() const { return bitmap_.get(); }
    // Colour of pixel (x, y) (rows from the top) of either kind as 0x00RRGGBB; -1 outside.
    int64_t pixel(int x, int y) const;

    // ---- Thumbnails in keyword text (vq_picture_thumbnail.cpp) ----
    // Writes "ThumbnailSize <w> <h>", then "JPEGThumbnail", the count 2n and the n JPEG bytes as
    // lower-case hexadecimal digits on one line after the indentation, or (binary)
    // "JPEGBinaryThumbnail", the count n and the raw bytes. 0; -1 when the picture has no size or
    // the stream could not take it.
    int writeThumbnail(CommandIO& io, bool binary);
    // Reads the count and the data after a kind line into this picture (made at the size of the
    // size line). 0; -1 when the picture has no size or the data cannot be read or decoded, with
    // the reason recorded in the stream. Data that ends early is decoded as far as it goes, with
    // a warning recorded.
    int readThumbnail(CommandIO& io, bool binary);
    // The picture as a baseline JPEG (RGB, the library's defaults, baseline tables forced). 0, or
    // -1 with out empty.
    int compressToJPEG(std::vector<uint8_t>& out, int quality);
    // Decodes a JPEG of exactly this picture's size into its pixels. 0, or -1 (the message in
    // *error when given); rows decoded before a failure stay.
    int decompressJPEG(const uint8_t* data, int size, std::string* error = nullptr);
    // The JPEG the pixels were last decoded from (empty when none, or when it ended early).
    const std::vector<uint8_t>& thumbnailSource() const { return jpegSource_; }
    // Takes jpeg as the JPEG of the present pixels: written again while they stay unchanged.
    void adoptThumbnailSource(std::vector<uint8_t> jpeg);

    // Counters of DIB sections made, bitmaps deleted, resources loaded and resources freed.
    static int dibSectionsMade();
    static int bitmapsDeleted();
    static int resourcesLoaded();
    // The bitmap ids asked for since the program started that the resources do not hold, each once:
    // a picture made of one is empty and draws nothing, so a test that builds the windows lists
    // them to find art the resources lack.
    static const std::set<int>& missingResources();
    static int resourcesFreed();

  private:
    int height_ = 0;
    int width_ = 0;
    std::span<const uint8_t> resource_;
    platform::DibView resourceView_{};  // the resource, read in place
    platform::DibHeader resourceHeader_{};
    int resourceId_ = 0;
    bool isDIBSection_ = false;
    std::unique_ptr<platform::Bitmap> bitmap_;
    platform::DibHeader header_{};  // the header the DIB section was made with
    // The JPEG a thumbnail was read from, and the pixels it decoded to: while the pixels are
    // unchanged the same bytes are written again, so a thumbnail that is only read and written
    // stays byte for byte what it was (JPEG is lossy; encoding it again would not be).
    std::vector<uint8_t> jpegSource_;
    std::vector<uint8_t> jpegDecodedPixels_;
};

// The shared picture of a bitmap resource, loaded on first use and kept; users never delete it.
// An id without a bitmap gives a shared empty picture, which draws nothing; a negative id null.
// The cache is an array indexed by id: asking for an id past its end grows it, the entries
// between staying empty.
vqPicture* getCachedPicture(int bitmapId);
// Deletes every cached picture (at program exit).
void freePictureCache();
// How many entries the cache's array has.
int pictureCacheCount();
