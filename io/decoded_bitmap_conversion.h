#pragma once
// From the library's decoded bitmap to the in-memory image's float pixels.
//
// Channels are byte / 255 (in double precision, so 255 reads as exactly 1); palette pictures go
// through their palette, with the file's transparency table as alpha; 16-bit pixels through
// their colour fields (v / the field's largest value), alpha from an alpha field when there is
// one. Row y of the image is row y of the bitmap: the bottom row of the picture first.

#include <cstdint>

#include "io/decoder/decoded_bitmap.h"

class RasterImage;

// What the pixels mean, where the bitmap cannot say (image_file_headers.h tells).
struct PixelMeaning {
    // The colours were multiplied by alpha: they are divided back (each at most 1).
    bool premultiplied = false;
    // A 32-bit alpha that is 0 everywhere is padding: the picture is opaque and has no alpha.
    bool zeroAlphaIsPadding = false;
};

// Gives the image float pixels of the size, in memory, and has the system provide every page of
// them now (in large pages where it can), so that the conversion only writes. Run once the
// picture is decoded, at the size the decoding found (never at a size a header only declares).
// Raises AllocationFailure.
void preparePixels(RasterImage& image, int width, int height);

// Replaces the image's pixels with the bitmap's, as float RGBA (pixels already prepared at the
// bitmap's size are used as they are). alphaChannel is set for a source
// with alpha (32 bits, a transparency table, an alpha field), transparent when an alpha below 1
// was read. The bitmap must be convertible and `pixels` hold its pitch x height bytes. Raises
// AllocationFailure when the image's pixels cannot be had.
void convertDecodedBitmap(const DecodedBitmap& bitmap, const uint8_t* pixels,
                          const PixelMeaning& meaning, RasterImage& image);
