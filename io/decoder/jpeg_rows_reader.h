#pragma once
// Colour JPEG files decoded by libjpeg alone, straight into rows laid out as the image library
// lays out the pictures it decodes (blue, green, red bytes; the bottom row first; rows padded to
// four bytes): the same pixels, without the library's cleared bitmap and its second pass that
// swaps red and blue.
//
// Only what this does exactly as the library would is taken: files of three colour components
// that libjpeg decodes without a single warning, read with the accurate transform and smoothed
// colour planes (the library's settings for JPEG, library_decoder.h). Everything else - grey and
// CMYK files, damaged or cut-short files, files whose markers the library has something to say
// about - is left to the library, which then reads it, or refuses it, with its own messages.

#include <cstdint>
#include <vector>

#include "io/decoder/decoded_bitmap.h"

// Decodes the open file (read from its start) into rows; true with the report of a decoded
// 24-bit picture, false (rows and report untouched) when the file is left to the library.
bool readJpegRows(int fd, DecodeReport* report, std::vector<uint8_t>* rows);
