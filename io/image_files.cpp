#include "io/image_files.h"

#include <FreeImage.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "io/decoder/library_messages.h"
#include "io/file_bytes.h"
#include "io/image_decoder_process.h"
#include "io/image_file_reader.h"
#include "io/image_file_signatures.h"
#include "io/image_file_writer.h"
#include "materials/image_file_codec.h"
#include "platform/memory.h"

namespace {

// The library's format identifiers this program accepts.
constexpr int kLastFormat = 34;

int64_t defaultBudget() {
    const int64_t most = int64_t(2) << 30;
    const int64_t physical = platform::physicalMemoryBytes();
    return physical > 0 ? std::min(most, physical / 4) : most;
}

std::mutex limitsLock;
ImageFileLimits limits = [] {
    ImageFileLimits defaults;
    defaults.memoryBudget = defaultBudget();
    return defaults;
}();

ImageFileLimits currentLimits() {
    std::lock_guard<std::mutex> lock(limitsLock);
    return limits;
}

class FreeImageCodec : public ImageFileCodec {
  public:
    bool canRead(const char* path) const override {
        const int format = imageFileFormat(path);
        return format >= 0 && FreeImage_FIFSupportsReading(FREE_IMAGE_FORMAT(format));
    }
    int read(RasterImage& image, const char* path) const override {
        return readImageFileWithLimits(image, path, currentLimits());
    }
    bool canWrite(const char* path) const override { return canWriteImageFileName(path); }
    int write(const RasterImage& image, const char* path, bool withAlpha,
              int quality) const override {
        return writeImageFileSafely(image, path, withAlpha, quality);
    }
};

FreeImageCodec codec;
std::mutex startLock;
int starts = 0;

}  // namespace

int imageFileFormat(const char* path) {
    if (!path || !path[0] || std::strlen(path) > kLongestImageFilePath) return -1;
    int format = -1;
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        format = imageFormatFromSignature(DescriptorBytes(fd));
        close(fd);
    }
    if (format < 0 || format > kLastFormat) format = FreeImage_GetFIFFromFilename(path);
    return (format < 0 || format > kLastFormat) ? -1 : format;
}

ImageFileLimits imageFileLimits() {
    return currentLimits();
}

void setImageFileLimits(const ImageFileLimits& newLimits) {
    std::lock_guard<std::mutex> lock(limitsLock);
    limits = newLimits;
    if (limits.memoryBudget <= 0) limits.memoryBudget = defaultBudget();
}

void startImageFiles() {
    std::lock_guard<std::mutex> lock(startLock);
    if (starts++ > 0) return;
    FreeImage_Initialise(FALSE);
    installLibraryMessageHandlers();
    registerImageFileCodec(&codec);
}

void stopImageFiles() {
    std::lock_guard<std::mutex> lock(startLock);
    if (starts == 0 || --starts > 0) return;
    unregisterImageFileCodec(&codec);
    stopImageDecoder();
    FreeImage_SetOutputMessage(nullptr);
    FreeImage_DeInitialise();
}
