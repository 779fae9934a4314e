#include "io/image_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "tests/io/image_files_fixture.h"
#include "tests/test_folders.h"

namespace {

namespace fs = std::filesystem;
using testimages::readFile;
using testimages::writeFile;

std::string fixture(const char* name) {
    return testDataFolder() + "/images/" + name;
}

// The fixtures' pattern (make_fixtures.sh), column c and row r from the top, as bytes.
std::array<int, 4> patternBytes(int c, int r) {
    return {30 * c + 5, 40 * r + 10, 255 - 20 * c - 10 * r, 255 - 16 * c - 8 * r};
}

// A float image whose channels are whole steps of 1/255, with alpha below 1 in places.
std::unique_ptr<RasterImage> steppedImage(int w, int h) {
    auto image = std::make_unique<RasterImage>(w, h, RasterImage::kFloatRGBA);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Pixel p = {
                float((x * 37 + y * 11) % 256 / 255.0), float((x * 5 + y * 61) % 256 / 255.0),
                float((x + y) * 9 % 256 / 255.0), float((255 - (x * 3 + y * 4) % 128) / 255.0)};
            image->setPixel(x, y, p.data());
        }
    }
    return image;
}

using ImageFiles = ImageFilesTest;

TEST_F(ImageFiles, ReadsFilesWrittenByAnotherProgram) {
    struct Case {
        const char* name;
        bool alpha;
        double tolerance;  // 0: lossless
    };
    for (const Case& c : {Case{"pattern.png", true, 0}, Case{"pattern.tga", true, 0},
                          Case{"pattern.tif", true, 0}, Case{"pattern.bmp", false, 0},
                          Case{"pattern.jp2", true, 0}, Case{"pattern.jpg", false, 0.05}}) {
        SCOPED_TRACE(c.name);
        const std::string path = fixture(c.name);
        EXPECT_TRUE(canReadImageFile(path.c_str()));
        auto image = RasterImage::fromFile(path.c_str(), false);
        ASSERT_EQ(image->getWidth(), 8);
        ASSERT_EQ(image->getHeight(), 6);
        EXPECT_STREQ(image->name(), path.c_str());
        EXPECT_EQ(image->pixelFormat(), RasterImage::kFloatRGBA);
        EXPECT_EQ(image->hasAlpha(), c.alpha);
        EXPECT_EQ(image->hasTransparency(), c.alpha);
        for (int r = 0; r < 6; ++r) {
            for (int col = 0; col < 8; ++col) {
                const auto bytes = patternBytes(col, r);
                const Pixel p = pixelAt(*image, col, 5 - r);  // row 0 is the bottom row
                for (int i = 0; i < 4; ++i) {
                    const double expected = (i == 3 && !c.alpha) ? 1.0 : bytes[i] / 255.0;
                    if (c.tolerance == 0) {
                        ASSERT_EQ(p[i], float(expected)) << col << "," << r << " channel " << i;
                    } else {
                        ASSERT_NEAR(p[i], expected, c.tolerance) << col << "," << r << " " << i;
                    }
                }
            }
        }
    }
}

