#pragma once
// The JPEG library's source and destination managers over memory (and, optionally, a buffered
// file at the same time), in place of the library's own file-stream managers, whose names the
// installed library keeps.
//
// Destination: compressed data goes in 4096-byte blocks into the caller's memory buffer (and the
// file) with a running byte count; the caller reads the compressed size through the address
// stored in *byteCountOut once compression is finished. A block that would pass the buffer's
// capacity ends the compression with the library's file-write error instead of writing past it.
// Source: input comes from a memory block of known size (or the file) in 4096-byte blocks; when
// it runs out after some data, the library's premature-end warning is emitted and a fake
// end-of-image marker is supplied, so that decoding ends cleanly with what was read; when there
// was no data at all, the library's empty-input error ends it.
//
// Both managers live in the library's permanent pool and are reused by later images on the same
// object; the destination's work buffer lives in the image pool.
//
// Also the two whole-image operations the thumbnails use, which turn every library error into a
// failed answer with its message (the library's own error exit would end the program).

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

inline constexpr unsigned int kJpegBlockSize = 4096;

void vqJpegMemoryDest(j_compress_ptr cinfo, FILE* outfile, unsigned char* memBuffer,
                      unsigned int memCapacity, unsigned int** byteCountOut);
void vqJpegMemorySrc(j_decompress_ptr cinfo, FILE* infile, const unsigned char* memBuffer,
                     unsigned int memSize);

// The most bytes a baseline JPEG of 3 components of the size can take (every scale of sampling).
size_t vqJpegWorstCaseSize(int width, int height);

struct vqJpegResult {
    bool ok = false;
    int warnings = 0;     // e.g. the data ended early (decoding still succeeded)
    std::string message;  // the library's first error or warning
};

// Compresses width x height pixels (rows from the top, RGB bytes, produced by row(y, out)) into a
// baseline JPEG with the library's defaults at the quality, baseline tables forced.
vqJpegResult vqJpegCompress(int width, int height, int quality,
                            const std::function<void(int y, uint8_t* rgb)>& row,
                            std::vector<uint8_t>& out);

// Decodes a JPEG of 3 components whose size must be width x height; each decoded row (RGB bytes,
// from the top) goes to row(y, rgb). Rows decoded before an error have been delivered.
vqJpegResult vqJpegDecompress(const uint8_t* data, unsigned int size, int width, int height,
                              const std::function<void(int y, const uint8_t* rgb)>& row);
