#include "io/image_file_headers.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "io/image_file_signatures.h"
#include "tests/support/image_file_bytes.h"

namespace {

using namespace testimages;

ImageFileHeader headerOf(const Bytes& bytes, ImageKind kind) {
    return readImageFileHeader(MemoryBytes(bytes.data(), bytes.size()), kind);
}

Bytes opaqueRows(int width, int height, int bytesPerPixel) {
    return Bytes(size_t(width) * height * bytesPerPixel, 0x40);
}

// A 64 x 64 icon; `heightField` replaces the height its bitmap header gives (twice the picture's).
Bytes icon(uint32_t heightField = 128) {
    Bytes ico = icoFile(64, 64, opaqueRows(64, 64, 4));
    const size_t header = 6 + 16;
    ico[header + 8] = uint8_t(heightField);
    ico[header + 9] = uint8_t(heightField >> 8);
    ico[header + 10] = uint8_t(heightField >> 16);
    ico[header + 11] = uint8_t(heightField >> 24);
    return ico;
}

// A 1 KB run-length BMP whose header declares width x height: runs of one colour, then the end.
Bytes runLengthBmp(int32_t width, int32_t height) {
    Bytes runs;
    for (int i = 0; i < 240; ++i)
        runs.insert(runs.end(), {255, 1, 0, 0});
    runs.insert(runs.end(), {0, 1});
    Bytes palette(256 * 4, 0);
    return bmpFile(width, height, 8, runs, 1, palette);
}

Bytes cut(Bytes bytes, size_t keep) {
    bytes.resize(keep);
    return bytes;
}

// JPEG headers with n bytes of scan data before the end marker (no marker among them).
Bytes jpegWithScanData(uint16_t width, uint16_t height, bool progressive, size_t n,
                       uint8_t frameMarker = 0) {
    Bytes jpeg = jpegHeaders(width, height, progressive);
    if (frameMarker) {
        for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
            if (jpeg[i] == 0xff && (jpeg[i + 1] == 0xc0 || jpeg[i + 1] == 0xc2)) {
                jpeg[i + 1] = frameMarker;
                break;
            }
        }
    }
    jpeg.insert(jpeg.end() - 2, n, 0x55);
    return jpeg;
}

