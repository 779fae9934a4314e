#include "io/image_file_reader.h"

#include <FreeImage.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/diagnostics.h"
#include "io/decoded_bitmap_conversion.h"
#include "io/file_bytes.h"
#include "io/image_decoder_process.h"
#include "io/image_file_headers.h"
#include "io/image_file_signatures.h"
#include "materials/image_file_codec.h"
#include "materials/pixel_buffer.h"
#include "materials/raster_image.h"

namespace {

// The decoder program's own address space (its code, its libraries, their tables) beyond what
// the picture needs.
constexpr int64_t kDecoderProgramBytes = 768ll << 20;
// The widest pixel the library decodes to (four 32-bit floats): its rows of any kind fit in the
// declared width times this.
constexpr int64_t kWidestDecodedPixelBytes = 16;

class OpenFile {
  public:
    explicit OpenFile(const char* path) {
        // Not blocking, so that a name that leads to a pipe or a device cannot hang the open.
        fd_ = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    }
    ~OpenFile() {
        if (fd_ >= 0) close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_ = -1;
};

std::string describeBytes(int64_t bytes) {
    char text[32];
    if (bytes >= 1000000000) {
        std::snprintf(text, sizeof text, "%.1f GB", double(bytes) / 1e9);
    } else {
        std::snprintf(text, sizeof text, "%.0f MB", double(bytes) / 1e6);
    }
    return text;
}

// The bytes reading a picture of the size takes: the float image and the library's decoding.
int64_t bytesToRead(int64_t width, int64_t height, int64_t decodingBytes) {
    const long double bytes =
        (long double)width * height * PixelBuffer::kFloatPixelBytes + decodingBytes;
    return bytes > (long double)INT64_MAX ? INT64_MAX : int64_t(bytes);
}

// The reason to refuse a picture of the size, or "" when it may be read.
std::string tooLarge(int64_t width, int64_t height, int64_t decodingBytes, int64_t budget) {
    const int64_t needed = bytesToRead(width, height, decodingBytes);
    if (needed <= budget && PixelBuffer::fitsInMemory(needed)) return std::string();
    char text[200];
    std::snprintf(text, sizeof text,
                  "a picture of %lld x %lld pixels is too large: reading it takes %s, more "
                  "than the %s one picture may take",
                  static_cast<long long>(width), static_cast<long long>(height),
                  describeBytes(needed).c_str(), describeBytes(budget).c_str());
    return text;
}

class ReadAttempt {
  public:
    ReadAttempt(RasterImage& image, const char* path) : image_(image), path_(path) {}

    // Gives the reason, says it on the error stream with the format's name, and leaves the image
    // without pixels.
    int fail(const std::string& why) {
        image_.releasePixels();
        const char* name = format_ >= 0 ? FreeImage_GetFormatFromFIF(FREE_IMAGE_FORMAT(format_))
                                        : nullptr;
        diagnostic("image file (%s): '%s': %s\n", name ? name : "?", path_, why.c_str());
        return imageFileFailure(path_, why.c_str());
    }

    int run(const ImageFileLimits& limits) {
        const OpenFile file(path_);
        if (file.fd() < 0) {
            const int error = errno;
            format_ = imageFileFormat(path_);  // by name: the message says which kind was meant
            return fail(std::strerror(error));
        }
        struct stat info {};
        if (fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode)) {
            return fail("not a file that holds a picture");
        }
        const DescriptorBytes bytes(file.fd());
        format_ = imageFormatFromSignature(bytes);
        if (format_ < 0) format_ = imageFileFormat(path_);
        if (format_ < 0) return fail("not an image file of a known kind");
        if (!FreeImage_FIFSupportsReading(FREE_IMAGE_FORMAT(format_))) {
            return fail("this kind cannot be read");
        }

        // The declared size first, so that a picture too large is refused whatever else is wrong.
        const ImageFileHeader header = readImageFileHeader(bytes, imageKindOfFormat(format_));
        if (header.sizeKnown()) {
            const std::string why =
                tooLarge(header.width, header.height, header.decodingBytes, limits.memoryBudget);
            if (!why.empty()) return fail(why);
        }
        switch (header.check) {
            case HeaderCheck::kTruncated:
                return fail("the file is cut short");
            case HeaderCheck::kMalformed:
                return fail("the file's header is damaged");
            case HeaderCheck::kUnsupported:
                return fail(header.reason ? header.reason : "this form of picture is not supported");
            case HeaderCheck::kFine:
                break;
        }

        DecoderLimits decoderLimits;
        decoderLimits.memoryBytes =
            kDecoderProgramBytes +
            (header.sizeKnown() ? 2 * header.decodingBytes : limits.memoryBudget);
        decoderLimits.seconds = limits.seconds;
        if (header.sizeKnown())
            decoderLimits.pixelBytes = header.width * header.height * kWidestDecodedPixelBytes;
        // Nothing is made ready at the size the header declares while the worker decodes: a few
        // bytes may declare a picture of gigabytes that the worker then refuses. The pixels are
        // made once it has decoded the file, at the size it found.
        DecodedPicture picture;
        std::string why;
        if (!decodeInDecoderProcess(file.fd(), format_, decoderLimits, &picture, &why)) {
            return fail(why);
        }
        const DecodeReport& report = picture.report;
        if (report.status != DecodeReport::kDecoded) {
            return fail(report.message.empty() ? "the file cannot be read" : report.message);
        }
        // The decoder may have found a size the header did not declare.
        why = tooLarge(report.bitmap.width, report.bitmap.height, 0, limits.memoryBudget);
        if (!why.empty()) return fail(why);
        PixelMeaning meaning;
        meaning.premultiplied = header.associatedAlpha;
        meaning.zeroAlphaIsPadding = header.alphaMayBePadding;
        preparePixels(image_, int(report.bitmap.width), int(report.bitmap.height));
        convertDecodedBitmap(report.bitmap, picture.pixels(), meaning, image_);
        return 0;
    }

  private:
    RasterImage& image_;
    const char* path_;
    int format_ = -1;
};

}  // namespace

int imageFileFailure(const char* path, const char* why) {
    setImageFileError(("'" + std::string(path) + "': " + why).c_str());
    return -1;
}

int readImageFileWithLimits(RasterImage& image, const char* path, const ImageFileLimits& limits) {
    ReadAttempt attempt(image, path);
    try {
        return attempt.run(limits);
    } catch (const std::bad_alloc&) {
        return attempt.fail("not enough memory for the picture");
    }
}
