#include "io/image_file_signatures.h"

#include <FreeImage.h>

#include <cstring>

namespace {

// The first bytes a format starts with.
struct Signature {
    int format;
    const char* bytes;
    int length;
};

// In the library's order: the first that matches wins, as in the library.
const Signature kSignatures[] = {
    {FIF_BMP, "BM", 2},
    {FIF_ICO, "\x00\x00\x01\x00", 4},
    {FIF_JPEG, "\xff\xd8\xff", 3},
    {FIF_JNG, "\x8bJNG\r\n\x1a\n", 8},
    {FIF_KOALA, "\x00\x60", 2},
    {FIF_MNG, "\x8aMNG\r\n\x1a\n", 8},
    {FIF_PBM, "P1", 2},
    {FIF_PBMRAW, "P4", 2},
    {FIF_PGM, "P2", 2},
    {FIF_PGMRAW, "P5", 2},
    {FIF_PNG, "\x89PNG\r\n\x1a\n", 8},
    {FIF_PPM, "P3", 2},
    {FIF_PPMRAW, "P6", 2},
    {FIF_RAS, "\x59\xa6\x6a\x95", 4},
    {FIF_TIFF, "II*\x00", 4},
    {FIF_TIFF, "MM\x00*", 4},
    {FIF_TIFF, "II+\x00", 4},
    {FIF_TIFF, "MM\x00+", 4},
    {FIF_PSD, "8BPS", 4},
    {FIF_XBM, "#define", 7},
    {FIF_XPM, "/* XPM */", 9},
    {FIF_DDS, "DDS ", 4},
    {FIF_GIF, "GIF87a", 6},
    {FIF_GIF, "GIF89a", 6},
    {FIF_HDR, "#?RADIANCE", 10},
    {FIF_HDR, "#?RGBE", 6},
    {FIF_SGI, "\x01\xda", 2},
    {FIF_EXR, "\x76\x2f\x31\x01", 4},
    {FIF_J2K, "\xff\x4f\xff\x51", 4},
    {FIF_JP2, "\x00\x00\x00\x0cjP  \r\n\x87\n", 12},
    {FIF_PFM, "PF", 2},
    {FIF_PFM, "Pf", 2},
};

bool startsWith(const uint8_t* head, int n, const Signature& s) {
    return n >= s.length && std::memcmp(head, s.bytes, size_t(s.length)) == 0;
}

// An IFF file holds an interleaved or a chunky bitmap.
bool isIff(const uint8_t* head, int n) {
    return n >= 12 && std::memcmp(head, "FORM", 4) == 0 &&
           (std::memcmp(head + 8, "ILBM", 4) == 0 || std::memcmp(head + 8, "PBM ", 4) == 0);
}

// PCX: the maker's byte, a known version, run-length coding.
bool isPcx(const uint8_t* head, int n) {
    return n >= 3 && head[0] == 0x0a && (head[1] <= 5 && head[1] != 1) && head[2] == 1;
}

// Targa: the footer of a version 2 file, else a header whose fields all make sense (the
// library's test, loose as it is).
bool isTarga(const FileBytes& file, const uint8_t* head, int n) {
    uint8_t footer[18];
    if (file.size() >= 18 + 26 && file.readExactly(file.size() - 18, footer, sizeof footer) &&
        std::memcmp(footer, "TRUEVISION-XFILE.", 18) == 0) {
        return true;
    }
    if (n < 18) return false;
    const int colorMapType = head[1];
    const int imageType = head[2];
    const unsigned firstEntry = unsigned(head[3] | head[4] << 8);
    const unsigned mapLength = unsigned(head[5] | head[6] << 8);
    const int mapDepth = head[7];
    if (colorMapType > 1) return false;
    if (colorMapType == 1 && (firstEntry >= mapLength || mapDepth == 0 || mapDepth > 32)) {
        return false;
    }
    if ((head[12] | head[13]) == 0 || (head[14] | head[15]) == 0) return false;
    const bool knownType = imageType == 1 || imageType == 2 || imageType == 3 ||
                           imageType == 9 || imageType == 10 || imageType == 11;
    const int depth = head[16];
    return knownType && (depth == 8 || depth == 16 || depth == 24 || depth == 32);
}

// PICT: a 512-byte preamble, then the picture's size and frame, then its version opcode.
bool isPict(const FileBytes& file) {
    uint8_t v[4];
    if (!file.readExactly(512 + 10, v, sizeof v)) return false;
    return (v[0] == 0x00 && v[1] == 0x11 && v[2] == 0x02 && v[3] == 0xff) ||
           (v[0] == 0x11 && v[1] == 0x01);
}

}  // namespace

int imageFormatFromSignature(const FileBytes& file) {
    uint8_t head[18] = {};
    const int n = int(file.readAt(0, head, sizeof head));
    // Formats whose tests are more than a prefix take their place in the library's order.
    for (const Signature& s : kSignatures) {
        if (s.format > FIF_LBM && isIff(head, n)) return FIF_LBM;
        if (s.format > FIF_PCX && isPcx(head, n)) return FIF_PCX;
        if (s.format > FIF_TARGA && isTarga(file, head, n)) return FIF_TARGA;
        if (s.format > FIF_PICT && isPict(file)) return FIF_PICT;
        if (startsWith(head, n, s)) return s.format;
    }
    if (isPict(file)) return FIF_PICT;
    return -1;
}

ImageKind imageKindOfFormat(int format) {
    switch (format) {
        case FIF_BMP:
            return ImageKind::kBmp;
        case FIF_ICO:
            return ImageKind::kIcon;
        case FIF_JPEG:
            return ImageKind::kJpeg;
        case FIF_PNG:
            return ImageKind::kPng;
        case FIF_GIF:
            return ImageKind::kGif;
        case FIF_TARGA:
            return ImageKind::kTarga;
        case FIF_TIFF:
            return ImageKind::kTiff;
        case FIF_PSD:
            return ImageKind::kPsd;
        case FIF_PCX:
            return ImageKind::kPcx;
        case FIF_J2K:
        case FIF_JP2:
            return ImageKind::kJpeg2000;
        case FIF_SGI:
            return ImageKind::kSgi;
        case FIF_RAS:
            return ImageKind::kSunRaster;
        case FIF_DDS:
            return ImageKind::kDds;
        case FIF_WBMP:
            return ImageKind::kWbmp;
        default:
            return ImageKind::kOther;
    }
}
