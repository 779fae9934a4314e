// Reading pictures as their files mean them, refusing what cannot be read before it is decoded,
// and surviving what the image library cannot read.

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "io/image_decoder_process.h"
#include "tests/io/image_files_fixture.h"

namespace {

using namespace testimages;
namespace fs = std::filesystem;

using ImageReading = ImageFilesTest;

constexpr float kByte = 1.0f / 255.0f;

struct ExpectedPixel {
    int x, y;  // y counted from the bottom row, as the image holds it
    Pixel rgba;  // a channel below 0: any value
};

struct MeaningCase {
    const char* what;
    const char* name;
    Bytes bytes;
    bool alpha, transparent;
    std::vector<ExpectedPixel> pixels;
};

Pixel bytesPixel(int r, int g, int b, int a) {
    return {r * kByte, g * kByte, b * kByte, a * kByte};
}

std::vector<MeaningCase> meaningCases() {
    std::vector<MeaningCase> cases;
    // A palette PNG whose transparency chunk makes its first colour clear and its second half
    // transparent.
    cases.push_back({"palette PNG with a transparency chunk", "palette.png",
                     pngFile(4, 1, 8, 3, {Bytes{0, 1, 2, 3}},
                             Bytes{255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9}, Bytes{0, 128}),
                     true, true,
                     {{0, 0, bytesPixel(255, 0, 0, 0)},
                      {1, 0, bytesPixel(0, 255, 0, 128)},
                      {2, 0, bytesPixel(0, 0, 255, 255)},
                      {3, 0, bytesPixel(9, 9, 9, 255)}}});
    // The same colours at 1 and 4 bits a pixel.
    cases.push_back({"4-bit palette PNG", "four.png",
                     pngFile(3, 1, 4, 3, {Bytes{0x01, 0x20}},
                             Bytes{255, 0, 0, 0, 255, 0, 0, 0, 255}),
                     false, false,
                     {{0, 0, bytesPixel(255, 0, 0, 255)},
                      {1, 0, bytesPixel(0, 255, 0, 255)},
                      {2, 0, bytesPixel(0, 0, 255, 255)}}});
    cases.push_back({"1-bit palette PNG", "one.png",
                     pngFile(3, 1, 1, 3, {Bytes{0x40}}, Bytes{10, 20, 30, 200, 210, 220}), false,
                     false,
                     {{0, 0, bytesPixel(10, 20, 30, 255)}, {1, 0, bytesPixel(200, 210, 220, 255)}}});
    // A GIF whose third colour is its transparent one.
    cases.push_back({"GIF with a transparent colour", "clear.gif",
                     gifFile(3, 1, Bytes{200, 0, 0, 0, 200, 0, 0, 0, 200}, Bytes{0, 1, 2}, 2),
                     true, true,
                     {{0, 0, bytesPixel(200, 0, 0, 255)}, {2, 0, bytesPixel(0, 0, 200, 0)}}});
    // 16-bit Targa, top row first: its attribute bit is alpha when the descriptor gives one bit.
    const Bytes sixteen = {0x00, 0xfc, 0x1f, 0x00};  // opaque red, clear blue
    cases.push_back({"16-bit Targa with an alpha bit", "alpha16.tga",
                     targaFile(2, 1, 16, 0x21, sixteen), true, true,
                     {{0, 0, {1, 0, 0, 1}}, {1, 0, {0, 0, 1, 0}}}});
    cases.push_back({"run-length 16-bit Targa with an alpha bit", "rle16.tga",
                     targaFile(2, 2, 16, 0x21, Bytes{0x81, 0x00, 0xfc, 0x01, 0x1f, 0x00, 0x00,
                                                     0xfc},
                               10),
                     true, true,
                     {{0, 1, {1, 0, 0, 1}}, {1, 1, {1, 0, 0, 1}}, {0, 0, {0, 0, 1, 0}},
                      {1, 0, {1, 0, 0, 1}}}});
    cases.push_back({"16-bit Targa without alpha", "plain16.tga",
                     targaFile(2, 1, 16, 0x20, sixteen), false, false,
                     {{0, 0, {1, 0, 0, 1}}, {1, 0, {0, 0, 1, 1}}}});
    // 32-bit BMP: fourth bytes that are all 0 are padding; any other makes them alpha.
    cases.push_back({"32-bit BMP whose fourth bytes are 0", "padded.bmp",
                     bmpFile(2, 1, 32, Bytes{10, 20, 30, 0, 40, 50, 60, 0}), false, false,
                     {{0, 0, bytesPixel(30, 20, 10, 255)}, {1, 0, bytesPixel(60, 50, 40, 255)}}});
    cases.push_back({"32-bit BMP with alpha", "alpha.bmp",
                     bmpFile(2, 1, 32, Bytes{10, 20, 30, 0, 40, 50, 60, 255}), true, true,
                     {{0, 0, bytesPixel(30, 20, 10, 0)}, {1, 0, bytesPixel(60, 50, 40, 255)}}});
    // TIFF with associated alpha: the colours were multiplied by alpha and come back divided.
    cases.push_back({"TIFF with associated alpha", "associated.tif",
                     tiffFile(2, 1, 4, 1, Bytes{100, 50, 20, 128, 200, 100, 40, 255}), true, true,
                     {{0, 0, {100 / 128.0f, 50 / 128.0f, 20 / 128.0f, 128 * kByte}},
                      {1, 0, bytesPixel(200, 100, 40, 255)}}});
    cases.push_back({"TIFF with unassociated alpha", "unassociated.tif",
                     tiffFile(2, 1, 4, 2, Bytes{100, 50, 20, 128, 200, 100, 40, 255}), true, true,
                     {{0, 0, bytesPixel(100, 50, 20, 128)}}});
    // An icon of 24 bits: its AND mask makes the first pixel clear (whatever colour it is given).
    cases.push_back({"icon with a mask", "masked.ico",
                     icoFile(2, 1, Bytes{0, 0, 0, 40, 50, 60, 0, 0}, 24, Bytes{0x80}), true, true,
                     {{0, 0, {-1, -1, -1, 0}}, {1, 0, bytesPixel(60, 50, 40, 255)}}});
    // 16 bits a channel are brought to 8.
    cases.push_back({"16-bit RGB PNG", "deep.png",
                     pngFile(1, 1, 16, 2, {Bytes{0xff, 0xff, 0x80, 0x00, 0x00, 0x00}}), false,
                     false, {{0, 0, bytesPixel(255, 128, 0, 255)}}});
    // What most programs write today: version 4 and 5 headers, 32 bits with alpha bit fields, 16
    // bits of 565 or 555 fields, and the 40-byte header with alpha bit fields (read by our own
    // reader, the library refusing them). The bit fields name each channel wherever it lies.
    const std::vector<uint32_t> bgra = {0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000};
    const std::vector<uint32_t> rgba = {0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000};
    const Bytes twoPixels = {10, 20, 30, 0, 40, 50, 60, 255};
    const Bytes threeColours = {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0};
    cases.push_back({"version 5, 32 bits with alpha",
                     "v5-alpha.bmp",
                     bmpFile(2, 1, 32, twoPixels, 3, {}, 124, bgra),
                     true,
                     true,
                     {{0, 0, bytesPixel(30, 20, 10, 0)}, {1, 0, bytesPixel(60, 50, 40, 255)}}});
    // Named alpha is alpha even where it is 0 throughout.
    cases.push_back({"version 5, 32 bits, clear",
                     "v5-clear.bmp",
                     bmpFile(2, 1, 32, Bytes{10, 20, 30, 0, 40, 50, 60, 0}, 3, {}, 124, bgra),
                     true,
                     true,
                     {{1, 0, bytesPixel(60, 50, 40, 0)}}});
    cases.push_back({"version 5, 32 bits in red, green, blue, alpha order",
                     "v5-rgba.bmp",
                     bmpFile(2, 1, 32, Bytes{30, 20, 10, 128, 60, 50, 40, 255}, 3, {}, 124, rgba),
                     true,
                     true,
                     {{0, 0, bytesPixel(30, 20, 10, 128)}}});
    cases.push_back(
        {"version 5, 32 bits without alpha",
         "v5-opaque.bmp",
         bmpFile(2, 1, 32, twoPixels, 3, {}, 124, {0x00ff0000, 0x0000ff00, 0x000000ff, 0}),
         false,
         false,
         {{0, 0, bytesPixel(30, 20, 10, 255)}}});
    cases.push_back({"version 4, 32 bits of plain bytes",
                     "v4-plain.bmp",
                     bmpFile(2, 1, 32, Bytes{10, 20, 30, 0, 40, 50, 60, 0}, 0, {}, 108),
                     false,
                     false,
                     {{0, 0, bytesPixel(30, 20, 10, 255)}}});
    cases.push_back(
        {"version 5, 16 bits of 565 fields",
         "v5-565.bmp",
         bmpFile(2, 1, 16, Bytes{0x00, 0xf8, 0xe0, 0x07}, 3, {}, 124, {0xf800, 0x07e0, 0x001f, 0}),
         false,
         false,
         {{0, 0, {1, 0, 0, 1}}, {1, 0, {0, 1, 0, 1}}}});
    cases.push_back({"version 5, 16 bits of 555 fields",
                     "v5-555.bmp",
                     bmpFile(2, 1, 16, Bytes{0x00, 0x7c, 0x1f, 0x00}, 0, {}, 124),
                     false,
                     false,
                     {{0, 0, {1, 0, 0, 1}}, {1, 0, {0, 0, 1, 1}}}});
    cases.push_back({"version 3, 16 bits with an alpha bit",
                     "v3-1555.bmp",
                     bmpFile(2, 1, 16, Bytes{0x00, 0xfc, 0x1f, 0x00}, 3, {}, 56,
                             {0x7c00, 0x03e0, 0x001f, 0x8000}),
                     true,
                     true,
                     {{0, 0, {1, 0, 0, 1}}, {1, 0, {0, 0, 1, 0}}}});
    cases.push_back({"40-byte header with alpha bit fields",
                     "alpha-fields.bmp",
                     bmpFile(2, 1, 32, twoPixels, 6, {}, 40, bgra),
                     true,
                     true,
                     {{0, 0, bytesPixel(30, 20, 10, 0)}, {1, 0, bytesPixel(60, 50, 40, 255)}}});
    cases.push_back({"version 5, 24 bits, top row first",
                     "v5-top-down.bmp",
                     bmpFile(1, -2, 24, Bytes{1, 2, 3, 0, 4, 5, 6, 0}, 0, {}, 124),
                     false,
                     false,
                     {{0, 1, bytesPixel(3, 2, 1, 255)}, {0, 0, bytesPixel(6, 5, 4, 255)}}});
    cases.push_back({"version 5, 8-bit palette",
                     "v5-palette.bmp",
                     bmpFile(3, 1, 8, Bytes{2, 1, 0, 0}, 0, threeColours, 124, {}),
                     false,
                     false,
                     {{0, 0, bytesPixel(255, 0, 0, 255)},
                      {1, 0, bytesPixel(0, 255, 0, 255)},
                      {2, 0, bytesPixel(0, 0, 255, 255)}}});
    return cases;
}

// Valid BMP forms nothing here reads are said to be not supported, not damaged.
TEST_F(ImageReading, BmpFormsNotReadAreNotSupported) {
    const Bytes threeColours = {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0};
    const struct {
        const char* name;
        Bytes bytes;
    } unread[] = {
        {"v5-runs.bmp", bmpFile(2, 1, 8, Bytes{2, 1, 0, 1}, 1, threeColours, 124, {})},
        {"v5-64.bmp", bmpFile(1, 1, 64, Bytes(8, 0), 0, {}, 124)},
        {"v5-cmyk.bmp", bmpFile(1, 1, 32, Bytes(4, 0), 12, {}, 124)},
    };
    DiagnosticsRecorder quiet;
    for (const auto& u : unread) {
        expectRefused(fileWith(u.name, u.bytes), u.name);
        EXPECT_NE(std::string(imageFileError()).find("not supported"), std::string::npos)
            << imageFileError();
    }
}

// A 1.7 KB JPEG whose frame declares 10000 x 10000 pixels holds far too little data for them:
// refused from its headers, before any decoding and before pixels are made for that size.
TEST_F(ImageReading, JpegDeclaringMorePixelsThanItsDataHoldsIsRefusedAtOnce) {
    Bytes jpeg = jpegHeaders(10000, 10000, false);
    jpeg.insert(jpeg.end() - 2, 1600, 0x55);
    EXPECT_LT(jpeg.size(), 1800u);
    // Were the decoder started, the message would say it is missing instead.
    setImageDecoderProgram("/nonexistent/decoder");
    DiagnosticsRecorder quiet;
    const auto start = std::chrono::steady_clock::now();
    expectRefused(fileWith("huge.jpg", jpeg), "huge.jpg");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    setImageDecoderProgram("");
    EXPECT_NE(std::string(imageFileError()).find("cut short"), std::string::npos)
        << imageFileError();
    EXPECT_LT(seconds, 0.5);
}

// The library waits for the end of a WBMP's extension header for ever when the file ends inside
// it: a file of a few bytes is refused from its header, before the decoder is started.
TEST_F(ImageReading, WbmpCutInItsHeaderIsRefusedAtOnce) {
    setImageDecoderProgram("/nonexistent/decoder");
    DiagnosticsRecorder quiet;
    const Bytes cutShort[] = {{0, 0x80, 0x80, 0x80},
                              {0, 0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                              {0, 0, 0x81},
                              {0, 0, 8, 2, 0xFF}};
    for (const Bytes& bytes : cutShort) {
        SCOPED_TRACE(bytes.size());
        expectRefused(fileWith("short.wbmp", bytes), "short.wbmp");
        EXPECT_NE(std::string(imageFileError()).find("cut short"), std::string::npos)
            << imageFileError();
    }
    setImageDecoderProgram("");
}

TEST_F(ImageReading, PixelsAsTheFileMeansThem) {
    for (const MeaningCase& c : meaningCases()) {
        SCOPED_TRACE(c.what);
        RasterImage image;
        ASSERT_EQ(image.loadFromFile(fileWith(c.name, c.bytes).c_str()), 0) << imageFileError();
        EXPECT_EQ(image.hasAlpha(), c.alpha);
        EXPECT_EQ(image.hasTransparency(), c.transparent);
        for (const ExpectedPixel& e : c.pixels) {
            const Pixel p = pixelAt(image, e.x, e.y);
            for (int i = 0; i < 4; ++i) {
                if (e.rgba[i] < 0) continue;
                EXPECT_NEAR(p[i], e.rgba[i], 0.5f * kByte) << e.x << "," << e.y << " channel " << i;
            }
        }
    }
}

// libjpeg's own decoding with its defaults: the accurate integer transform and smoothed
// (interpolated) colour planes. Rows top-down, RGB bytes.
Bytes decodeWithLibjpeg(const std::string& path, int* width, int* height) {
    FILE* file = std::fopen(path.c_str(), "rb");
    jpeg_decompress_struct jpeg;
    jpeg_error_mgr errors;
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&jpeg);
    jpeg_stdio_src(&jpeg, file);
    jpeg_read_header(&jpeg, TRUE);
    jpeg_start_decompress(&jpeg);
    *width = int(jpeg.output_width);
    *height = int(jpeg.output_height);
    Bytes pixels(size_t(*width) * size_t(*height) * 3);
    while (jpeg.output_scanline < jpeg.output_height) {
        JSAMPROW row = &pixels[size_t(jpeg.output_scanline) * size_t(*width) * 3];
        jpeg_read_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_decompress(&jpeg);
    jpeg_destroy_decompress(&jpeg);
    std::fclose(file);
    return pixels;
}

TEST_F(ImageReading, JpegDecodesWithTheAccurateTransformAndSmoothedColour) {
    // Saturated stripes and a gradient: sharp colour edges, where quarter-size colour planes read
    // without smoothing, or the fast transform, are furthest from the accurate decoding.
    const int w = 64, h = 48;
    RasterImage source(w, h, RasterImage::kFloatRGBA);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool stripe = (x / 3 + y / 5) % 2 == 0;
            const Pixel p = {stripe ? 1.0f : 0.1f, float(x) / w, stripe ? 0.0f : 0.9f, 1.0f};
            source.setPixel(x, y, p.data());
        }
    }
    const std::string path = file("stripes.jpg");
    ASSERT_EQ(source.saveToFile(path.c_str(), false, 90), 0) << imageFileError();
    int width = 0, height = 0;
    const Bytes expected = decodeWithLibjpeg(path, &width, &height);
    ASSERT_EQ(width, w);
    RasterImage image;
    ASSERT_EQ(image.loadFromFile(path.c_str()), 0) << imageFileError();
    int worst = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Pixel p = pixelAt(image, x, h - 1 - y);
            for (int i = 0; i < 3; ++i) {
                const int got = int(std::lround(p[i] * 255));
                worst = std::max(worst, std::abs(got - expected[(size_t(y) * w + x) * 3 + i]));
            }
        }
    }
    EXPECT_LE(worst, 1);
}

