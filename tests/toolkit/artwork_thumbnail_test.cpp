// The artwork thumbnail: read from the comment block of files the tests write, and painted into
// the preview square.

#include "toolkit/dialogs/artwork_thumbnail.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/draw/canvas.h"
#include "toolkit/graphics/vq_picture.h"

namespace artwork_thumbnail_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A palette whose 256 colours differ from one another and from black.
Bytes palette() {
    Bytes p;
    for (int i = 0; i < 256; ++i) {
        p.push_back(uint8_t(i));
        p.push_back(uint8_t(255 - i));
        p.push_back(uint8_t(i * 7 + 1));
    }
    return p;
}

int64_t paletteColor(int index) {
    Bytes p = palette();
    const uint8_t* e = &p[size_t(index) * 3];
    return int64_t(e[0]) << 16 | int64_t(e[1]) << 8 | e[2];
}

Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes rle(const Bytes& runs) {
    return cat(cat(palette(), {'R', 'L', 'E'}), runs);
}

// The thumbnail block as the drawing program writes it, its data in lines of `perLine` digits.
std::string block(const std::string& header, const Bytes& data, const std::string& eol = "\r\n",
                  size_t perLine = 64, long digits = -1) {
    static const char* hex = "0123456789ABCDEF";
    std::string digitsText;
    for (uint8_t b : data) {
        digitsText += hex[b >> 4];
        digitsText += hex[b & 15];
    }
    std::string out = header + eol;
    out += "%%BeginData: " + std::to_string(digits < 0 ? long(digitsText.size()) : digits) +
           " Hex Bytes" + eol;
    for (size_t i = 0; i < digitsText.size(); i += perLine)
        out += "%" + digitsText.substr(i, perLine) + eol;
    out += "%%EndData" + eol;
    return out;
}

std::string artworkFile(const std::string& thumbnailBlock, const std::string& eol = "\r\n") {
    return "%!PS-Adobe-3.0" + eol + "%%Creator: test" + eol + thumbnailBlock + "%%EndComments" +
           eol + "0 0 moveto" + eol;
}

class ArtworkThumbnailTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(testing::TempDir()) / ("artwork-thumbs-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::unique_ptr<vqPicture> load(const std::string& contents) {
        fs::path file = dir_ / ("art" + std::to_string(++files_) + ".ai");
        std::ofstream(file, std::ios::binary) << contents;
        return loadArtworkThumbnail(file.string());
    }

    // The picture's pixels row by row from the top.
    static std::vector<int64_t> pixels(const vqPicture& picture) {
        std::vector<int64_t> out;
        for (int y = 0; y < picture.getHeight(); ++y) {
            for (int x = 0; x < picture.getWidth(); ++x)
                out.push_back(picture.pixel(x, y));
        }
        return out;
    }
    static std::vector<int64_t> colors(const std::vector<int>& indices) {
        std::vector<int64_t> out;
        for (int i : indices)
            out.push_back(i < 0 ? 0 : paletteColor(i));  // -1: left black
        return out;
    }

    fs::path dir_;
    int files_ = 0;
};

TEST_F(ArtworkThumbnailTest, DecodesEightBitThumbnails) {
    const std::string twoByTwo = block("%AI7_Thumbnail: 2 1 8", cat(palette(), {9, 8}));
    struct Case {
        const char* what;
        std::string file;
        int width, height;
        std::vector<int> expected;  // palette indices, -1 for pixels left black
    };
    // clang-format off
    const Case cases[] = {
        {"plain indices",
         artworkFile(block("%AI7_Thumbnail: 3 2 8", cat(palette(), {1, 2, 3, 4, 5, 0xFD}))), 3, 2,
         {1, 2, 3, 4, 5, 0xFD}},
        // A run, a literal, the escaped mark, an empty run, then a run cut at width x height.
        {"run-length encoded",
         artworkFile(block("%AI7_Thumbnail: 4 2 8",
                           rle({0xFD, 3, 7, 9, 0xFD, 0xFD, 0xFD, 0, 5, 0xFD, 10, 2, 0x44}))),
         4, 2, {7, 7, 7, 9, 0xFD, 2, 2, 2}},
        {"runs exceeding the picture stop at its last pixel",
         artworkFile(block("%AI7_Thumbnail: 2 2 8", rle({0xFD, 200, 6, 0xFD, 200, 8}))), 2, 2,
         {6, 6, 6, 6}},
        {"indices running out leave the rest",
         artworkFile(block("%AI7_Thumbnail: 3 2 8", cat(palette(), {1, 2, 3, 4}))), 3, 2,
         {1, 2, 3, 4, -1, -1}},
        {"a run cut off by the end of the data",
         artworkFile(block("%AI7_Thumbnail: 3 1 8", rle({5, 0xFD, 4}))), 3, 1, {5, -1, -1}},
        {"the palette alone", artworkFile(block("%AI7_Thumbnail: 2 1 8", palette())), 2, 1,
         {-1, -1}},
        // The data stops at the count the header gives (the palette and two indices here).
        {"the count limits the data",
         artworkFile(block("%AI7_Thumbnail: 2 2 8", cat(palette(), {1, 2, 3, 4}), "\r\n", 64,
                           2 * (768 + 2))),
         2, 2, {1, 2, -1, -1}},
        {"a file ending inside the data",
         twoByTwo.substr(0, twoByTwo.size() - std::string("%%EndData\r\n").size()), 2, 1, {9, 8}},
        {"one data line longer than the usual",
         artworkFile(block("%AI7_Thumbnail: 2 1 8", cat(palette(), {3, 4}), "\r\n", 100000)), 2,
         1, {3, 4}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<vqPicture> picture = load(c.file);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getWidth(), c.width);
        EXPECT_EQ(picture->getHeight(), c.height);
        EXPECT_EQ(pixels(*picture), colors(c.expected));
    }
}

