// Pictures as JPEG thumbnails in keyword text, and the JPEG memory source and destination.

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/a_file.h"
#include "core/a_file_io.h"
#include "core/keyword_fields.h"
#include "core/mem_cmd_io.h"
#include "toolkit/graphics/vq_jpeg_memory.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/graphics/vq_thumbnail_keywords.h"
#include "tests/support/test_folders.h"

namespace {

// A class that keeps a thumbnail between two other fields.
class ThumbHolder : public CommandEnabler {
  public:
    ThumbHolder() { registerCommands(); }
    int writeCommands(CommandIO& io) override { return writeFields(io, *this); }
    CommandTable* getCommandTable() override { return classCommandTable<ThumbHolder>(); }
    const char* getClassName() override { return "ThumbHolder"; }

    AString label;
    std::unique_ptr<vqPicture> thumbnail;
    int32_t count = 0;

  private:
    void registerCommands() {
        registerField<&ThumbHolder::label>(this, "Label");
        registerThumbnail<&ThumbHolder::thumbnail>(this);
        registerField<&ThumbHolder::count>(this, "Count");
        registerCommand(this, "end", &readBlockEnd);
    }
};

// The root: holds the holders its "begin" lines make.
class Shelf : public CommandEnabler {
  public:
    Shelf() {
        registerCommand(
            this, "begin", +[](CommandIO& io, Shelf& s) {
                char name[64];
                if (io.readToken(name, sizeof name) < 0 || std::string(name) != "ThumbHolder") {
                    return -1;
                }
                s.holders.push_back(std::make_unique<ThumbHolder>());
                return io.pushTarget(s.holders.back().get());
            });
    }
    int writeCommands(CommandIO& io) override {
        for (auto& h : holders)
            writeBlock(h.get(), io);
        return 0;
    }
    CommandTable* getCommandTable() override { return classCommandTable<Shelf>(); }
    const char* getClassName() override { return "Shelf"; }

    std::vector<std::unique_ptr<ThumbHolder>> holders;
};

std::string write(Shelf& shelf, bool thumbnailsAsText = false) {
    GlobalMemBlock block;
    MemCmdIO io(&shelf);
    io.setThumbnailsAsText(thumbnailsAsText);
    io.setOutputBlock(&block);
    shelf.writeCommands(io);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

// Reads text into a new shelf; *error receives the stream's first message.
std::unique_ptr<Shelf> read(const std::string& text, std::string* error = nullptr) {
    auto shelf = std::make_unique<Shelf>();
    MemCmdIO io(shelf.get());
    io.setInputBytes(text.data(), int64_t(text.size()));
    runCommands(io, 0);
    if (error) *error = io.firstError();
    return shelf;
}

// The shelf written into a keyword file at path; the file's bytes.
std::string writeFile(Shelf& shelf, const std::string& path, bool thumbnailsAsText) {
    {
        AFile file(path.c_str());
        if (file.create() != 0) return {};
        AFileIO io(&shelf);
        io.setThumbnailsAsText(thumbnailsAsText);
        io.attachOutputFile(&file);
        shelf.writeCommands(io);
        io.flush();
        file.close();
    }
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::unique_ptr<Shelf> readFile(const std::string& path, std::string* error) {
    auto shelf = std::make_unique<Shelf>();
    AFileIO io(shelf.get());
    if (io.openInputFile(APath(path.c_str())) != 0) return nullptr;
    runCommands(io, 0);
    *error = io.firstError();
    return shelf;
}

// A smooth picture (JPEG keeps such pictures close).
std::unique_ptr<vqPicture> gradient(int w, int h) {
    auto p = std::make_unique<vqPicture>(w, h, 24);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float rgba[4] = {float(x) / float(w), float(y) / float(h), 0.5f, 1.0f};
            p->setPixel(x, y, rgba);
        }
    }
    return p;
}

int largestDifference(const vqPicture& a, const vqPicture& b) {
    int worst = 0;
    for (int y = 0; y < a.getHeight(); ++y) {
        for (int x = 0; x < a.getWidth(); ++x) {
            int64_t p = a.pixel(x, y), q = b.pixel(x, y);
            for (int shift : {0, 8, 16}) {
                worst = std::max(worst, std::abs(int((p >> shift) & 255) - int((q >> shift) & 255)));
            }
        }
    }
    return worst;
}

// A JPEG made by the library's own memory destination, not by ours.
// With grey, a one-component JPEG of the grey level r.
std::vector<uint8_t> libraryJpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b,
                                 bool grey = false) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(w) * 3);
    for (int x = 0; x < w; ++x) {
        if (grey) {
            row[x] = r;
            continue;
        }
        row[3 * x] = r;
        row[3 * x + 1] = g;
        row[3 * x + 2] = b;
    }
    for (int y = 0; y < h; ++y) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&cinfo);
    free(out);
    return bytes;
}

