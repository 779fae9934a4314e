#include "io/decoder/library_decoder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "io/decoder/bmp_reader.h"
#include "io/decoder/descriptor_reads.h"
#include "io/decoder/library_messages.h"
#include "io/decoder/library_stream.h"
#include "io/decoder/targa16_reader.h"

namespace {

int loadFlags(FREE_IMAGE_FORMAT format) {
    switch (format) {
        case FIF_JPEG:
            return JPEG_ACCURATE;
        case FIF_ICO:
            return ICO_MAKEALPHA;
        default:
            return 0;
    }
}

bool startsSixteenBitTarga(int fd) {
    uint8_t header[18];
    return isSixteenBitTarga(header, int(readAt(fd, 0, header, sizeof header)));
}

bool startsBmpTheLibraryLacks(int fd) {
    uint8_t header[34];
    return isBmpTheLibraryLacks(header, int(readAt(fd, 0, header, sizeof header)));
}

}  // namespace

LibraryDecoding::LibraryDecoding(int fd, int format) {
    const FREE_IMAGE_FORMAT fif = FREE_IMAGE_FORMAT(format);
    if (fif == FIF_TARGA && startsSixteenBitTarga(fd)) {
        report_ = readSixteenBitTarga(fd, ownPixels_);
        return;
    }
    if (fif == FIF_BMP && startsBmpTheLibraryLacks(fd)) {
        report_ = readBmpTheLibraryLacks(fd, ownPixels_);
        return;
    }
    if (fif == FIF_JPEG) {
        // Without the memory the file goes to the library, which says so in its own words.
        const RowsSink own = [this](size_t bytes) {
            ownRows_.reset(new (std::nothrow) uint8_t[bytes > 0 ? bytes : 1]);
            return ownRows_.get();
        };
        const uint8_t* rows = readJpegRows(fd, &report_, own);
        if (rows && libraryReadsMarkersQuietly(fd)) {
            directRows_ = rows;
            return;
        }
        report_ = DecodeReport();
    }
    decodeWithLibrary(fd, fif);
}

LibraryDecoding::~LibraryDecoding() {
    if (bitmap_) FreeImage_Unload(bitmap_);
}

const uint8_t* LibraryDecoding::pixels() const {
    if (report_.status != DecodeReport::kDecoded) return nullptr;
    if (directRows_) return directRows_;
    return bitmap_ ? FreeImage_GetBits(bitmap_) : ownPixels_.data();
}

bool LibraryDecoding::libraryReadsMarkersQuietly(int fd) {
    LibraryStream stream(fd, "rb");
    if (!stream.isOpen()) return false;
    LibraryMessages messages;
    FIBITMAP* header = FreeImage_LoadFromHandle(FIF_JPEG, stream.io(), stream.handle(),
                                                loadFlags(FIF_JPEG) | FIF_LOAD_NOPIXELS);
    if (header) FreeImage_Unload(header);
    return header && !messages.failed();
}

void LibraryDecoding::decodeWithLibrary(int fd, FREE_IMAGE_FORMAT format) {
    report_.status = DecodeReport::kRefused;
    if (!FreeImage_FIFSupportsReading(format)) {
        report_.message = "this kind cannot be read";
        return;
    }
    LibraryStream stream(fd, "rb");
    if (!stream.isOpen()) {
        report_.message = std::strerror(errno);
        return;
    }
    LibraryMessages messages;
    bitmap_ = FreeImage_LoadFromHandle(format, stream.io(), stream.handle(), loadFlags(format));
    if (!bitmap_ || messages.failed()) {
        report_.message =
            messages.failed() ? messages.firstError() : std::string("the file cannot be read");
        return;
    }
    // Pictures of 16 bits a channel are brought to 8; floating-point ones are not read.
    FIBITMAP* eight = nullptr;
    switch (FreeImage_GetImageType(bitmap_)) {
        case FIT_RGB16:
            eight = FreeImage_ConvertTo24Bits(bitmap_);
            break;
        case FIT_RGBA16:
            eight = FreeImage_ConvertTo32Bits(bitmap_);
            break;
        case FIT_UINT16:
            eight = FreeImage_ConvertTo8Bits(bitmap_);
            break;
        default:
            break;
    }
    if (eight) {
        FreeImage_Unload(bitmap_);
        bitmap_ = eight;
    }
    describeBitmap();
}

void LibraryDecoding::describeBitmap() {
    DecodedBitmap& b = report_.bitmap;
    b.width = FreeImage_GetWidth(bitmap_);
    b.height = FreeImage_GetHeight(bitmap_);
    b.bitsPerPixel = FreeImage_GetBPP(bitmap_);
    b.pitch = FreeImage_GetPitch(bitmap_);
    b.imageType = uint32_t(FreeImage_GetImageType(bitmap_));
    if (!FreeImage_GetBits(bitmap_) || b.width == 0 || b.height == 0) {
        report_.message = "the file holds no pixels";
        return;
    }
    if (b.imageType != DecodedBitmap::kPlainBitmap) {
        report_.status = DecodeReport::kUnsupported;
        report_.message = "only pictures of 8 or 16 bits a channel can be read";
        return;
    }
    if (b.bitsPerPixel == 16) {
        b.redMask = FreeImage_GetRedMask(bitmap_);
        b.greenMask = FreeImage_GetGreenMask(bitmap_);
        b.blueMask = FreeImage_GetBlueMask(bitmap_);
    }
    if (const RGBQUAD* palette = FreeImage_GetPalette(bitmap_)) {
        b.paletteCount = std::min<unsigned>(FreeImage_GetColorsUsed(bitmap_),
                                            DecodedBitmap::kPaletteSize);
        const BYTE* alpha = FreeImage_IsTransparent(bitmap_) ? FreeImage_GetTransparencyTable(bitmap_)
                                                            : nullptr;
        const unsigned alphaCount = alpha ? FreeImage_GetTransparencyCount(bitmap_) : 0;
        b.paletteHasAlpha = alphaCount > 0;
        for (unsigned i = 0; i < b.paletteCount; ++i) {
            b.palette[i][0] = palette[i].rgbBlue;
            b.palette[i][1] = palette[i].rgbGreen;
            b.palette[i][2] = palette[i].rgbRed;
            b.palette[i][3] = i < alphaCount ? alpha[i] : 255;
        }
    }
    if (!b.isConvertible()) {
        report_.status = DecodeReport::kUnsupported;
        report_.message = "only 1-, 4-, 8-, 16-, 24- and 32-bit pictures can be read";
        return;
    }
    report_.status = DecodeReport::kDecoded;
}
