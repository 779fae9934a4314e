#pragma once
// Decoding image files in the decoder program (tolbrent-image-decoder, io/decoder/program/).
//
// Files from outside are decoded by the image library only there: the program is started once,
// directly (no shell, nothing from any file's name on its command line), and hands each file to
// one of its workers: processes forked with the library started, each confined to the few system
// calls decoding needs (reading the descriptors it is handed, writing its answer, memory, ending),
// each decoding one file after another until a file goes wrong. A worker sets the file's limits
// on its address space and processor time before it reads the file, which it is handed already
// open. The decoder program stops a worker that takes too long or holds too much memory (the
// only memory limit in builds with AddressSanitizer), and says how each file ended. A damaged
// file that makes the library fail, run past its buffers, loop or ask for gigabytes ends its
// worker and never this process; a worker also leaves after any file it did not decode, so such
// a file never shares a process with the next. Only then is a new worker forked. The pixels come
// back through a shared-memory file. When the decoder program itself is gone, the next request
// starts it again.
//
// Threads: requests from several threads are sent one at a time (a lock), and the decoder
// program gives each to an idle worker, forking one when all are busy, so pictures read on
// several threads decode at once in as many workers; it keeps up to four idle workers.
//
// Where the program is found: beside the running executable, else in ../libexec/tolbrent/ from
// it, else (for a program run from its build tree: tests, benchmarks, the fuzzer) where the
// build put it. Nothing from the environment or from a file chooses the program to run.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "io/decoder/decoded_bitmap.h"

struct DecoderLimits {
    // Address space a worker may take, in bytes (its program and libraries included).
    int64_t memoryBytes = 0;
    // Seconds of processor time and of waiting.
    int seconds = 60;
    // The most bytes of pixels the picture may decode to, from its declared size; 0 when not
    // declared (the memory limit then bounds them).
    int64_t pixelBytes = 0;
};

// The shared-memory file a worker hands a picture's pixels back in: `bytes` long and sealed
// against growing and shrinking, so that a worker gone wrong can neither fill the machine's
// shared memory through it nor cut it short under the reading; with `bytes` 0 only against
// shrinking. The descriptor, or -1 (errno set).
int makePixelsFile(int64_t bytes);

// Work this side does while the worker decodes: the pixels' shared file is given its pages ahead
// of time (expectedPixelBytes, 0: unknown), and `prepare` runs with the worker's process id (the
// caller readies the image the pixels go to). Neither changes the outcome.
struct DecoderOverlap {
    int64_t expectedPixelBytes = 0;
    std::function<void(int workerProcess)> prepare;
};

// The worker's answer: its report and, when it decoded the picture, the pixel rows read into
// memory of its own from the shared-memory file. They are read, never mapped: mapping a shared
// file costs each of its pages a page-table entry made and removed, which on virtual machines
// costs many times the copy (measured: a 1080p JPEG's 6 MB mapped and read, 6 ms; read, 0.8 ms).
// The file goes back to be used again once read: its pages are then ready for the next picture,
// which a fresh file would have to be given page by page.
class DecodedPicture {
  public:
    DecodeReport report;
    const uint8_t* pixels() const { return copy_.get(); }

  private:
    friend bool decodeInDecoderProcess(int, int, const DecoderLimits&, DecodedPicture*,
                                       std::string*, const DecoderOverlap&);
    // Left uncleared before the read: every byte is read over.
    std::unique_ptr<uint8_t[]> copy_;
};

// Decodes the open file (its descriptor stays the caller's) as the library's format number. True
// when the worker answered: its report tells whether it decoded the picture (the pixels are then
// mapped). False when no worker could be started, it broke a limit or ended without a
// well-formed report, or sent pixels its report does not cover; `why` then says so.
bool decodeInDecoderProcess(int fd, int format, const DecoderLimits& limits, DecodedPicture* out,
                            std::string* why, const DecoderOverlap& overlap = DecoderOverlap());

// The decoder program's path ("" when it is nowhere to be found).
std::string imageDecoderProgram();
// Runs another program in the decoder's place; "" goes back to the search.
void setImageDecoderProgram(const std::string& path);
// The decoder program's process id while it runs (-1 before it is started and after it stops).
int imageDecoderProcess();
// Stops the decoder program (and any worker) and lets go of the files kept for pixels; the next
// request starts it again.
void stopImageDecoder();