TEST_F(ImageFiles, GreyAndPaletteAndSixteenBitPictures) {
    auto grey = RasterImage::fromFile(fixture("grey.png").c_str(), false);
    ASSERT_EQ(grey->getWidth(), 6);
    for (int x = 0; x < 6; ++x) {
        const Pixel p = pixelAt(*grey, x, 0);
        EXPECT_EQ(p[0], float(x * 51 / 255.0)) << x;
        EXPECT_EQ(p[1], p[0]);
        EXPECT_EQ(p[2], p[0]);
        EXPECT_EQ(p[3], 1.0f);
    }
    EXPECT_FALSE(grey->hasAlpha());

    // An 8-bit palette picture reads its colours from the palette.
    auto palette = RasterImage::fromFile(fixture("palette.gif").c_str(), false);
    ASSERT_EQ(palette->getWidth(), 17);
    for (int i = 0; i < 17; ++i) {
        const Pixel p = pixelAt(*palette, i, 0);
        EXPECT_EQ(p[0], float(15 * i / 255.0)) << i;
        EXPECT_EQ(p[1], float((255 - 15 * i) / 255.0)) << i;
        EXPECT_EQ(p[2], float(37 * i % 256 / 255.0)) << i;
    }

    // A 16-bit 5-6-5 BMP, written here byte by byte: red, green and a mixed colour.
    Bytes bmp = {
        'B', 'M', 0,    0,    0, 0, 0,    0,    0, 0, 66,   0, 0, 0,  // file header, pixels at 66
        40,  0,   0,    0,    3, 0, 0,    0,    1, 0, 0,    0,        // info: 40 bytes, 3 x 1
        1,   0,   16,   0,    3, 0, 0,    0,    8, 0, 0,    0,  // 1 plane, 16 bits, bit fields
        0,   0,   0,    0,    0, 0, 0,    0,    0, 0, 0,    0, 0, 0,
        0,   0,   0x00, 0xf8, 0, 0, 0xe0, 0x07, 0, 0, 0x1f, 0, 0, 0};  // masks
    const uint16_t pixels[4] = {0xf800, 0x07e0, uint16_t(16 << 11 | 32 << 5 | 8), 0};
    for (uint16_t v : pixels) {
        bmp.push_back(uint8_t(v & 0xff));
        bmp.push_back(uint8_t(v >> 8));
    }
    bmp[2] = uint8_t(bmp.size());
    writeFile(file("565.bmp"), bmp);
    auto sixteen = RasterImage::fromFile(file("565.bmp").c_str(), false);
    ASSERT_EQ(sixteen->getWidth(), 3);
    EXPECT_EQ(pixelAt(*sixteen, 0, 0), Pixel({1, 0, 0, 1}));
    EXPECT_EQ(pixelAt(*sixteen, 1, 0), Pixel({0, 1, 0, 1}));
    const Pixel mixed = pixelAt(*sixteen, 2, 0);
    EXPECT_FLOAT_EQ(mixed[0], 16 / 31.0f);
    EXPECT_FLOAT_EQ(mixed[1], 32 / 63.0f);
    EXPECT_FLOAT_EQ(mixed[2], 8 / 31.0f);
}

TEST_F(ImageFiles, WrittenFilesReadBack) {
    // An odd width pads the rows of BMP and Targa; JPEG 2000 wants 32 pixels or more each way.
    const int w = 67, h = 45;
    // Lossless kinds come back exactly, on a picture of sharp steps; lossy kinds come back close,
    // on a smooth one.
    auto stepped = steppedImage(w, h);
    RasterImage smooth(w, h, RasterImage::kFloatRGBA);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Pixel p = {float(x) / w, float(y) / h, 0.5f, 1.0f - 0.5f * x / w};
            smooth.setPixel(x, y, p.data());
        }
    }
    struct Case {
        const char* extension;
        bool keepsAlpha;
        double tolerance;  // 0: lossless
    };
    for (const Case& c :
         {Case{"png", true, 0}, Case{"tga", true, 0}, Case{"tif", true, 0}, Case{"bmp", true, 0},
          Case{"jp2", true, 0.03}, Case{"jpg", false, 0.05}}) {
        const RasterImage& image = c.tolerance == 0 ? *stepped : smooth;
        for (bool withAlpha : {true, false}) {
            SCOPED_TRACE(std::string(c.extension) + (withAlpha ? " with alpha" : " without"));
            const std::string path = file(std::string("out.") + c.extension);
            ASSERT_EQ(image.saveToFile(path.c_str(), withAlpha), 0) << imageFileError();
            ASSERT_GT(fs::file_size(path), 0u);
            RasterImage back;
            ASSERT_EQ(back.loadFromFile(path.c_str()), 0) << imageFileError();
            ASSERT_EQ(back.getWidth(), w);
            ASSERT_EQ(back.getHeight(), h);
            const bool alpha = withAlpha && c.keepsAlpha;
            EXPECT_EQ(back.hasAlpha(), alpha);
            double worst = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // The writer puts row 0 on top, the reader puts the top row last.
                    const Pixel expected = pixelAt(image, x, h - 1 - y);
                    const Pixel p = pixelAt(back, x, y);
                    for (int i = 0; i < 4; ++i) {
                        const float want = (i == 3 && !alpha) ? 1.0f : expected[i];
                        if (c.tolerance == 0) {
                            ASSERT_EQ(p[i], want) << x << "," << y << " channel " << i;
                        }
                        worst = std::max(worst, double(std::fabs(p[i] - want)));
                    }
                }
            }
            EXPECT_LE(worst, c.tolerance);
        }
    }
    // Too small for the JPEG 2000 coder's levels: refused with its reason, nothing crashes.
    RasterImage tiny(4, 4, RasterImage::kFloatRGBA);
    EXPECT_EQ(tiny.saveToFile(file("tiny.jp2").c_str(), true), -1);
    EXPECT_STRNE(imageFileError(), "");
}

