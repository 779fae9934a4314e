// tolbrent-image-decoder: reads one image file with the image library, in a process of its own.
//
// The program that wants a picture starts this one (image_decoder_process.cpp) with the file open
// on descriptor 0, a pipe for the report on 1 and an empty shared-memory file on 3; the format
// number and the limits are its three arguments. Before it reads a byte of the file it caps its
// own address space, processor time and wall-clock time, so a damaged or hostile file can make
// the library fail, overrun its buffers or loop, and only this process ends: the caller sees a
// missing or short report and refuses the file.
//
// It writes the pixels into the shared-memory file, then one report record (decoded_bitmap.h),
// and ends without running exit handlers.

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <FreeImage.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "io/decoder/decoded_bitmap.h"
#include "io/decoder/library_decoder.h"
#include "io/decoder/library_messages.h"

namespace {

void setLimit(int resource, rlim_t soft, rlim_t hard) {
    const rlimit limit{soft, hard};
    setrlimit(resource, &limit);
}

void applyLimits(const DecodeRequest& request) {
    setLimit(RLIMIT_CORE, 0, 0);
    if (request.seconds > 0) {
        // The processor limit signals at the soft mark and kills at the hard one; the alarm
        // covers a process that waits instead of working.
        setLimit(RLIMIT_CPU, rlim_t(request.seconds), rlim_t(request.seconds) + 1);
        alarm(unsigned(request.seconds));
    }
    if (request.memoryLimit > 0) {
        if (!kAddressSanitizerBuild) {
            setLimit(RLIMIT_AS, rlim_t(request.memoryLimit), rlim_t(request.memoryLimit));
        }
        // The pixels' shared file is bounded too; growing it past the bound fails plainly.
        signal(SIGXFSZ, SIG_IGN);
        setLimit(RLIMIT_FSIZE, rlim_t(request.memoryLimit), rlim_t(request.memoryLimit));
    }
}

bool writeAllTo(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool writePixels(const uint8_t* pixels, uint64_t bytes) {
    if (ftruncate(kDecoderPixelsFd, off_t(bytes)) != 0) return false;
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

}  // namespace

// Under AddressSanitizer: freed blocks are held back only a little, so the decoder's resident
// memory stays near what it uses (image_decoder_process.cpp allows for the rest).
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16";
}

int main(int argc, char** argv) {
    DecodeRequest request;
    if (!DecodeRequest::parse(argc, argv, &request)) {
        static const char usage[] =
            "tolbrent-image-decoder: started by the program to read one image file\n";
        writeAllTo(2, reinterpret_cast<const uint8_t*>(usage), sizeof usage - 1);
        _exit(2);
    }
    applyLimits(request);

    FreeImage_Initialise(FALSE);
    installLibraryMessageHandlers();
    DecodeReport report;
    try {
        // The decoding is never freed: the process ends as soon as it has reported.
        const auto* decoding = new LibraryDecoding(kDecoderFileFd, request.format);
        report = decoding->report();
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
    _exit(writeAllTo(kDecoderReportFd, record.data(), record.size()) ? 0 : 3);
}
