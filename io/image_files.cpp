#include "io/image_files.h"

#include <FreeImage.h>
#include <strings.h>
#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "io/image_file_headers.h"
#include "materials/image_file_codec.h"
#include "materials/pixel_buffer.h"
#include "materials/pixel_compositing.h"
#include "materials/raster_image.h"

namespace {

// The library's format identifiers this program accepts.
constexpr int kLastFormat = 34;
// File bytes to float: b / 255 in double precision, so 255 reads as exactly 1.
constexpr double kFileByteToFloat = 0.00392156862745098;

// ---------------------------------------------------------------------------------------------
// Library messages

// Collects the library's error messages while one file is read or written on this thread, so
// that a file the library half-read (a cut-short JPEG, a damaged TIFF strip) counts as failed.
class MessageWatch {
  public:
    MessageWatch() : previous_(active) { active = this; }
    ~MessageWatch() { active = previous_; }
    MessageWatch(const MessageWatch&) = delete;
    MessageWatch& operator=(const MessageWatch&) = delete;

    bool failed() const { return failed_; }
    const std::string& firstError() const { return firstError_; }

    static void noteError(const char* text) {
        if (!active) return;
        if (!active->failed_) active->firstError_ = text;
        active->failed_ = true;
    }

  private:
    static thread_local MessageWatch* active;
    MessageWatch* previous_;
    bool failed_ = false;
    std::string firstError_;
};

thread_local MessageWatch* MessageWatch::active = nullptr;

bool containsIgnoringCase(const char* text, const char* word) {
    const size_t n = std::strlen(word);
    for (const char* p = text; *p; ++p) {
        if (strncasecmp(p, word, n) == 0) return true;
    }
    return false;
}

// Warnings (the JPEG decoder's note about stray bytes between markers, anything the library calls
// a warning) are dropped, unless they say the picture may be incomplete; everything else is an
// error: said on the console and counted against the file being read.
void libraryMessage(FREE_IMAGE_FORMAT format, const char* message) {
    if (!message) return;
    const bool warning = containsIgnoringCase(message, "warning") ||
                         containsIgnoringCase(message, "extraneous bytes");
    if (warning && !containsIgnoringCase(message, "incomplete")) return;
    const char* name = format >= 0 ? FreeImage_GetFormatFromFIF(format) : nullptr;
    std::string text = message;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    std::fprintf(stderr, "image file (%s): %s\n", name ? name : "?", text.c_str());
    MessageWatch::noteError(text.c_str());
}

// libtiff speaks for itself, past the image library. Its warnings are silenced; its errors are
// errors, except the "unknown tag" reports the image library's metadata reader provokes on every
// TIFF by asking about tags libtiff does not know.
void tiffError(const char* module, const char* format, va_list args) {
    char message[512];
    std::vsnprintf(message, sizeof message, format, args);
    if (module && std::strcmp(module, "TIFFFieldWithTag") == 0 &&
        std::strstr(message, "unknown tag")) {
        return;
    }
    std::fprintf(stderr, "image file (TIFF): %s%s%s\n", module ? module : "", module ? ": " : "",
                 message);
    MessageWatch::noteError(message);
}

// ---------------------------------------------------------------------------------------------
// Reading

struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// Gives the reason for a failed read or write of the file; returns -1.
int failure(const char* path, const char* why) {
    char text[512];
    std::snprintf(text, sizeof text, "'%.300s': %s", path, why);
    setImageFileError(text);
    return -1;
}

// A failed read leaves the image without pixels.
int fail(RasterImage& image, const char* path, const char* why) {
    image.releasePixels();
    return failure(path, why);
}

// A 16-bit colour field: its shift and its largest value.
struct Field {
    int shift = 0;
    uint32_t max = 1;
    explicit Field(uint32_t mask) {
        if (!mask) return;
        while (!(mask & 1u)) {
            mask >>= 1;
            ++shift;
        }
        max = mask;
    }
    float value(uint32_t pixel) const { return float(double((pixel >> shift) & max) / max); }
};

// Converts the library's bitmap into the image, scan line y into row y.
void convertRows(FIBITMAP* dib, RasterImage& image) {
    const int width = int(FreeImage_GetWidth(dib));
    const int height = int(FreeImage_GetHeight(dib));
    const unsigned bpp = FreeImage_GetBPP(dib);
    const RGBQUAD* palette = bpp == 8 ? FreeImage_GetPalette(dib) : nullptr;
    const Field red(FreeImage_GetRedMask(dib));
    const Field green(FreeImage_GetGreenMask(dib));
    const Field blue(FreeImage_GetBlueMask(dib));
    std::vector<float> row(size_t(width) * 4);
    bool transparent = false;
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = FreeImage_GetScanLine(dib, y);
        for (int x = 0; x < width; ++x) {
            float* p = &row[4 * size_t(x)];
            p[3] = 1.0f;
            switch (bpp) {
                case 8: {
                    const uint8_t index = in[x];
                    if (palette) {
                        p[0] = float(palette[index].rgbRed * kFileByteToFloat);
                        p[1] = float(palette[index].rgbGreen * kFileByteToFloat);
                        p[2] = float(palette[index].rgbBlue * kFileByteToFloat);
                    } else {
                        p[0] = p[1] = p[2] = float(index * kFileByteToFloat);
                    }
                    break;
                }
                case 16: {
                    const uint32_t v = uint32_t(in[2 * x]) | uint32_t(in[2 * x + 1]) << 8;
                    p[0] = red.value(v);
                    p[1] = green.value(v);
                    p[2] = blue.value(v);
                    break;
                }
                default: {
                    const uint8_t* px = in + size_t(x) * (bpp / 8);
                    p[0] = float(px[FI_RGBA_RED] * kFileByteToFloat);
                    p[1] = float(px[FI_RGBA_GREEN] * kFileByteToFloat);
                    p[2] = float(px[FI_RGBA_BLUE] * kFileByteToFloat);
                    if (bpp == 32) {
                        p[3] = float(px[FI_RGBA_ALPHA] * kFileByteToFloat);
                        if (p[3] < 1.0f) transparent = true;
                    }
                    break;
                }
            }
        }
        image.writeRow(y, row.data());
    }
    image.setHasAlpha(bpp == 32);
    image.setHasTransparency(transparent);
}