TEST_F(ImageFiles, WriterConversionsAndRowOrder) {
    // 1.0 writes 255, 0.5 writes 127; values past 0..1 stay within the byte.
    const float pixels[16] = {1.0f, 0.5f, 1.5f, 1, -0.5f, 0.25f, 0, 1,   // row 0
                              0,    0,    1,    1, 0,     1,     0, 1};  // row 1
    RasterImage image(2, 2, RasterImage::kFloatRGBA, pixels);
    const std::string bmp = file("rows.bmp");
    ASSERT_EQ(image.saveToFile(bmp.c_str(), false), 0);
    const Bytes bytes = readFile(bmp);
    ASSERT_GE(bytes.size(), 54u + 16u);
    EXPECT_EQ(bytes[28], 24);  // bits per pixel
    const int offset = bytes[10] | bytes[11] << 8;
    // BMP rows run bottom-up: the second stored row is the top row, image row 0.
    const uint8_t* top = bytes.data() + offset + 8;  // 2 x 3 bytes padded to 8
    EXPECT_EQ(top[0], 255);                          // blue 1.5
    EXPECT_EQ(top[1], 127);                          // green 0.5
    EXPECT_EQ(top[2], 255);                          // red 1.0
    EXPECT_EQ(top[3], 0);                            // blue 0
    EXPECT_EQ(top[4], 63);                           // green 0.25
    EXPECT_EQ(top[5], 0);                            // red -0.5
    EXPECT_EQ(bytes[offset + 0], 255);               // bottom row: blue

    // A Targa without alpha is a 24-bit file whose top row is row 0.
    const std::string tga = file("rows.tga");
    ASSERT_EQ(image.saveToFile(tga.c_str(), false), 0);
    EXPECT_EQ(readFile(tga)[16], 24);
    RasterImage back;
    ASSERT_EQ(back.loadFromFile(tga.c_str()), 0);
    EXPECT_FALSE(back.hasAlpha());
    EXPECT_EQ(pixelAt(back, 1, 1)[1], float(63 / 255.0));

    // JPEG keeps no alpha: a request with alpha writes a 24-bit file, not an empty one.
    const std::string jpg = file("alpha.jpg");
    ASSERT_EQ(image.saveToFile(jpg.c_str(), true), 0);
    EXPECT_GT(fs::file_size(jpg), 100u);
    ASSERT_EQ(back.loadFromFile(jpg.c_str()), 0);
    EXPECT_EQ(back.getWidth(), 2);

    EXPECT_EQ(image.saveToFile(file("name.unknownkind").c_str(), false), -1);
    EXPECT_EQ(image.saveToFile(file("no/such/folder/x.png").c_str(), false), -1);
    RasterImage empty;
    EXPECT_EQ(empty.saveToFile(file("empty.png").c_str(), false), -1);
}

TEST_F(ImageFiles, PagedImagesWriteAndReadLikeOthers) {
    // Larger than its memory budget: kept in tiles on disk while it is written.
    const int w = 340, h = 260;
    RasterImage paged(w, h, RasterImage::kFloatRGBA, nullptr, 1024000 + 16 * 2500 * 2);
    ASSERT_TRUE(paged.pixels()->isPaged());
    auto source = steppedImage(w, h);
    std::vector<float> row(size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        source->readRow(y, row.data());
        paged.writeRow(y, row.data());
    }
    const std::string path = file("paged.png");
    ASSERT_EQ(paged.saveToFile(path.c_str(), true), 0);
    RasterImage back;
    ASSERT_EQ(back.loadFromFile(path.c_str()), 0);
    back.flipVertical();
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; x += 3)
            ASSERT_EQ(pixelAt(back, x, y), pixelAt(*source, x, y)) << x << "," << y;
}