TEST_F(ImageReading, SmallFilesDeclaringHugePicturesAreRefusedBeforeDecoding) {
    const ImageFileLimits saved = imageFileLimits();
    ImageFileLimits limits = saved;
    limits.memoryBudget = int64_t(2) << 30;
    setImageFileLimits(limits);
    // Were the decoder started, the message would say it is missing instead.
    setImageDecoderProgram("/nonexistent/decoder");

    Bytes icon = icoFile(64, 64, Bytes(64 * 64 * 4, 0x40));
    icon[6 + 16 + 10] = 0xff;  // the bitmap header's height: 16711808, twice 8355904
    Bytes runs;
    for (int i = 0; i < 240; ++i)
        runs.insert(runs.end(), {255, 1, 0, 0});
    struct Case {
        const char* name;
        Bytes bytes;
        const char* size;
    };
    const Case cases[] = {
        {"progressive.jpg", jpegHeaders(65500, 65500, true), "65500 x 65500"},
        {"changed.ico", icon, "64 x 8355904"},
        {"runs.bmp", bmpFile(12000, 12000, 8, runs, 1, Bytes(1024, 0)), "12000 x 12000"},
        {"bomb.png", pngFile(12000, 12000, 8, 6, {}), "12000 x 12000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(c.bytes.size(), 20000u);
        DiagnosticsRecorder quiet;
        expectRefused(fileWith(c.name, c.bytes), c.name);
        const std::string why = imageFileError();
        EXPECT_NE(why.find(c.size), std::string::npos) << why;
        EXPECT_NE(why.find("too large"), std::string::npos) << why;
    }
    setImageDecoderProgram("");
    setImageFileLimits(saved);
}

TEST_F(ImageReading, LongFileNames) {
    // Folders deep enough for names of 300 and 600 bytes.
    std::string deep = folder_;
    while (deep.size() < 560)
        deep += "/a-folder-with-a-rather-long-name";
    fs::create_directories(deep);
    const Bytes png = pngFile(2, 1, 8, 2, {Bytes{1, 2, 3, 4, 5, 6}});
    for (size_t length : {300, 600}) {
        SCOPED_TRACE(length);
        std::string path = deep.substr(0, length - 10);
        path = path.substr(0, path.rfind('/')) + "/";
        path += std::string(length - path.size() - 4, 'p') + ".png";
        ASSERT_EQ(path.size(), length);
        testimages::writeFile(path, png);
        EXPECT_TRUE(canReadImageFile(path.c_str()));
        EXPECT_EQ(imageFileFormat(path.c_str()), 13);
        RasterImage image;
        ASSERT_EQ(image.loadFromFile(path.c_str()), 0) << imageFileError();
        EXPECT_EQ(image.getWidth(), 2);
        ASSERT_EQ(image.saveToFile(path.c_str(), false), 0) << imageFileError();
        // The picture read as a member reads it keeps its whole path.
        const std::unique_ptr<RasterImage> named = RasterImage::fromFile(path.c_str(), false);
        ASSERT_NE(named, nullptr) << imageFileError();
        EXPECT_EQ(std::string(named->path().c_str()), path);
        EXPECT_EQ(std::string(named->name()), path) << "its name is the whole path";
        // A missing picture at such a name is a plain refusal.
        DiagnosticsRecorder quiet;
        expectRefused(path + ".missing.png", "missing");
        const std::string why = imageFileError();
        EXPECT_NE(why.find("No such file"), std::string::npos);
        EXPECT_NE(why.find("'" + path + ".missing.png'"), std::string::npos)
            << "the message names the whole path: " << why;
    }
    // Longer than any file name can be: every entry point refuses it.
    const std::string tooLong = folder_ + "/" + std::string(4100, 'x') + ".png";
    RasterImage image(2, 2, RasterImage::kFloatRGBA);
    EXPECT_FALSE(canReadImageFile(tooLong.c_str()));
    EXPECT_EQ(imageFileFormat(tooLong.c_str()), -1);
    EXPECT_EQ(image.saveToFile(tooLong.c_str(), false), -1);
    EXPECT_NE(std::string(imageFileError()).find("too long"), std::string::npos);
    expectRefused(tooLong, "too long");
    EXPECT_NE(std::string(imageFileError()).find("too long"), std::string::npos);
}

// Pictures of each kind the library has been seen to overrun on when damaged, made small here.
struct Damageable {
    std::string name;
    Bytes bytes;
    bool readsWhole;  // the library cannot read a tiled TIFF of two samples even undamaged
};

std::vector<Damageable> damageablePictures() {
    Bytes rgb(24 * 16 * 3), planes(24 * 16 * 3), greyAlpha(24 * 16 * 2), bgra(16 * 16 * 4);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = planes[i] = uint8_t(i * 7);
    for (size_t i = 0; i < greyAlpha.size(); ++i)
        greyAlpha[i] = uint8_t(i * 13);
    for (size_t i = 0; i < bgra.size(); ++i)
        bgra[i] = uint8_t(i * 3);
    return {{"picture.psd", psdFile(24, 16, 3, planes), true},
            {"grey-alpha-tiles.tif", tiffFile(24, 16, 2, 2, greyAlpha, 16), false},
            {"colour-tiles.tif", tiffFile(24, 16, 3, -1, rgb, 16), true},
            {"picture.pcx", pcxFile(24, 16, rgb), true},
            {"picture.ico", icoFile(16, 16, bgra), true}};
}

TEST_F(ImageReading, DamagedFilesAreRefusedAndHarmNothing) {
    // A picture of the open project, read before and checked after.
    const std::string kept = fileWith("kept.png", pngFile(2, 1, 8, 2, {Bytes{1, 2, 3, 4, 5, 6}}));
    RasterImage project;
    ASSERT_EQ(project.loadFromFile(kept.c_str()), 0);
    const Pixel before = pixelAt(project, 1, 0);

    DiagnosticsRecorder quiet;
    int refused = 0, read = 0;
    for (const Damageable& picture : damageablePictures()) {
        const std::string& name = picture.name;
        const Bytes& bytes = picture.bytes;
        SCOPED_TRACE(name);
        RasterImage whole;
        EXPECT_EQ(whole.loadFromFile(fileWith(name, bytes).c_str()), picture.readsWhole ? 0 : -1)
            << imageFileError();
        // Cut short at two places, and bytes flipped in the header, then further into the file.
        std::vector<Bytes> damaged;
        for (size_t keep : {bytes.size() / 3, bytes.size() - 7})
            damaged.push_back(Bytes(bytes.begin(), bytes.begin() + long(keep)));
        uint32_t seed = 7;
        for (int copy = 0; copy < 3; ++copy) {
            Bytes flipped = bytes;
            for (int flip = 0; flip < 4; ++flip) {
                seed = seed * 1103515245u + 12345u;
                const size_t at = (seed >> 8) % std::min<size_t>(flipped.size(), 80 << (2 * copy));
                flipped[at] ^= uint8_t(0x80 >> (seed % 8));
            }
            damaged.push_back(flipped);
        }
        for (const Bytes& copy : damaged) {
            RasterImage image;
            const int result = image.loadFromFile(fileWith("damaged-" + name, copy).c_str());
            if (result == 0) {
                ++read;
                EXPECT_GT(image.getWidth(), 0);
            } else {
                ++refused;
                EXPECT_FALSE(image.hasPixels());
                EXPECT_STRNE(imageFileError(), "");
            }
        }
    }
    EXPECT_GE(refused, 5);  // at least every file cut to a third
    EXPECT_EQ(refused + read, 25);
    EXPECT_EQ(pixelAt(project, 1, 0), before);
}

}  // namespace
