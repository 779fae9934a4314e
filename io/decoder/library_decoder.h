#pragma once
// One image file decoded by the image library, in whatever process runs it.
//
// The program runs this in the decoder program's workers (image_decoder_main.cpp), never on a
// file from outside in its own process; the benchmarks also run it directly to weigh the
// isolation.
//
// What is read: JPEG with the accurate transform and smoothed chroma (colour files by libjpeg
// straight into the rows, jpeg_rows_reader.h), icons with their AND mask as alpha,
// 16-bit-per-channel pictures brought to 8 bits, 15- and 16-bit Targa files and BMP files of the
// newer headers through our own readers (targa16_reader.h, bmp_reader.h). The library must be
// started (FreeImage_Initialise) with its message handlers installed (library_messages.h).

#include <FreeImage.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "io/decoder/decoded_bitmap.h"
#include "io/decoder/jpeg_rows_reader.h"

class LibraryDecoding {
  public:
    // Decodes the open file, read from its start, as the library's format number.
    LibraryDecoding(int fd, int format);
    ~LibraryDecoding();
    LibraryDecoding(const LibraryDecoding&) = delete;
    LibraryDecoding& operator=(const LibraryDecoding&) = delete;

    const DecodeReport& report() const { return report_; }
    // The rows the report describes (pitch x height bytes); null unless decoded.
    const uint8_t* pixels() const;

  private:
    void decodeWithLibrary(int fd, FREE_IMAGE_FORMAT format);
    // True when the library reads the JPEG file's headers and markers (its metadata) without a
    // word: a file decoded by libjpeg alone (jpeg_rows_reader.h) is then taken as the library
    // would have taken it.
    static bool libraryReadsMarkersQuietly(int fd);
    void describeBitmap();

    DecodeReport report_;
    FIBITMAP* bitmap_ = nullptr;
    std::vector<uint8_t> ownPixels_;
    std::unique_ptr<uint8_t[]> ownRows_;   // rows decoded without the library
    const uint8_t* directRows_ = nullptr;  // the same rows, once the decoding is taken
};
