#include "io/image_file_writer.h"

#include <FreeImage.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "io/decoder/library_messages.h"
#include "io/decoder/library_stream.h"
#include "io/image_file_reader.h"
#include "materials/pixel_compositing.h"
#include "materials/raster_image.h"
#include "platform/temp_file.h"
#include "platform/write_all.h"

namespace {

// The library's format identifiers this program accepts.
constexpr int kLastWritableFormat = 34;

struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// The depth to write: 32 bits with alpha when asked and the format keeps it, else 24. JPEG takes
// 32 bits only as CMYK and writes nothing for RGBA, so a request with alpha writes 24 bits.
int writeDepth(FREE_IMAGE_FORMAT fif, bool withAlpha) {
    if (!FreeImage_FIFSupportsWriting(fif)) return 0;
    if (withAlpha && fif != FIF_JPEG && FreeImage_FIFSupportsExportBPP(fif, 32)) return 32;
    return FreeImage_FIFSupportsExportBPP(fif, 24) ? 24 : 0;
}

FREE_IMAGE_FORMAT formatOfName(const char* path) {
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFIFFromFilename(path);
    return (fif < 0 || fif > kLastWritableFormat) ? FIF_UNKNOWN : fif;
}

// The library's save flags: JPEG takes its quality (1 to 100) in the low bits.
int saveFlags(FREE_IMAGE_FORMAT fif, int quality) {
    return fif == FIF_JPEG ? std::clamp(quality, 1, 100) : 0;
}

Bitmap makeBitmap(const RasterImage& image, int bpp) {
    const int width = image.getWidth();
    const int height = image.getHeight();
    Bitmap dib(FreeImage_Allocate(width, height, bpp, 0, 0, 0));
    if (!dib) return dib;
    std::vector<float> row(size_t(width) * 4);
    const int step = bpp / 8;
    for (int y = 0; y < height; ++y) {
        image.readRow(y, row.data());
        uint8_t* out = FreeImage_GetScanLine(dib.get(), height - 1 - y);
        for (int x = 0; x < width; ++x, out += step) {
            const float* p = &row[4 * size_t(x)];
            out[FI_RGBA_RED] = displayByte(p[0]);
            out[FI_RGBA_GREEN] = displayByte(p[1]);
            out[FI_RGBA_BLUE] = displayByte(p[2]);
            if (bpp == 32) out[FI_RGBA_ALPHA] = displayByte(p[3]);
        }
    }
    return dib;
}

// The file a save replaces: the destination, or the file a symbolic link there leads to (the
// link stays a link).
std::string replacedFile(const char* path) {
    struct stat info {};
    if (lstat(path, &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* target = realpath(path, nullptr)) {
            std::string resolved = target;
            std::free(target);
            return resolved;
        }
    }
    return path;
}

// The new file's bytes, encoded whole in memory; "" or the reason it failed.
std::string encodeInMemory(FREE_IMAGE_FORMAT fif, FIBITMAP* dib, int flags,
                           std::vector<uint8_t>& bytes) {
    FIMEMORY* memory = FreeImage_OpenMemory(nullptr, 0);
    if (!memory) return "no memory for the picture";
    LibraryMessages messages;
    const bool saved = FreeImage_SaveToMemory(fif, dib, memory, flags);
    BYTE* data = nullptr;
    DWORD size = 0;
    std::string why;
    if (!saved || messages.failed() || !FreeImage_AcquireMemory(memory, &data, &size)) {
        why = messages.failed() ? messages.firstError() : "the file could not be written";
    } else {
        bytes.assign(data, data + size);
    }
    FreeImage_CloseMemory(memory);
    return why;
}

// Copies every byte of `from` over the start of `to`; false (errno set) on a failure.
bool copyContent(int from, int to) {
    if (lseek(to, 0, SEEK_SET) < 0) return false;
    std::vector<char> buffer(size_t(1) << 16);
    for (off_t at = 0;;) {
        const ssize_t n = pread(from, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!platform::writeAll(to, buffer.data(), size_t(n))) return false;
        at += n;
    }
}

// The new bytes over the old ones of the open file, cut to their length and on disk.
bool replaceContent(int fd, const std::vector<uint8_t>& bytes) {
    return lseek(fd, 0, SEEK_SET) == 0 && platform::writeAll(fd, bytes.data(), bytes.size()) &&
           ftruncate(fd, off_t(bytes.size())) == 0 && fsync(fd) == 0;
}

// A file the user may write in a folder where no file can be made beside it: written in place.
// The new bytes are encoded whole first (nothing is touched when that fails); the old ones are
// copied aside into the temporary folder and put on disk before the first write; a write that
// fails part-way puts them back, and should that fail too, the copy is kept and named in the
// message. (A crash in between leaves the copy in the temporary folder.)
int writeInPlace(const char* path, const std::string& destination, FREE_IMAGE_FORMAT fif,
                 FIBITMAP* dib, int flags) {
    std::vector<uint8_t> bytes;
    if (const std::string why = encodeInMemory(fif, dib, flags, bytes); !why.empty()) {
        return imageFileFailure(path, why.c_str());
    }
    const int fd = open(destination.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return imageFileFailure(path, std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return imageFileFailure(path, "not a file a picture can be written to");
    }
    platform::TempFile backup(std::string(), "tolbrent-image-backup-");
    if (!backup.isValid() || !copyContent(fd, backup.fd()) || fsync(backup.fd()) != 0) {
        const std::string why =
            std::string("the file's content could not be kept aside while it is replaced: ") +
            std::strerror(errno);
        return imageFileFailure(path, why.c_str());
    }
    if (replaceContent(fd, bytes)) return 0;
    const int error = errno;
    if (copyContent(backup.fd(), fd) && ftruncate(fd, info.st_size) == 0 && fsync(fd) == 0) {
        return imageFileFailure(path, std::strerror(error));
    }
    backup.keep();
    const std::string why = std::string(std::strerror(error)) +
                            "; the file's former content is kept in " + backup.path();
    return imageFileFailure(path, why.c_str());
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool canWriteImageFileName(const char* path) {
    const FREE_IMAGE_FORMAT fif = formatOfName(path);
    return fif != FIF_UNKNOWN && writeDepth(fif, false) != 0;
}

int writeImageFileSafely(const RasterImage& image, const char* path, bool withAlpha,
                         int quality) {
    const FREE_IMAGE_FORMAT fif = formatOfName(path);
    if (fif == FIF_UNKNOWN) return imageFileFailure(path, "no image kind has this name");
    const int bpp = writeDepth(fif, withAlpha);
    if (bpp == 0) return imageFileFailure(path, "this kind of image cannot be written");
    if (image.getWidth() < 1 || image.getHeight() < 1) {
        return imageFileFailure(path, "the image has no pixels");
    }
    const Bitmap dib = makeBitmap(image, bpp);
    if (!dib) return imageFileFailure(path, "no memory for the picture");

    const std::string destination = replacedFile(path);
    platform::TempFile temp = platform::TempFile::beside(destination, ".tolbrent-image-");
    if (!temp.isValid()) {
        const int error = errno;
        if ((error == EACCES || error == EPERM) && isRegularFile(destination)) {
            return writeInPlace(path, destination, fif, dib.get(), saveFlags(fif, quality));
        }
        return imageFileFailure(path, std::strerror(error));
    }
    {
        LibraryStream stream(temp.fd(), "w+b");
        if (!stream.isOpen()) return imageFileFailure(path, std::strerror(errno));
        LibraryMessages messages;
        const bool saved = FreeImage_SaveToHandle(fif, dib.get(), stream.io(), stream.handle(),
                                                  saveFlags(fif, quality));
        const bool flushed = stream.flush();
        if (!flushed) return imageFileFailure(path, std::strerror(stream.error()));
        if (!saved || messages.failed()) {
            return imageFileFailure(path, messages.failed() ? messages.firstError().c_str()
                                                            : "the file could not be written");
        }
    }
    if (temp.replace(destination) != 0) return imageFileFailure(path, std::strerror(errno));
    return 0;
}
