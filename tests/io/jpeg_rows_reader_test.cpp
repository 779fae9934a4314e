// Colour JPEG files decoded by libjpeg straight into rows give the very bytes the image library's
// own decoding gives, and every file the direct reading does not take reaches the library, which
// reads or refuses it as it always did.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <FreeImage.h>
#include <jpeglib.h>

#include "io/decoded_bitmap_conversion.h"
#include "io/decoder/jpeg_rows_reader.h"
#include "io/decoder/library_decoder.h"
#include "io/decoder/library_messages.h"
#include "tests/io/image_files_fixture.h"

namespace {

struct JpegForm {
    const char* what;
    int width, height;
    int components;  // 1 grey, 3 colour, 4 CMYK
    int horizontalSampling, verticalSampling;  // of the first component
    bool progressive;
    int restartRows;
    bool takenDirectly;  // read by libjpeg alone rather than by the library
};

// A picture with edges, gradients and noise in every channel, written by libjpeg.
Bytes jpegOf(const JpegForm& form) {
    jpeg_compress_struct jpeg;
    jpeg_error_mgr errors;
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&jpeg, &out, &size);
    jpeg.image_width = JDIMENSION(form.width);
    jpeg.image_height = JDIMENSION(form.height);
    jpeg.input_components = form.components;
    jpeg.in_color_space = form.components == 1   ? JCS_GRAYSCALE
                          : form.components == 3 ? JCS_RGB
                                                 : JCS_CMYK;
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, 85, TRUE);
    jpeg.comp_info[0].h_samp_factor = form.horizontalSampling;
    jpeg.comp_info[0].v_samp_factor = form.verticalSampling;
    jpeg.restart_in_rows = form.restartRows;
    if (form.progressive) jpeg_simple_progression(&jpeg);
    jpeg_start_compress(&jpeg, TRUE);
    std::vector<uint8_t> row(size_t(form.width) * size_t(form.components));
    uint32_t seed = 7;
    while (jpeg.next_scanline < jpeg.image_height) {
        const int y = int(jpeg.next_scanline);
        for (int x = 0; x < form.width; ++x) {
            for (int c = 0; c < form.components; ++c) {
                seed = seed * 1103515245u + 12345u;
                const int edge = ((x / 5 + y / 3 + c) % 2) * 120;
                row[size_t(x) * form.components + c] =
                    uint8_t((edge + x * 3 + y * (c + 1) + int(seed >> 28)) & 255);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&jpeg, rows, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    Bytes bytes(out, out + size);
    std::free(out);
    return bytes;
}

// The library's own decoding of the file, as the decoder took it before the direct reading.
struct LibraryResult {
    bool decoded = false;
    unsigned bitsPerPixel = 0, pitch = 0, width = 0, height = 0;
    Bytes rows;
    std::string firstError;
};

LibraryResult decodeByLibrary(const std::string& path) {
    LibraryResult result;
    LibraryMessages messages;
    FIBITMAP* bitmap = FreeImage_Load(FIF_JPEG, path.c_str(), JPEG_ACCURATE);
    result.firstError = messages.firstError();
    if (!bitmap) return result;
    result.decoded = !messages.failed();
    result.bitsPerPixel = FreeImage_GetBPP(bitmap);
    result.pitch = FreeImage_GetPitch(bitmap);
    result.width = FreeImage_GetWidth(bitmap);
    result.height = FreeImage_GetHeight(bitmap);
    const uint8_t* bits = FreeImage_GetBits(bitmap);
    result.rows.assign(bits, bits + size_t(result.pitch) * result.height);
    FreeImage_Unload(bitmap);
    return result;
}

class JpegRows : public ImageFilesTest {
  protected:
    // Decodes the file as the decoder does now, and checks it against the library's decoding.
    void expectAsTheLibrary(const std::string& path, bool takenDirectly) {
        const LibraryResult expected = decodeByLibrary(path);
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        DecodeReport direct;
        Bytes directRows;
        const RowsSink intoDirectRows = [&directRows](size_t bytes) {
            directRows.resize(bytes);
            return directRows.data();
        };
        EXPECT_EQ(readJpegRows(fd, &direct, intoDirectRows) != nullptr, takenDirectly);
        const LibraryDecoding decoding(fd, FIF_JPEG);
        close(fd);
        const DecodeReport& report = decoding.report();
        ASSERT_EQ(report.status == DecodeReport::kDecoded, expected.decoded) << report.message;
        if (!expected.decoded) {
            EXPECT_EQ(report.message, expected.firstError);
            return;
        }
        EXPECT_EQ(report.bitmap.bitsPerPixel, expected.bitsPerPixel);
        EXPECT_EQ(report.bitmap.pitch, expected.pitch);
        ASSERT_EQ(report.bitmap.width, expected.width);
        ASSERT_EQ(report.bitmap.height, expected.height);
        const Bytes got(decoding.pixels(), decoding.pixels() + expected.rows.size());
        // Row padding is not part of the picture.
        const size_t used = size_t(expected.width) * expected.bitsPerPixel / 8;
        for (unsigned y = 0; y < expected.height; ++y) {
            const size_t at = size_t(y) * expected.pitch;
            ASSERT_EQ(0, std::memcmp(&got[at], &expected.rows[at], used)) << "row " << y;
        }
        if (takenDirectly) {
            EXPECT_EQ(directRows, got);
        }
    }
};

TEST_F(JpegRows, DecodeAsTheLibraryDoes) {
    const JpegForm forms[] = {
        {"colour, quarter-size colour planes", 67, 45, 3, 2, 2, false, 0, true},
        {"colour, half-width colour planes", 33, 20, 3, 2, 1, false, 0, true},
        {"colour, full colour planes, width a multiple of 4", 32, 9, 3, 1, 1, false, 0, true},
        {"colour with restart markers", 50, 40, 3, 2, 2, false, 1, true},
        {"one pixel", 1, 1, 3, 2, 2, false, 0, true},
        {"colour, progressive", 41, 30, 3, 2, 2, true, 0, false},
        {"grey", 29, 17, 1, 1, 1, false, 0, false},
        {"CMYK", 21, 13, 4, 1, 1, false, 0, false},
    };
    for (const JpegForm& form : forms) {
        SCOPED_TRACE(form.what);
        expectAsTheLibrary(fileWith("form.jpg", jpegOf(form)), form.takenDirectly);
    }
}

// Files libjpeg reads only with a warning, or not at all, are the library's to read or refuse.
TEST_F(JpegRows, DamagedFilesAreLeftToTheLibrary) {
    const Bytes good = jpegOf({"colour", 48, 32, 3, 2, 2, false, 0, true});
    const Bytes cutShort(good.begin(), good.begin() + long(good.size() * 2 / 3));
    Bytes strayBytes = good;  // bytes between the first segment (JFIF) and the next marker
    const size_t afterFirstSegment = 4 + (size_t(good[4]) << 8 | good[5]);
    strayBytes.insert(strayBytes.begin() + long(afterFirstSegment), {0x12, 0x34, 0x56});
    Bytes badMarker = good;  // the frame's marker overwritten
    for (size_t i = 2; i + 1 < badMarker.size(); ++i) {
        if (badMarker[i] == 0xff && badMarker[i + 1] == 0xc0) {
            badMarker[i + 1] = 0xc3;  // lossless: libjpeg-turbo does not decode it to colour
            break;
        }
    }
    const struct {
        const char* what;
        Bytes bytes;
    } damaged[] = {
        {"cut short", cutShort}, {"stray bytes", strayBytes}, {"other frame", badMarker}};
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        expectAsTheLibrary(fileWith("damaged.jpg", d.bytes), false);
    }
}

// Through the decoder program, whose workers write the rows straight into the shared file: the
// loaded picture is the library's decoding, converted, to the bit. One after another, so that
// the shared files, used again, carry pictures both larger and smaller than they did before
// (large ones mapped, small ones read).
TEST_F(JpegRows, LoadedThroughTheDecoderAsTheLibraryDecodes) {
    const int sizes[][2] = {{401, 300}, {40, 30}, {517, 260}, {333, 250}, {23, 7}, {640, 410}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size[0]);
        const std::string path = fileWith(
            "loaded.jpg", jpegOf({"colour", size[0], size[1], 3, 2, 2, false, 0, true}));
        const LibraryResult library = decodeByLibrary(path);
        ASSERT_TRUE(library.decoded);
        DecodedBitmap bitmap;
        bitmap.width = library.width;
        bitmap.height = library.height;
        bitmap.bitsPerPixel = library.bitsPerPixel;
        bitmap.pitch = library.pitch;
        RasterImage expected;
        convertDecodedBitmap(bitmap, library.rows.data(), PixelMeaning(), expected);
        RasterImage image;
        ASSERT_EQ(image.loadFromFile(path.c_str()), 0) << imageFileError();
        ASSERT_EQ(image.getWidth(), expected.getWidth());
        ASSERT_EQ(image.getHeight(), expected.getHeight());
        const size_t floats = size_t(image.getWidth()) * size_t(image.getHeight()) * 4;
        EXPECT_EQ(0, std::memcmp(image.getPixelData(), expected.getPixelData(), floats * 4));
        EXPECT_FALSE(image.hasAlpha());
        EXPECT_FALSE(image.hasTransparency());
    }
}

}  // namespace