std::string hex(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

TEST(Thumbnail, TheTextFormLineByLine) {
    auto picture = gradient(64, 48);
    Shelf root;
    GlobalMemBlock block;
    MemCmdIO io(&root);  // the root makes block level 1: one blank before each line
    io.setOutputBlock(&block);
    ASSERT_EQ(picture->writeThumbnail(io, false), 0);
    io.writeFormatted("Count 3\n");
    std::string text(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
    const std::string head = " ThumbnailSize 64 48\n JPEGThumbnail\n ";
    ASSERT_EQ(text.substr(0, head.size()), head);
    size_t countEnd = text.find('\n', head.size());
    int count = std::stoi(text.substr(head.size(), countEnd - head.size()));
    EXPECT_EQ(count % 2, 0);
    std::string data = text.substr(countEnd + 1);
    ASSERT_EQ(data.substr(0, 5), " ffd8");
    // Exactly count lower-case digits, then the next line's indentation and keyword.
    EXPECT_EQ(data.find_first_not_of("0123456789abcdef", 1), size_t(count) + 1);
    EXPECT_EQ(data.substr(size_t(count) + 1), " Count 3\n");
    std::vector<uint8_t> jpeg;
    ASSERT_EQ(picture->compressToJPEG(jpeg, 100), 0);
    EXPECT_EQ(size_t(count), 2 * jpeg.size());
}

TEST(Thumbnail, BothFormsReadBackWithinJpegErrorAndWriteAgainByteForByte) {
    for (bool asText : {true, false}) {
        Shelf shelf;
        shelf.holders.push_back(std::make_unique<ThumbHolder>());
        ThumbHolder& h = *shelf.holders.back();
        h.label = "lamp";
        h.thumbnail = gradient(40, 30);
        h.count = 9;
        std::string first = write(shelf, asText);
        EXPECT_NE(first.find(asText ? "JPEGThumbnail" : "JPEGBinaryThumbnail"), std::string::npos);

        std::string error;
        auto back = read(first, &error);
        EXPECT_EQ(error, "");
        ASSERT_EQ(back->holders.size(), 1u);
        ThumbHolder& r = *back->holders[0];
        EXPECT_STREQ(r.label.c_str(), "lamp");
        EXPECT_EQ(r.count, 9);
        ASSERT_NE(r.thumbnail, nullptr);
        EXPECT_EQ(r.thumbnail->getWidth(), 40);
        EXPECT_EQ(r.thumbnail->getHeight(), 30);
        EXPECT_LE(largestDifference(*h.thumbnail, *r.thumbnail), 6) << asText;
        EXPECT_EQ(write(*back, asText), first) << asText;

        // Through a keyword file: the same bytes as in memory, read back, written again alike.
        TestFolders folders;
        std::string path = folders.root() + "/shelf.txt";
        EXPECT_EQ(writeFile(shelf, path, asText), first) << asText;
        auto fromFile = readFile(path, &error);
        ASSERT_NE(fromFile, nullptr);
        EXPECT_EQ(error, "");
        ASSERT_EQ(fromFile->holders.size(), 1u);
        ASSERT_NE(fromFile->holders[0]->thumbnail, nullptr);
        EXPECT_EQ(fromFile->holders[0]->count, 9);
        EXPECT_LE(largestDifference(*h.thumbnail, *fromFile->holders[0]->thumbnail), 6);
        EXPECT_EQ(writeFile(*fromFile, folders.root() + "/again.txt", asText), first) << asText;

        // A picture changed after reading is encoded again.
        float white[4] = {1, 1, 1, 1};
        r.thumbnail->setPixel(0, 0, white);
        EXPECT_NE(write(*back, asText), first);
    }
}

TEST(Thumbnail, HandWrittenTextInBothFormsIsRead) {
    std::vector<uint8_t> jpeg = libraryJpeg(8, 8, 200, 100, 50);
    // Binary data behind a count line ending in CR LF: the line feed left over is passed over.
    std::string binary = "begin ThumbHolder\r\n  Label \"bin\"\r\n  ThumbnailSize 8 8\r\n"
                         "  JPEGBinaryThumbnail\r\n  " + std::to_string(jpeg.size()) + "\r\n" +
                         std::string(jpeg.begin(), jpeg.end()) +
                         "\r\n  Count 5\r\nend ThumbHolder\r\n";
    // Upper-case digits, the next keyword on the digits' line.
    std::string text = "begin ThumbHolder\n Label \"hex\"\n ThumbnailSize 8 8\n JPEGThumbnail\n " +
                       std::to_string(2 * jpeg.size()) + "\n   " + hex(jpeg) +
                       " Count 5\nend ThumbHolder\n";
    // A one-component JPEG is taken as grey.
    std::vector<uint8_t> greyJpeg = libraryJpeg(8, 8, 120, 0, 0, true);
    std::string grey = "begin ThumbHolder\n ThumbnailSize 8 8\n JPEGThumbnail\n " +
                       std::to_string(2 * greyJpeg.size()) + "\n " + hex(greyJpeg) +
                       "\n Count 5\nend ThumbHolder\n";
    struct Case {
        std::string fixture;
        int r, g, b;
    };
    for (const Case& c : {Case{binary, 200, 100, 50}, Case{text, 200, 100, 50},
                          Case{grey, 120, 120, 120}}) {
        std::string error;
        auto shelf = read(c.fixture, &error);
        EXPECT_EQ(error, "");
        ASSERT_EQ(shelf->holders.size(), 1u);
        ThumbHolder& h = *shelf->holders[0];
        EXPECT_EQ(h.count, 5);
        ASSERT_NE(h.thumbnail, nullptr);
        int64_t px = h.thumbnail->pixel(4, 4);
        EXPECT_NEAR(int((px >> 16) & 255), c.r, 3);
        EXPECT_NEAR(int((px >> 8) & 255), c.g, 3);
        EXPECT_NEAR(int(px & 255), c.b, 3);
    }
}

// Noise: most of its JPEG is picture data, not tables.
std::vector<uint8_t> noiseJpeg(int w, int h) {
    uint32_t seed = 99;
    auto row = [&](int, uint8_t* rgb) {
        for (int i = 0; i < 3 * w; ++i) {
            seed = seed * 1103515245u + 12345u;
            rgb[i] = uint8_t(seed >> 24);
        }
    };
    std::vector<uint8_t> out;
    vqJpegCompress(w, h, 100, row, out);
    return out;
}

TEST(Thumbnail, DamagedDataIsReportedAndTheRestOfTheBlockStillRead) {
    std::vector<uint8_t> jpeg = noiseJpeg(32, 32);
    std::string digits = hex(jpeg);
    auto block = [](const std::string& size, const std::string& count, const std::string& data) {
        return "begin ThumbHolder\n Label \"x\"\n ThumbnailSize " + size + "\n JPEGThumbnail\n " +
               count + "\n " + data + " Count 5\nend ThumbHolder\n";
    };
    std::string garbage(digits.size(), '7');
    std::string badDigit = digits;
    badDigit[40] = 'z';
    struct Case {
        std::string text;
        bool pictureKept;
        bool countRead;  // the line after the data was read
        const char* what;
    };
    const std::string n = std::to_string(digits.size());
    const std::string binaryHead =
        "begin ThumbHolder\n Label \"x\"\n ThumbnailSize 32 32\n JPEGBinaryThumbnail\n " +
        std::to_string(jpeg.size()) + "\n";
    const Case cases[] = {
        {block("32 32", n, badDigit), false, true, "a digit that is not hexadecimal"},
        {block("32 32", n, garbage), false, true, "bytes that are no JPEG"},
        {block("33 33", n, digits), false, true, "a JPEG of another size"},
        // Without a count to go by, the data is read as ordinary tokens: the rest of its line
        // goes with it.
        {block("32 32", std::to_string(digits.size() + 1), digits), false, false, "an odd count"},
        {block("32 32", "-4", digits), false, false, "a negative count"},
        {block("32 32", "999999999", digits), false, false, "a count far beyond the picture"},
        {block("0 0", n, digits), false, false, "a picture without size"},
        {block("32 32", std::to_string(digits.size() / 4 * 2),
               digits.substr(0, digits.size() / 4 * 2)),
         true, true, "a JPEG cut short is decoded as far as it goes"},
        {"begin ThumbHolder\n Label \"x\"\n ThumbnailSize 32 32\n JPEGThumbnail\n " + n + "\n " +
             digits.substr(0, 100),
         false, false, "the text ends inside the digits"},
        {binaryHead + std::string(jpeg.size(), '7') + "\n Count 5\nend ThumbHolder\n", false,
         true, "raw bytes that are no JPEG"},
        {binaryHead + std::string(jpeg.begin(), jpeg.begin() + 100), false, false,
         "the file ends inside the raw bytes"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto shelf = read(c.text, &error);
        ASSERT_EQ(shelf->holders.size(), 1u) << c.what;
        ThumbHolder& h = *shelf->holders[0];
        EXPECT_STREQ(h.label.c_str(), "x") << c.what;  // what came before stays
        EXPECT_EQ(h.thumbnail != nullptr, c.pictureKept) << c.what;
        if (c.countRead) {
            EXPECT_EQ(h.count, 5) << c.what;
        }
        EXPECT_NE(error, "") << c.what;
    }
}

struct JumpingError {
    jpeg_error_mgr pub;
    jmp_buf back;
};

void jumpBack(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JumpingError*>(cinfo->err)->back, 1);
}

// Compresses into a buffer with room for 5000 bytes (followed by a guard the destination must not
// touch); true when the compression succeeded.
bool compressIntoTooSmall(const uint8_t* rgb, int w, int h) {
    static std::vector<uint8_t> buffer;
    buffer.assign(5000 + 64, 0xAB);
    static jpeg_compress_struct cinfo;
    static JumpingError err;
    cinfo = {};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jumpBack;
    if (setjmp(err.back)) {
        jpeg_destroy_compress(&cinfo);
        for (size_t i = 5000; i < buffer.size(); ++i)
            if (buffer[i] != 0xAB) return true;  // overrun: counted as a failure of the test
        return false;
    }
    jpeg_create_compress(&cinfo);
    unsigned int* count = nullptr;
    vqJpegMemoryDest(&cinfo, nullptr, buffer.data(), 5000, &count);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    for (int y = 0; y < h; ++y) {
        JSAMPROW rows[1] = {const_cast<uint8_t*>(rgb) + size_t(y) * w * 3};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

TEST(JpegMemory, TheDestinationDeliversBlocksToMemoryAndFileAndCounts) {
    // Noise compresses badly: tens of kilobytes, several blocks.
    int w = 96, h = 96;
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    uint32_t seed = 12345;
    for (uint8_t& b : rgb) {
        seed = seed * 1103515245u + 12345u;
        b = uint8_t(seed >> 24);
    }
    std::vector<uint8_t> memory(vqJpegWorstCaseSize(w, h));
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned int* count = nullptr;
    vqJpegMemoryDest(&cinfo, file, memory.data(), unsigned(memory.size()), &count);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    for (int y = 0; y < h; ++y) {
        JSAMPROW rows[1] = {rgb.data() + size_t(y) * w * 3};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    ASSERT_NE(count, nullptr);
    unsigned int size = *count;
    jpeg_destroy_compress(&cinfo);
    EXPECT_GT(size, 2 * kJpegBlockSize);
    EXPECT_EQ(std::ftell(file), long(size));
    std::vector<uint8_t> fromFile(size);
    std::rewind(file);
    ASSERT_EQ(std::fread(fromFile.data(), 1, size, file), size);
    std::fclose(file);
    EXPECT_TRUE(std::equal(fromFile.begin(), fromFile.end(), memory.begin()));
    EXPECT_EQ(memory[0], 0xFF);
    EXPECT_EQ(memory[1], 0xD8);

    // A buffer too small for the data fails the compression instead of being overrun.
    std::vector<uint8_t> out;
    auto row = [&](int y, uint8_t* dst) { std::copy_n(rgb.data() + size_t(y) * w * 3, w * 3, dst); };
    vqJpegResult ok = vqJpegCompress(w, h, 100, row, out);
    ASSERT_TRUE(ok.ok);
    EXPECT_EQ(out.size(), size_t(size));
    EXPECT_TRUE(std::equal(out.begin(), out.end(), memory.begin()));
    EXPECT_FALSE(compressIntoTooSmall(rgb.data(), w, h));
}

TEST(JpegMemory, TheSourceEndsShortDataWithAMarkerAndRefusesEmptyData) {
    std::vector<uint8_t> jpeg = noiseJpeg(64, 64);
    int rows = 0;
    auto count = [&](int, const uint8_t*) { ++rows; };
    vqJpegResult whole = vqJpegDecompress(jpeg.data(), unsigned(jpeg.size()), 64, 64, count);
    EXPECT_TRUE(whole.ok);
    EXPECT_EQ(whole.warnings, 0);
    EXPECT_EQ(rows, 64);

    rows = 0;
    vqJpegResult cut =
        vqJpegDecompress(jpeg.data(), unsigned(jpeg.size() * 3 / 4), 64, 64, count);
    EXPECT_TRUE(cut.ok);  // a warning, not an error
    EXPECT_GE(cut.warnings, 1);
    EXPECT_NE(cut.message, "");
    EXPECT_EQ(rows, 64);

    vqJpegResult empty = vqJpegDecompress(jpeg.data(), 0, 64, 64, count);
    EXPECT_FALSE(empty.ok);
    EXPECT_NE(empty.message.find("mpty"), std::string::npos) << empty.message;
}

}  // namespace
