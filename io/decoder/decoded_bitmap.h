#pragma once
// DecodedBitmap: a picture as the image library decoded it, described well enough to be copied
// out of the process that decoded it and converted to float pixels by the process that asked.
//
// The pixels themselves travel apart from this description (through shared memory): rows of
// `pitch` bytes, row 0 the bottom row of the picture, each pixel `bitsPerPixel` bits as the
// library lays them out (blue, green, red, alpha bytes for 24 and 32 bits; colour fields given by
// the masks for 16 bits; palette indices for 1, 4 and 8 bits).
//
// The description is written and read as a fixed little-endian record, every field checked on
// reading: the reader never trusts the process that wrote it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DecodedBitmap {
    static constexpr int kPaletteSize = 256;
    // The library's type number of a plain bitmap (FIT_BITMAP).
    static constexpr uint32_t kPlainBitmap = 1;

    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bitsPerPixel = 0;  // 1, 4, 8, 16, 24 or 32
    uint32_t pitch = 0;         // bytes from one row to the next
    uint32_t imageType = kPlainBitmap;
    // 16-bit pixels: where each channel lies; an alpha mask of 0 means opaque.
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;
    // Palette pictures: the colours as blue, green, red, alpha bytes (alpha from the file's
    // transparency table, 255 where it has none).
    uint32_t paletteCount = 0;
    bool paletteHasAlpha = false;
    uint8_t palette[kPaletteSize][4] = {};

    // Bytes the pixels take: pitch x height.
    uint64_t pixelBytes() const { return uint64_t(pitch) * height; }
    // True when the fields describe pixels this program can convert: a plain bitmap of a known
    // depth, rows long enough for their pixels, a palette for indexed depths.
    bool isConvertible() const;
};

// The outcome of one decoding, as the decoding process reports it.
struct DecodeReport {
    enum Status : uint32_t {
        kDecoded = 0,      // the bitmap is described and its pixels are written
        kRefused = 1,      // the library could not read the file; message says why
        kUnsupported = 2,  // read, but not a picture this program converts (message says why)
    };
    Status status = kRefused;
    DecodedBitmap bitmap;
    std::string message;  // at most kMaxMessage bytes travel
    static constexpr size_t kMaxMessage = 1000;
};

// One request to the decoder program: the library's format number and the limits the decoder
// program sets on the worker that decodes the file before the worker reads a byte of it.
struct DecodeRequest {
    int format = -1;
    int64_t memoryLimit = 0;  // bytes of address space; 0: none
    int seconds = 0;          // of processor and of wall-clock time; 0: none

    static constexpr size_t kBytes = 4 + 4 + 8 + 4;
    std::vector<uint8_t> encode() const;
    // False unless the bytes are exactly one request with values in range.
    static bool parse(const uint8_t* bytes, size_t size, DecodeRequest* request);
};

// Descriptors that travel with a request, in this order; the worker finds the first four at
// these numbers: the file (read-only), the report pipe (it writes one report, then ends), its
// error output, and the shared-memory file it puts the pixels in. The last, the status pipe,
// stays with the decoder program, which writes the worker's process id there when it starts it
// and how it ended (WorkerEnd) when it is gone.
constexpr int kDecoderFileFd = 0;
constexpr int kDecoderReportFd = 1;
constexpr int kDecoderErrorFd = 2;
constexpr int kDecoderPixelsFd = 3;
constexpr int kDecoderRequestFds = 5;

// The exit status of a worker that could not confine itself to the few system calls decoding
// needs (its kernel refused the filter); it ends before it reads any file.
constexpr int kWorkerUnconfinedStatus = 4;

// How a worker ended, as its wait status, and why the decoder program stopped it, if it did.
struct WorkerEnd {
    enum Reason : uint32_t { kOwnEnd = 0, kTookTooLong = 1, kTookTooMuchMemory = 2 };
    int32_t status = 0;
    Reason reason = kOwnEnd;

    static constexpr size_t kBytes = 8;
    std::vector<uint8_t> encode() const;
    static bool parse(const uint8_t* bytes, size_t size, WorkerEnd* end);
};

// The resident memory a worker may hold under the limit: the limit itself, and under
// AddressSanitizer (whose shadow memory cannot live under an address-space limit) the
// sanitizer's shadow, guard zones, small quarantine and tables besides.
int64_t residentLimitOf(int64_t memoryLimit);

// True when this build runs under AddressSanitizer, whose shadow memory cannot live under an
// address-space limit: the process that waits then watches the decoder's resident memory instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizerBuild = true;
#else
constexpr bool kAddressSanitizerBuild = false;
#endif
#else
constexpr bool kAddressSanitizerBuild = false;
#endif

// The record's bytes, and its reading back: false (and nothing trusted) when the bytes are not
// exactly one well-formed record.
std::vector<uint8_t> encodeDecodeReport(const DecodeReport& report);
bool parseDecodeReport(const uint8_t* bytes, size_t size, DecodeReport* report);
// The longest record there can be, so a reader can refuse anything longer unread.
size_t maxDecodeReportBytes();