// Lines end at carriage returns: line feeds are dropped wherever they are, even inside a data
// line, and the digits are read in either case with spaces between them passed over.
TEST_F(ArtworkThumbnailTest, LineEndingsAndSpacingDoNotChangeThePicture) {
    const Bytes data = rle({1, 0xFD, 5, 2, 3});
    auto variant = [&](const std::string& eol, size_t perLine) {
        return artworkFile(block("%AI7_Thumbnail: 3 3 8", data, eol, perLine), eol);
    };
    std::string lowered = variant("\r", 64);
    size_t begin = lowered.find("%%BeginData");
    size_t dataStart = lowered.find('\r', begin) + 1;
    for (size_t i = dataStart; i < lowered.find("%%EndData"); ++i) {
        if (lowered[i] >= 'A' && lowered[i] <= 'F') lowered[i] = char(lowered[i] - 'A' + 'a');
    }
    std::string spaced = variant("\r", 64);
    spaced.insert(spaced.find('\r', spaced.find("%%BeginData")) + 3, " ");
    std::string feedInside = variant("\r", 64);
    feedInside.insert(feedInside.find('\r', feedInside.find("%%BeginData")) + 4, "\n");

    const std::vector<int> expected = {1, 2, 2, 2, 2, 2, 3, -1, -1};
    for (const std::string& file : {variant("\r", 64), variant("\r\n", 64), variant("\r\n", 2),
                                    variant("\n", 64), lowered, spaced, feedInside}) {
        std::unique_ptr<vqPicture> picture = load(file);
        ASSERT_NE(picture, nullptr) << file.substr(0, 80);
        EXPECT_EQ(pixels(*picture), colors(expected));
    }
}

TEST_F(ArtworkThumbnailTest, FilesWithoutAUsableThumbnailGiveNone) {
    const Bytes good = cat(palette(), {1, 2});
    const std::string beginAndData = block("", good).substr(2);  // the lines after the header
    const std::string cases[] = {
        artworkFile(""),                                                     // no block
        artworkFile(block("%AI7_Thumbnail: 0 1 8", good)),                   // zero width
        artworkFile(block("%AI7_Thumbnail: 2 0 8", good)),                   // zero height
        artworkFile(block("%AI7_Thumbnail: 2 1 0", good)),                   // zero depth
        artworkFile(block("%AI7_Thumbnail: 2 1", good)),                     // a number missing
        artworkFile(block("%AI7_Thumbnail:", good)),                         // no numbers
        artworkFile(block("%AI7_Thumbnail: -2 1 8", good)),                  // negative width
        artworkFile(block("%AI7_Thumbnail: 5000 5000 8", rle({1}))),         // beyond any thumbnail
        artworkFile(block("%AI7_Thumbnail: 2 1 8", good, "\r\n", 64, 0)),    // zero count
        artworkFile(block("%AI7_Thumbnail: 2 1 8", good, "\r\n", 64, 1)),    // less than a byte
        artworkFile(block("%AI7_Thumbnail: 2 1 24", good)),                  // another depth
        artworkFile(block("%AI7_Thumbnail: 2 1 8", Bytes(767, 1))),          // short of its palette
        artworkFile("%AI7_Thumbnail: 2 1 8\r\n%%Other\r\n" + beginAndData),  // data not next
        artworkFile("x" + block("%AI7_Thumbnail: 2 1 8", good)),          // not at a line's start
        artworkFile(block("%AI7_Thumbnail: 2 1 8", good).substr(0, 23)),  // ends after header
        std::string(),                                                    // empty file
    };
    int n = 0;
    for (const std::string& file : cases) {
        EXPECT_EQ(load(file), nullptr) << "case " << n;
        ++n;
    }
    EXPECT_EQ(loadArtworkThumbnail((dir_ / "missing.ai").string()), nullptr);
    EXPECT_EQ(loadArtworkThumbnail(dir_.string()), nullptr);  // a folder
}

