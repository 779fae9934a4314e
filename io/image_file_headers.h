#pragma once
// Checks of image-file headers made before the image library is trusted with a file.
//
// The library reads a BMP or Targa file cut short without complaint, filling the missing pixels
// with whatever it finds, reads a TIFF whose directory lost its last bytes, and for JPEG 2000 it
// has no header-only reading to learn the size before decoding. These small readers look at the
// headers themselves (little- or big-endian fields read byte by byte) so that a truncated file
// fails clearly and a picture too large for memory is refused before anything is allocated.

#include <cstdint>

enum class HeaderCheck {
    kFine,       // nothing wrong found (or not a kind these checks know)
    kTruncated,  // the file ends before the pixels its header announces
    kMalformed,  // the header itself cannot be right
};

// The kinds of file these checks know.
enum class ImageKind { kBmp, kTarga, kTiff, kOther };

// Checks that a file holds every pixel its header announces: a BMP (uncompressed or bit-field), a
// Targa (raw or run-length) or a TIFF (its first directory and every strip or tile of it). The
// kind is the one the library took the file for; other kinds pass.
HeaderCheck checkImageFileComplete(const char* path, ImageKind kind);

// The picture size announced by a JPEG 2000 file (a JP2 box file or a bare codestream); false
// when it cannot be found.
bool jpeg2000Size(const char* path, int64_t* width, int64_t* height);
