#pragma once
// Running the image decoder program (tolbrent-image-decoder, io/decoder/program/) on one file.
//
// Files from outside are decoded by the image library only in that program, one process per
// file, so a damaged file that makes the library run past its buffers, loop or ask for
// gigabytes ends that process and never this one. The program is started directly (no shell),
// with the file already open on its standard input and nothing from the file's name on its
// command line; it caps its own address space and processor time before it reads the file, and
// this side enforces the wall-clock limit and watches its resident memory (which is the only
// limit in builds with AddressSanitizer). The pixels come back through a shared-memory file.
//
// Where the program is found: beside the running executable, else in ../libexec/tolbrent/ from
// it, else (for a program run from its build tree: tests, benchmarks, the fuzzer) where the
// build put it. Nothing from the environment or from a file chooses the program to run.

#include <cstdint>
#include <functional>
#include <string>

#include "io/decoder/decoded_bitmap.h"

struct DecoderLimits {
    // Address space the decoder may take, in bytes (its own program and libraries included).
    int64_t memoryBytes = 0;
    // Seconds of processor time and of waiting.
    int seconds = 60;
};

// Work this side does while the decoder decodes: the pixels' shared file is given its pages
// ahead of time (expectedPixelBytes, 0: unknown), and `prepare` runs (the caller readies the
// image the pixels go to). Both only save time; neither changes the outcome.
struct DecoderOverlap {
    int64_t expectedPixelBytes = 0;
    std::function<void()> prepare;
};

// The decoder's answer: its report and, when it decoded the picture, the pixel rows mapped
// read-only from the shared-memory file.
class DecodedPicture {
  public:
    DecodedPicture() = default;
    ~DecodedPicture();
    DecodedPicture(const DecodedPicture&) = delete;
    DecodedPicture& operator=(const DecodedPicture&) = delete;

    DecodeReport report;
    const uint8_t* pixels() const { return static_cast<const uint8_t*>(mapping_); }

  private:
    friend bool decodeInDecoderProcess(int, int, const DecoderLimits&, DecodedPicture*,
                                       std::string*, const DecoderOverlap&);
    void* mapping_ = nullptr;
    size_t mappedBytes_ = 0;
};

// Decodes the open regular file (its descriptor stays the caller's) as the library's format
// number. True when the decoder answered: its report tells whether it decoded the picture (the
// pixels are then mapped). False when it could not be started, broke a limit, ended without a
// well-formed report or sent pixels its report does not cover; `why` then says so.
bool decodeInDecoderProcess(int fd, int format, const DecoderLimits& limits, DecodedPicture* out,
                            std::string* why, const DecoderOverlap& overlap = DecoderOverlap());

// The decoder program's path ("" when it is nowhere to be found).
std::string imageDecoderProgram();
// Runs another program in the decoder's place (the tests' stand-ins for a decoder that hangs,
// crashes or lies); "" goes back to the search.
void setImageDecoderProgram(const std::string& path);