// The preview square over a grey background: the frame, then the thumbnail centred on white.
class ArtworkPreviewPaintTest : public testing::Test {
  protected:
    static constexpr platform::Rgb kGrey{200, 200, 200};
    static constexpr platform::Rgb kBlack{0, 0, 0};
    static constexpr platform::Rgb kWhite{255, 255, 255};

    platform::Bitmap paint(const vqPicture* thumbnail) {
        platform::Bitmap shown(140, 140, 24, true);
        shown.fill(kGrey);
        platform::Canvas canvas(shown);
        paintArtworkPreview(canvas, thumbnail);
        return shown;
    }
    // A picture whose pixel (x, y) has red x and green y.
    static std::unique_ptr<vqPicture> gradient(int width, int height) {
        auto picture = std::make_unique<vqPicture>(width, height, 24);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                float rgba[4] = {float(x % 256) / 255.0f, float(y % 256) / 255.0f, 1.0f, 1.0f};
                picture->setPixel(x, y, rgba);
            }
        }
        return picture;
    }
    static platform::Rgb at(int x, int y) { return {uint8_t(x % 256), uint8_t(y % 256), 255}; }
};

TEST_F(ArtworkPreviewPaintTest, WithoutThumbnailOnlyTheFrame) {
    platform::Bitmap shown = paint(nullptr);
    for (int i = 0; i < kArtworkPreviewSize; ++i) {
        EXPECT_EQ(shown.pixel(i, 0), kBlack);
        EXPECT_EQ(shown.pixel(i, kArtworkPreviewSize - 1), kBlack);
        EXPECT_EQ(shown.pixel(0, i), kBlack);
        EXPECT_EQ(shown.pixel(kArtworkPreviewSize - 1, i), kBlack);
    }
    EXPECT_EQ(shown.pixel(1, 1), kGrey);
    EXPECT_EQ(shown.pixel(64, 64), kGrey);
    EXPECT_EQ(shown.pixel(kArtworkPreviewSize, 5), kGrey);
}

TEST_F(ArtworkPreviewPaintTest, ThumbnailCentredInsideTheFrame) {
    // 126 - 5 leaves an odd margin: the halves are truncated, the extra pixel goes right.
    std::unique_ptr<vqPicture> small = gradient(5, 2);
    platform::Bitmap shown = paint(small.get());
    const int left = 1 + (126 - 5) / 2, top = 1 + (126 - 2) / 2;
    EXPECT_EQ(shown.pixel(left, top), at(0, 0));
    EXPECT_EQ(shown.pixel(left + 4, top + 1), at(4, 1));
    EXPECT_EQ(shown.pixel(left - 1, top), kWhite);
    EXPECT_EQ(shown.pixel(left + 5, top + 1), kWhite);
    EXPECT_EQ(shown.pixel(left, top + 2), kWhite);
    EXPECT_EQ(shown.pixel(1, 1), kWhite);
    EXPECT_EQ(shown.pixel(126, 126), kWhite);
    EXPECT_EQ(shown.pixel(0, 64), kBlack);
    EXPECT_EQ(shown.pixel(127, 64), kBlack);
}

TEST_F(ArtworkPreviewPaintTest, LargerThumbnailShowsItsTopLeftInsideTheFrame) {
    std::unique_ptr<vqPicture> wide = gradient(200, 60);
    platform::Bitmap shown = paint(wide.get());
    const int top = 1 + (126 - 60) / 2;
    EXPECT_EQ(shown.pixel(1, top), at(0, 0));
    EXPECT_EQ(shown.pixel(126, top + 59), at(125, 59));
    EXPECT_EQ(shown.pixel(127, top), kBlack);                     // the frame stays
    EXPECT_EQ(shown.pixel(kArtworkPreviewSize + 2, top), kGrey);  // nothing beyond the square
    EXPECT_EQ(shown.pixel(64, top - 1), kWhite);
}

}  // namespace artwork_thumbnail_test
