#include "io/decoder/program/decoder_worker.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <FreeImage.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "io/decoder/decoded_bitmap.h"
#include "io/decoder/descriptor_messages.h"
#include "io/decoder/library_decoder.h"
#include "io/decoder/program/worker_confinement.h"

namespace {

// Where the worker keeps /dev/null, put in the request's places between requests.
constexpr int kNullFd = 5;

// ---------------------------------------------------------------------------------------------
// The wall clock of one file

// The decoder program has set the request's limits on the worker (worker_limits.h): they are not
// the worker's to set. The alarm covers a worker that waits instead of working (the decoder
// program stops it too).
void startAlarm(const DecodeRequest& request) {
    if (request.seconds > 0) alarm(unsigned(request.seconds));
}

// ---------------------------------------------------------------------------------------------
// One file

// The pixels' file only grows (it is sealed against shrinking, and may have carried a larger
// picture before): it is made at least as long as the pixels.
bool sizePixelsFile(uint64_t bytes) {
    struct stat info {};
    if (fstat(kDecoderPixelsFd, &info) != 0) return false;
    return uint64_t(info.st_size) >= bytes || ftruncate(kDecoderPixelsFd, off_t(bytes)) == 0;
}

bool writePixels(const uint8_t* pixels, uint64_t bytes) {
    if (!sizePixelsFile(bytes)) return false;
    uint64_t done = 0;
    while (done < bytes) {
        const size_t chunk = size_t(std::min<uint64_t>(bytes - done, 1u << 24));
        const ssize_t n = pwrite(kDecoderPixelsFd, pixels + done, chunk, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += uint64_t(n);
    }
    return true;
}

// Kinds whose decoders are in wide use and fuzzed without end (libpng, libjpeg-turbo): a file of
// one that decoded cleanly leaves the worker fit for the next. The library's own readers of the
// other kinds have been seen to run past their buffers on damaged files that still decode, so a
// worker that read one leaves, and the next file gets a fresh worker.
bool decoderIsTrusted(int format) {
    return format == FIF_PNG || format == FIF_JPEG;
}

// Decodes the file on kDecoderFileFd and writes the answer; true when the worker may go on to
// another file.
bool decodeOne(const DecodeRequest& request) {
    startAlarm(request);
    DecodeReport report;
    try {
        const auto decoding = std::make_unique<LibraryDecoding>(kDecoderFileFd, request.format);
        report = decoding->report();
        // Written, not mapped: see DecodedPicture (image_decoder_process.h).
        if (report.status == DecodeReport::kDecoded &&
            !writePixels(decoding->pixels(), report.bitmap.pixelBytes())) {
            report.status = DecodeReport::kRefused;
            report.message = "no memory for the picture";
        }
    } catch (const std::bad_alloc&) {
        report.status = DecodeReport::kRefused;
        report.message = "the picture needs more memory than reading one picture may take";
    }
    const std::vector<uint8_t> record = encodeDecodeReport(report);
    const bool written = writeAll(kDecoderReportFd, record.data(), record.size());
    alarm(0);
    return written && report.status == DecodeReport::kDecoded && decoderIsTrusted(request.format);
}

// ---------------------------------------------------------------------------------------------
// Requests

// Receives the next request with its four descriptors put at their numbers; false when the
// decoder program has closed the socket. A malformed request is dropped unanswered: the decoder
// program checked it, so only a fault of its own sends one, and the worker then leaves.
bool receive(DecodeRequest* request, bool* wellFormed) {
    uint8_t bytes[64];
    std::vector<int> fds;
    bool cut = false;
    const long n = receiveWithDescriptors(kWorkerSocketFd, bytes, sizeof bytes, &fds, &cut);
    if (n <= 0) return false;
    *wellFormed = fds.size() == 4 && !cut && DecodeRequest::parse(bytes, size_t(n), request);
    // Every received descriptor lies above the worker's own, so placing one never closes
    // another that is still to be placed.
    for (size_t i = 0; i < fds.size(); ++i) {
        if (*wellFormed) dup2(fds[i], int(i));
        close(fds[i]);
    }
    return true;
}

// Lets go of the request's descriptors: the caller sees its pipes close.
void releaseRequest() {
    for (int fd = 0; fd < 4; ++fd)
        dup2(kNullFd, fd);
}

// The descriptors as the worker keeps them: requests' places on /dev/null, the socket, nothing
// else of the decoder program's.
void placeDescriptors() {
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0 && null != kNullFd) {
        dup2(null, kNullFd);
        close(null);
    }
    releaseRequest();
    close_range(kNullFd + 1, ~0u, 0);
}

}  // namespace

void runDecoderWorker() {
    placeDescriptors();
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    signal(SIGXFSZ, SIG_IGN);
    signal(SIGPIPE, SIG_DFL);
    // The allocator is left to keep what a picture took for the next file (its heap holds on to
    // blocks up to 32 MB once such a block has been freed): fresh pages cost more than the
    // decoding of a 1080p JPEG on some machines. Larger pictures are mapped and unmapped each time.
    if (!confineWorker()) _exit(kWorkerUnconfinedStatus);
    for (;;) {
        DecodeRequest request;
        bool wellFormed = false;
        if (!receive(&request, &wellFormed)) _exit(0);
        if (!writeAll(kWorkerSocketFd, reinterpret_cast<const uint8_t*>(&kWorkerTook), 1)) {
            _exit(0);
        }
        const bool goesOn = wellFormed && decodeOne(request);
        releaseRequest();
        const char answer = goesOn ? kWorkerReady : kWorkerLeaving;
        if (!writeAll(kWorkerSocketFd, reinterpret_cast<const uint8_t*>(&answer), 1) || !goesOn) {
            _exit(0);
        }
    }
}
