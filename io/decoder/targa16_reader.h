#pragma once
// 15- and 16-bit true-colour Targa files (raw or run-length), read here instead of by the image
// library, which drops the attribute bit that carries a 16-bit file's alpha.
//
// The pixels come out as the library would give them (rows of 16-bit values, 5 bits per colour,
// the bottom row first), with the attribute bit kept and named as the alpha mask when the file's
// descriptor gives its pixels an alpha bit.

#include <cstdint>
#include <vector>

#include "io/decoder/decoded_bitmap.h"

// True when the first 18 bytes of a file are the header of such a Targa.
bool isSixteenBitTarga(const uint8_t* header, int length);

// Reads the open file (from its start). The pixels go into `pixels`, described by the report;
// a file cut short or damaged is refused with the reason.
DecodeReport readSixteenBitTarga(int fd, std::vector<uint8_t>& pixels);
