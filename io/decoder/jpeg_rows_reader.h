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

#include <cstddef>
#include <cstdint>
#include <functional>

#include "io/decoder/decoded_bitmap.h"

// Where the rows go: memory of the size asked for, kept by whoever gives it (null when it cannot
// be had; the file is then left to the library). The decoder's workers give the memory of the
// file that carries the pixels back, so the rows are written once, where they are read. A plain
// function rather than an interface: the workers' filter of system calls leaves the sanitizers
// no way to check a virtual call's object.
using RowsSink = std::function<uint8_t*(size_t bytes)>;

// Decodes the open file (read from its start) into rows reserved from the sink: the rows, with
// the report of a decoded 24-bit picture, or null (the report untouched) when the file is left
// to the library.
const uint8_t* readJpegRows(int fd, DecodeReport* report, const RowsSink& sink);