TEST(ImageFileHeaders, DeclaredSizesOfSmallFiles) {
    struct Case {
        const char* what;
        Bytes bytes;
        ImageKind kind;
        int64_t width, height;
        // Headers alone are too short for the pictures most of them declare; the size is still
        // read.
        HeaderCheck check = HeaderCheck::kFine;
    };
    const Case cases[] = {
        {"run-length BMP", runLengthBmp(12000, 12000), ImageKind::kBmp, 12000, 12000},
        {"top-down BMP", bmpFile(3, -2, 24, Bytes(2 * 12, 0)), ImageKind::kBmp, 3, 2},
        {"progressive JPEG", jpegHeaders(65500, 65500, true), ImageKind::kJpeg, 65500, 65500,
         HeaderCheck::kTruncated},
        {"baseline JPEG", jpegWithScanData(640, 480, false, 1000), ImageKind::kJpeg, 640, 480},
        // Arithmetic codes may spend far less than a bit on a block: no floor.
        {"arithmetic-coded JPEG", jpegWithScanData(10000, 10000, false, 1500, 0xc9),
         ImageKind::kJpeg, 10000, 10000},
        {"icon", icon(), ImageKind::kIcon, 64, 64},
        {"icon with one changed byte", icon(16711808), ImageKind::kIcon, 64, 8355904},
        {"PNG", pngFile(5, 3, 8, 2, std::vector<Bytes>(3, Bytes(15, 9))), ImageKind::kPng, 5, 3},
        {"GIF", gifFile(7, 2, {}, Bytes(14, 1)), ImageKind::kGif, 7, 2},
        {"TIFF in tiles", tiffFile(40, 20, 2, 1, opaqueRows(40, 20, 2), 16), ImageKind::kTiff, 40,
         20},
        {"Photoshop", psdFile(6, 4, 3, opaqueRows(6, 4, 3)), ImageKind::kPsd, 6, 4},
        {"PCX", pcxFile(5, 3, opaqueRows(5, 3, 3)), ImageKind::kPcx, 5, 3},
        {"Targa", targaFile(4, 2, 24, 0, opaqueRows(4, 2, 3)), ImageKind::kTarga, 4, 2},
        // Type 0, a header byte with one extension byte after it, 9 x 2 pixels of 2 bytes a row.
        {"WBMP", Bytes{0, 0x80, 0x00, 9, 2, 1, 2, 3, 4}, ImageKind::kWbmp, 9, 2},
        {"WBMP of multi-byte sizes", Bytes{0, 0, 0x81, 0x00, 1, 0xFF, 0xFF}, ImageKind::kWbmp, 128,
         1, HeaderCheck::kTruncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImageFileHeader header = headerOf(c.bytes, c.kind);
        EXPECT_EQ(header.check, c.check);
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
        EXPECT_GE(header.decodingBytes, c.width * c.height);
    }
    // A progressive JPEG keeps every coefficient while it decodes: 2 bytes for each of 1.5
    // samples a pixel here (full-size luminance, quarter-size colour).
    const ImageFileHeader progressive = headerOf(jpegHeaders(4000, 3000, true), ImageKind::kJpeg);
    const ImageFileHeader baseline = headerOf(jpegHeaders(4000, 3000, false), ImageKind::kJpeg);
    EXPECT_GE(progressive.decodingBytes - baseline.decodingBytes, 4000 * 3000 * 3);
}

TEST(ImageFileHeaders, DamageFoundBeforeDecoding) {
    Bytes tiff = tiffFile(40, 20, 2, -1, opaqueRows(40, 20, 2), 16);
    Bytes noChannels = psdFile(6, 4, 3, opaqueRows(6, 4, 3));
    noChannels[13] = 0;
    Bytes shortRows = pcxFile(50, 3, opaqueRows(50, 3, 3));
    shortRows[66] = 4;  // 4 bytes cannot hold a row of 50 pixels
    shortRows[67] = 0;
    Bytes oddDepth = bmpFile(2, 2, 24, Bytes(16, 0));
    oddDepth[28] = 7;
    Bytes noHeight = jpegHeaders(100, 0, false);
    Bytes bmp64 = bmpFile(2, 2, 24, Bytes(32, 0));
    bmp64[28] = 64;
    Bytes bmpCmyk = bmpFile(2, 2, 24, Bytes(16, 0));
    bmpCmyk[30] = 11;
    // A 100 x 100 RGBA PNG needs 40,100 bytes of rows; the 11 bytes of an empty zlib stream
    // cannot hold them, whatever they say.
    Bytes lyingPng = pngFile(100, 100, 8, 6, {});
    struct Case {
        const char* what;
        Bytes bytes;
        ImageKind kind;
        HeaderCheck expected;
    };
    const Case cases[] = {
        {"TIFF without its last tile", cut(tiff, tiff.size() / 2), ImageKind::kTiff,
         HeaderCheck::kTruncated},
        {"TIFF cut in its directory", cut(tiff, tiff.size() - 20), ImageKind::kTiff,
         HeaderCheck::kTruncated},
        {"Photoshop file without channels", noChannels, ImageKind::kPsd, HeaderCheck::kMalformed},
        {"PCX whose rows are too short", shortRows, ImageKind::kPcx, HeaderCheck::kMalformed},
        {"BMP of 7 bits a pixel", oddDepth, ImageKind::kBmp, HeaderCheck::kMalformed},
        {"BMP cut short", cut(bmpFile(2, 2, 24, Bytes(16, 0)), 60), ImageKind::kBmp,
         HeaderCheck::kTruncated},
        {"JPEG of no height", noHeight, ImageKind::kJpeg, HeaderCheck::kMalformed},
        // Huffman data spends a bit on every 8 x 8 block at least: 2.3 million blocks of a
        // 10000 x 10000 picture cannot come from 1.7 KB; 640 x 480 needs 900 bytes.
        {"JPEG whose data is too short for its blocks", jpegWithScanData(10000, 10000, false, 1500),
         ImageKind::kJpeg, HeaderCheck::kTruncated},
        {"progressive JPEG whose data is too short", jpegWithScanData(10000, 10000, true, 1500),
         ImageKind::kJpeg, HeaderCheck::kTruncated},
        {"JPEG just too short", jpegWithScanData(640, 480, false, 890), ImageKind::kJpeg,
         HeaderCheck::kTruncated},
        {"JPEG cut in its headers", cut(jpegHeaders(10, 10, false), 30), ImageKind::kJpeg,
         HeaderCheck::kMalformed},
        // A BMP form nothing here reads is valid, not damaged.
        {"BMP of 64 bits a pixel", bmp64, ImageKind::kBmp, HeaderCheck::kUnsupported},
        {"BMP of a CMYK compression", bmpCmyk, ImageKind::kBmp, HeaderCheck::kUnsupported},
        {"PNG whose rows cannot fit its data", lyingPng, ImageKind::kPng, HeaderCheck::kTruncated},
        {"icon whose picture lies past the end", cut(icon(), 30), ImageKind::kIcon,
         HeaderCheck::kTruncated},
        {"run-length Targa cut short",
         cut(targaFile(4, 4, 24, 0, Bytes{0x83, 1, 2, 3, 0x83, 1, 2, 3}, 10), 22),
         ImageKind::kTarga, HeaderCheck::kTruncated},
        {"WBMP cut in its extension header", Bytes{0, 0x80, 0x80, 0x80}, ImageKind::kWbmp,
         HeaderCheck::kTruncated},
        {"WBMP cut in its width", Bytes{0, 0, 0x81}, ImageKind::kWbmp, HeaderCheck::kTruncated},
        {"WBMP without its rows", Bytes{0, 0, 9, 2, 1}, ImageKind::kWbmp, HeaderCheck::kTruncated},
        {"WBMP of another type", Bytes{1, 0, 1, 1, 0}, ImageKind::kWbmp, HeaderCheck::kMalformed},
        {"WBMP of no width", Bytes{0, 0, 0, 1, 0}, ImageKind::kWbmp, HeaderCheck::kMalformed},
        {"GIF with no picture", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3b},
         ImageKind::kGif, HeaderCheck::kMalformed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(headerOf(c.bytes, c.kind).check, c.expected) << c.what;
    }
}

TEST(ImageFileHeaders, WhatThePixelsMean) {
    EXPECT_TRUE(headerOf(tiffFile(2, 1, 4, 1, Bytes(8, 9)), ImageKind::kTiff).associatedAlpha);
    EXPECT_FALSE(headerOf(tiffFile(2, 1, 4, 2, Bytes(8, 9)), ImageKind::kTiff).associatedAlpha);
    EXPECT_TRUE(headerOf(bmpFile(1, 1, 32, Bytes(4, 0)), ImageKind::kBmp).alphaMayBePadding);
    EXPECT_FALSE(headerOf(bmpFile(1, 1, 24, Bytes(4, 0)), ImageKind::kBmp).alphaMayBePadding);
    EXPECT_TRUE(headerOf(targaFile(1, 1, 32, 8, Bytes(4, 0)), ImageKind::kTarga).alphaMayBePadding);
}

TEST(ImageFileSignatures, FormatsAsTheLibraryTellsThem) {
    struct Case {
        const char* what;
        Bytes bytes;
        int format;
    };
    const Case cases[] = {
        {"PNG", pngFile(1, 1, 8, 0, {Bytes{0}}), FIF_PNG},
        {"BMP", bmpFile(1, 1, 24, Bytes(4, 0)), FIF_BMP},
        {"JPEG", jpegHeaders(1, 1, false), FIF_JPEG},
        {"GIF", gifFile(1, 1, {}, Bytes{0}), FIF_GIF},
        {"TIFF", tiffFile(1, 1, 1, -1, Bytes{0}), FIF_TIFF},
        {"Photoshop", psdFile(1, 1, 3, Bytes(3, 0)), FIF_PSD},
        {"PCX", pcxFile(1, 1, Bytes(3, 0)), FIF_PCX},
        {"icon", icon(), FIF_ICO},
        {"Targa", targaFile(2, 2, 24, 0, Bytes(12, 0)), FIF_TARGA},
        {"JPEG 2000 codestream", Bytes{0xff, 0x4f, 0xff, 0x51, 0, 0}, FIF_J2K},
        {"text", Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}, -1},
        {"nothing", Bytes{}, -1},
    };
    char folder[] = "/tmp/tolbrent-signatures-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/file";
    FreeImage_Initialise(FALSE);
    for (const Case& c : cases) {
        EXPECT_EQ(imageFormatFromSignature(MemoryBytes(c.bytes.data(), c.bytes.size())), c.format)
            << c.what;
        // The library tells these trusted files apart the same way (it is asked about them only
        // here, in a test).
        writeFile(path, c.bytes);
        EXPECT_EQ(int(FreeImage_GetFileType(path.c_str(), 0)), c.format) << c.what;
    }
    FreeImage_DeInitialise();
    unlink(path.c_str());
    rmdir(folder);
}

}  // namespace
