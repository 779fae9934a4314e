#pragma once
// Our own reading of image-file headers, done before the image library is given a file.
//
// The library reads a BMP or Targa file cut short without complaint, reads a TIFF whose directory
// lost its last bytes, allocates whatever size a damaged header announces (a changed byte in an
// icon asks for gigabytes), and spends gigabytes on the header of a progressive JPEG before it
// could refuse it. These small readers look at the headers themselves (every field read byte by
// byte, every offset checked against the file) so that a truncated file fails clearly and a
// picture too large for memory is refused, from the size it declares, before anything is
// decoded. They also learn what the pixels mean where the library does not say.

#include <cstdint>

#include "io/file_bytes.h"

enum class HeaderCheck {
    kFine,       // nothing wrong found (or not a kind these checks know)
    kTruncated,  // the file ends before the pixels its header announces
    kMalformed,  // the header itself cannot be right
    kUnsupported,  // a valid form this program does not read (the reason says which)
};

// The kinds of file these readers know; the rest are kOther.
enum class ImageKind {
    kBmp,
    kIcon,
    kJpeg,
    kPng,
    kGif,
    kTarga,
    kTiff,
    kPsd,
    kPcx,
    kJpeg2000,
    kSgi,
    kSunRaster,
    kDds,
    kWbmp,
    kOther,
};

struct ImageFileHeader {
    HeaderCheck check = HeaderCheck::kFine;
    // The size of the picture the library will decode, as the header declares it; 0 when the
    // reader does not know the kind or could not find it.
    int64_t width = 0;
    int64_t height = 0;
    // The memory the library needs to decode that picture (its bitmap and its working buffers);
    // 0 when not known.
    int64_t decodingBytes = 0;
    // What the pixels mean where the library does not tell: a TIFF whose extra sample is
    // associated alpha holds colours multiplied by alpha; the fourth byte of a 32-bit BMP or
    // Targa is often padding, left 0 by the program that wrote it.
    bool associatedAlpha = false;
    bool alphaMayBePadding = false;
    // kUnsupported: what is not supported (static text).
    const char* reason = nullptr;

    bool sizeKnown() const { return width > 0 && height > 0; }
};

// Reads the header of a file the library took for that kind.
ImageFileHeader readImageFileHeader(const FileBytes& file, ImageKind kind);
