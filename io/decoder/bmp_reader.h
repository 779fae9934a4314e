#pragma once
// BMP files whose header the image library refuses ("Invalid file format"): the info headers of
// versions 2 to 5 (52, 56, 108 and 124 bytes: what most programs write today, a version 5 header
// for a 32-bit picture with alpha or a 16-bit one of 565 or 555 fields) and the 40-byte header
// with alpha bit fields (compression 6). Read here instead.
//
// Uncompressed pixels of 1, 4 and 8 bits (through the palette), 16 bits (555 fields, or the
// header's bit fields, alpha included), 24 bits and 32 bits (blue, green, red and a fourth byte,
// or the header's bit fields) come out as the library would give them: rows of the bottom row
// first, 16-bit values with their fields named by the masks, 32-bit pixels as blue, green, red,
// alpha bytes (24-bit ones when the bit fields have no alpha). Run-length and embedded JPEG or
// PNG pixels under these headers are valid but not read: reported as not supported.

#include <cstdint>
#include <vector>

#include "io/decoder/decoded_bitmap.h"

// True when the first bytes of a file (at least 34) start a BMP of such a header.
bool isBmpTheLibraryLacks(const uint8_t* header, int length);

// Reads the open file (from its start). The pixels go into `pixels`, described by the report; a
// file cut short or damaged is refused with the reason, a valid form this reader does not read
// is reported as not supported.
DecodeReport readBmpTheLibraryLacks(int fd, std::vector<uint8_t>& pixels);