// True when a picture of the size could be held: the float pixels and the library's own copy.
bool fitsInMemory(int64_t width, int64_t height) {
    return PixelBuffer::fitsInMemory(width * height * (PixelBuffer::kFloatPixelBytes + 4));
}

int readFile(RasterImage& image, const char* path) {
    const int format = imageFileFormat(path);
    if (format < 0) return fail(image, path, "not an image file of a known kind");
    const FREE_IMAGE_FORMAT fif = FREE_IMAGE_FORMAT(format);
    if (!FreeImage_FIFSupportsReading(fif)) return fail(image, path, "this kind cannot be read");

    switch (checkImageFileComplete(path, fif == FIF_BMP     ? ImageKind::kBmp
                                         : fif == FIF_TARGA ? ImageKind::kTarga
                                         : fif == FIF_TIFF  ? ImageKind::kTiff
                                                            : ImageKind::kOther)) {
        case HeaderCheck::kTruncated:
            return fail(image, path, "the file is cut short");
        case HeaderCheck::kMalformed:
            return fail(image, path, "the file's header is damaged");
        case HeaderCheck::kFine:
            break;
    }

    // The size first, so that a picture too large for memory is refused before it is decoded.
    int64_t width = -1, height = -1;
    if (FreeImage_FIFSupportsNoPixels(fif)) {
        MessageWatch watch;
        Bitmap header(FreeImage_Load(fif, path, FIF_LOAD_NOPIXELS));
        if (!header) {
            return fail(image, path,
                        watch.failed() ? watch.firstError().c_str() : "the file cannot be read");
        }
        width = FreeImage_GetWidth(header.get());
        height = FreeImage_GetHeight(header.get());
    } else if (fif == FIF_JP2 || fif == FIF_J2K) {
        jpeg2000Size(path, &width, &height);
    }
    if (width > 0 && height > 0 && !fitsInMemory(width, height)) {
        char why[160];
        std::snprintf(why, sizeof why,
                      "a picture of %lld x %lld pixels is too large for this computer's memory",
                      static_cast<long long>(width), static_cast<long long>(height));
        std::fprintf(stderr, "image file: %s\n", why);
        return fail(image, path, why);
    }

    MessageWatch watch;
    Bitmap dib(FreeImage_Load(fif, path, 0));
    if (!dib) {
        return fail(image, path,
                    watch.failed() ? watch.firstError().c_str() : "the file cannot be read");
    }
    if (watch.failed()) return fail(image, path, watch.firstError().c_str());
    FIBITMAP* bitmap = dib.get();
    const unsigned bpp = FreeImage_GetBPP(bitmap);
    width = FreeImage_GetWidth(bitmap);
    height = FreeImage_GetHeight(bitmap);
    if (!FreeImage_GetBits(bitmap) || width == 0 || height == 0) {
        return fail(image, path, "the file holds no pixels");
    }
    if (FreeImage_GetImageType(bitmap) != FIT_BITMAP) {
        return fail(image, path, "only 8-bit-per-channel pictures can be read");
    }
    if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
        return fail(image, path, "only 8-, 16-, 24- and 32-bit pictures can be read");
    }
    if (!fitsInMemory(width, height)) {
        return fail(image, path, "the picture is too large for this computer's memory");
    }
    image.resetPixels(int(width), int(height), RasterImage::kFloatRGBA);
    convertRows(bitmap, image);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Writing