TEST_F(ImageFiles, BadFilesFailClearly) {
    expectRefused(file("missing.png"), "missing file");
    writeFile(file("empty.png"), {});
    expectRefused(file("empty.png"), "empty file");
    writeFile(file("words.png"),
               Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
    expectRefused(file("words.png"), "text named .png");
    writeFile(file("words.tga"), Bytes(40, 'x'));
    expectRefused(file("words.tga"), "text named .tga");
    EXPECT_FALSE(canReadImageFile(file("words.txt").c_str()));

    // Every fixture cut short.
    for (const char* name : {"pattern.png", "pattern.tga", "pattern.tif", "pattern.bmp",
                             "pattern.jp2", "pattern.jpg"}) {
        Bytes bytes = readFile(fixture(name));
        for (size_t keep : {bytes.size() / 2, bytes.size() - 6}) {
            const std::string cut = file(std::string("cut-") + name);
            writeFile(cut, Bytes(bytes.begin(), bytes.begin() + long(keep)));
            expectRefused(cut, (std::string(name) + " cut to " + std::to_string(keep)).c_str());
        }
    }

    // A PNG mislabelled as JPEG is still a PNG.
    fs::copy_file(fixture("pattern.png"), file("really-a-png.jpg"));
    auto relabelled = RasterImage::fromFile(file("really-a-png.jpg").c_str(), false);
    EXPECT_EQ(relabelled->getWidth(), 8);
}

TEST_F(ImageFiles, PicturesTooLargeForMemoryAreRefused) {
    // A PNG whose header announces far more pixels than any memory holds.
    writeFile(file("huge.png"), testimages::pngFile(200000, 200000, 8, 6, {}));
    DiagnosticsRecorder notes;
    expectRefused(file("huge.png"), "huge PNG");
    const std::string said = notes.text();
    EXPECT_NE(said.find("too large"), std::string::npos) << said;
    EXPECT_NE(std::string(imageFileError()).find("too large"), std::string::npos);
}

TEST_F(ImageFiles, TiffWarningsAreQuietButErrorsAreSaid) {
    DiagnosticsRecorder saidWhole;
    auto image = RasterImage::fromFile(fixture("pattern.tif").c_str(), false);
    EXPECT_EQ(saidWhole.text(), "");
    EXPECT_EQ(image->getWidth(), 8);

    // Damaged compressed pixels: libtiff's error is said and the file refused.
    Bytes bytes = readFile(fixture("pattern.tif"));
    auto littleEndian32 = [&bytes](size_t at) {
        return int(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    const size_t entry = size_t(littleEndian32(4)) + 2 + 6 * 12;  // the seventh entry
    ASSERT_EQ(bytes[entry] | bytes[entry + 1] << 8, 273);         // StripOffsets
    const int strip = littleEndian32(entry + 8);
    for (int i = strip; i < strip + 40; ++i)
        bytes[size_t(i)] = 0xff;
    writeFile(file("damaged.tif"), bytes);
    DiagnosticsRecorder saidDamaged;
    expectRefused(file("damaged.tif"), "damaged TIFF");
    EXPECT_NE(saidDamaged.text().find("TIFF"), std::string::npos);
}

TEST_F(ImageFiles, MovieNamesAndFormats) {
    EXPECT_TRUE(canReadImageFile("clip.MOV"));
    EXPECT_FALSE(canReadImageFile(file("clip.MoV").c_str()));
    EXPECT_EQ(imageFileFormat(fixture("pattern.png").c_str()), 13);
    EXPECT_EQ(imageFileFormat(file("nothing.xyz").c_str()), -1);
    EXPECT_EQ(imageFileFormat(file("missing.tga").c_str()), 17);  // by name
}

}  // namespace