// The depth to write: 32 bits with alpha when asked and the format keeps it, else 24. JPEG takes
// 32 bits only as CMYK and writes nothing for RGBA, so a request with alpha writes 24 bits.
int writeDepth(FREE_IMAGE_FORMAT fif, bool withAlpha) {
    if (!FreeImage_FIFSupportsWriting(fif)) return 0;
    if (withAlpha && fif != FIF_JPEG && FreeImage_FIFSupportsExportBPP(fif, 32)) return 32;
    return FreeImage_FIFSupportsExportBPP(fif, 24) ? 24 : 0;
}

int writeFile(const RasterImage& image, const char* path, bool withAlpha) {
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFIFFromFilename(path);
    if (fif < 0 || fif > kLastFormat) return failure(path, "no image kind has this name");
    const int bpp = writeDepth(fif, withAlpha);
    if (bpp == 0) return failure(path, "this kind of image cannot be written");
    const int width = image.getWidth();
    const int height = image.getHeight();
    if (width < 1 || height < 1) return failure(path, "the image has no pixels");
    Bitmap dib(FreeImage_Allocate(width, height, bpp, 0, 0, 0));
    if (!dib) return failure(path, "no memory for the picture");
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
    MessageWatch watch;
    if (!FreeImage_Save(fif, dib.get(), path, 0)) {
        return failure(
            path, watch.failed() ? watch.firstError().c_str() : "the file could not be written");
    }
    if (watch.failed()) return failure(path, watch.firstError().c_str());
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The codec

class FreeImageCodec : public ImageFileCodec {
  public:
    bool canRead(const char* path) const override {
        const int format = imageFileFormat(path);
        return format >= 0 && FreeImage_FIFSupportsReading(FREE_IMAGE_FORMAT(format));
    }
    int read(RasterImage& image, const char* path) const override { return readFile(image, path); }
    bool canWrite(const char* path) const override {
        const FREE_IMAGE_FORMAT fif = FreeImage_GetFIFFromFilename(path);
        return fif >= 0 && fif <= kLastFormat && writeDepth(fif, false) != 0;
    }
    int write(const RasterImage& image, const char* path, bool withAlpha) const override {
        return writeFile(image, path, withAlpha);
    }
};

FreeImageCodec codec;
std::mutex startLock;
int starts = 0;

}  // namespace

int imageFileFormat(const char* path) {
    if (!path || !path[0]) return -1;
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path, 0);
    if (fif < 0 || fif > kLastFormat) fif = FreeImage_GetFIFFromFilename(path);
    return (fif < 0 || fif > kLastFormat) ? -1 : int(fif);
}

void startImageFiles() {
    std::lock_guard<std::mutex> lock(startLock);
    if (starts++ > 0) return;
    FreeImage_Initialise(FALSE);
    FreeImage_SetOutputMessage(libraryMessage);
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(tiffError);
    registerImageFileCodec(&codec);
}

void stopImageFiles() {
    std::lock_guard<std::mutex> lock(startLock);
    if (starts == 0 || --starts > 0) return;
    unregisterImageFileCodec(&codec);
    FreeImage_SetOutputMessage(nullptr);
    FreeImage_DeInitialise();
}
