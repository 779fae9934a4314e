#include "core/a_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_folders.h"

namespace {

class AFileTest : public ::testing::Test {
  protected:
    // A file with the given bytes; its path lives as long as the fixture.
    const APath& fileWith(const std::string& bytes) {
        std::string name = folders_.path("file" + std::to_string(paths_.size()));
        TestFolders::writeFile(name, bytes);
        paths_.push_back(std::make_unique<APath>(name.c_str()));
        return *paths_.back();
    }

    // Every line readLine gives with the given size, then the 0 at the end.
    std::vector<std::string> readLines(const std::string& bytes, int size) {
        AFile file(fileWith(bytes));
        EXPECT_EQ(file.openRead(512000), 0);
        std::vector<std::string> lines;
        std::vector<char> buf(size_t(size) + 1);
        int n;
        while ((n = file.readLine(buf.data(), size)) > 0) {
            EXPECT_EQ(buf[size_t(n)], '\0');
            lines.emplace_back(buf.data(), size_t(n));
        }
        return lines;
    }

    std::vector<std::string> readRawLines(const std::string& bytes, int max) {
        AFile file(fileWith(bytes));
        EXPECT_EQ(file.openRead(), 0);
        std::vector<std::string> lines;
        std::vector<char> buf(size_t(max) + 1);
        int n;
        while ((n = file.readRawLine(buf.data(), max)) > 0) {
            lines.emplace_back(buf.data(), size_t(n));
        }
        return lines;
    }

    TestFolders folders_;
    std::vector<std::unique_ptr<APath>> paths_;
};

using Lines = std::vector<std::string>;

TEST_F(AFileTest, OpeningFailuresAreCodesNotCrashes) {
    AFile missing(folders_.path("missing").c_str());
    EXPECT_EQ(missing.openRead(), -1);
    char buf[16];
    EXPECT_EQ(missing.readLine(buf, 15), 0);
    EXPECT_EQ(missing.readRawLine(buf, 15), 0);
    EXPECT_EQ(missing.read(buf, 4), 0);
    EXPECT_EQ(missing.getSize(), 0);
    EXPECT_EQ(missing.markPosition(), -1);
    EXPECT_EQ(missing.seekFromMark(0), -1);

    AFile folder(folders_.root().c_str());
    EXPECT_EQ(folder.openRead(), -1);
    EXPECT_EQ(folder.create(), -1);

    AFile noFolder(folders_.path("no/such/file").c_str());
    EXPECT_NE(noFolder.create(1, 2, 3), 0);

    // A file that opens but cannot be read gives the end at once.
    AFile unreadable("/proc/self/mem");
    if (unreadable.openRead() == 0) {
        EXPECT_EQ(unreadable.readLine(buf, 15), 0);
        EXPECT_EQ(unreadable.readRawLine(buf, 15), 0);
    }
    if (TestFolders::permissionsApply()) {
        const APath& locked = fileWith("secret");
        chmod(locked.c_str(), 0);
        AFile file(locked);
        EXPECT_EQ(file.openRead(), -1);
    }
}

TEST_F(AFileTest, CreateAppendAndReadWrite) {
    APath path(folders_.path("out.bin").c_str());
    {
        AFile file(path);
        ASSERT_EQ(file.create(), 0);
        EXPECT_EQ(file.write("hello world", 11), 11);
    }
    {
        AFile file(path);
        ASSERT_EQ(file.create(0, 0, 512000), 0);  // truncates
        EXPECT_EQ(file.write("abc", 3), 3);
        EXPECT_EQ(file.getSize(), 3);
    }
    {
        AFile file(path);
        ASSERT_EQ(file.openAppend(), 0);
        EXPECT_EQ(file.write("def", 3), 3);
    }
    EXPECT_EQ(TestFolders::readFile(path.c_str()), "abcdef");

    AFile fresh(folders_.path("fresh.bin").c_str());
    ASSERT_EQ(fresh.openReadWrite(), 0);  // created when missing
    EXPECT_EQ(fresh.write("0123456789", 10), 10);
    ASSERT_EQ(fresh.seekFromMark(2), 0);  // the mark starts at 0
    char two[3] = {};
    EXPECT_EQ(fresh.read(two, 2), 2);
    EXPECT_STREQ(two, "23");
    // A write after buffered reading lands at the logical position.
    EXPECT_EQ(fresh.write("XY", 2), 2);
    EXPECT_EQ(fresh.read(two, 2), 2);
    EXPECT_STREQ(two, "67");
    fresh.close();
    EXPECT_EQ(TestFolders::readFile(folders_.path("fresh.bin")), "0123XY6789");
}

TEST_F(AFileTest, MarkAndSeekMakeAbsoluteSeeks) {
    std::string bytes;
    for (int i = 0; i < 200000; ++i)
        bytes += char('a' + i % 26);
    AFile file(fileWith(bytes));
    ASSERT_EQ(file.openRead(), 0);
    EXPECT_EQ(file.getSize(), 200000);
    uint8_t byte = 0;
    file.readByte(&byte);
    ASSERT_EQ(file.markPosition(), 0);
    EXPECT_EQ(file.markedPosition(), 1);
    // Forward within the buffered bytes, then far beyond them, then back before the mark.
    for (int64_t offset : {10, 150000, -1, 25}) {
        ASSERT_EQ(file.seekFromMark(offset), 0);
        EXPECT_EQ(file.tell(), 1 + offset);
        file.readByte(&byte);
        EXPECT_EQ(byte, uint8_t('a' + (1 + offset) % 26)) << offset;
    }
    EXPECT_EQ(file.seekFromMark(-2), -1);
}

TEST_F(AFileTest, BigEndianRoundTripAndShortReads) {
    APath path(folders_.path("numbers.bin").c_str());
    {
        AFile file(path);
        ASSERT_EQ(file.create(), 0);
        EXPECT_EQ(file.writeByte(0x1AB), 0);  // the low byte
        EXPECT_EQ(file.writeBigEndian16(0x1234), 0);
        EXPECT_EQ(file.writeBigEndian32(0x89ABCDEFu), 0);
        EXPECT_EQ(file.writeBigEndianFloat(1.5f), 0);
        EXPECT_EQ(file.writeBigEndianFloat(-0.0f), 0);
        file.write("\x7F", 1);  // one byte of a 16-bit value
    }
    const std::string expected("\xAB\x12\x34\x89\xAB\xCD\xEF\x3F\xC0\x00\x00\x80\x00\x00\x00\x7F",
                               16);
    EXPECT_EQ(TestFolders::readFile(path.c_str()), expected);

    AFile file(path);
    ASSERT_EQ(file.openRead(), 0);
    uint8_t byte = 0;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    float f = 0;
    EXPECT_EQ(file.readByte(&byte), 0);
    EXPECT_EQ(byte, 0xAB);
    EXPECT_EQ(file.readBigEndian16(&u16), 0);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(file.readBigEndian32(&u32), 0);
    EXPECT_EQ(u32, 0x89ABCDEFu);
    EXPECT_EQ(file.readBigEndianFloat(&f), 0);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(file.readBigEndianFloat(&f), 0);
    EXPECT_TRUE(f == 0.0f && std::signbit(f));
    // One byte left: it replaces the high byte; the low byte keeps its old value.
    u16 = 0x5566;
    EXPECT_EQ(file.readBigEndian16(&u16), 0);
    EXPECT_EQ(u16, 0x7F66);
    u32 = 0xDEADBEEF;
    EXPECT_EQ(file.readBigEndian32(&u32), 0);
    EXPECT_EQ(u32, 0xDEADBEEFu);
    int16_t s16 = -2;
    EXPECT_EQ(file.readBigEndian16(&s16), 0);
    EXPECT_EQ(s16, -2);
}

TEST_F(AFileTest, ReadLineSkipsEmptyLinesAndSplitsLongOnes) {
    struct Case {
        const char* name;
        std::string bytes;
        int size;
        Lines expected;
    };
    const Case cases[] = {
        {"LF", "one\ntwo\n", 80, {"one", "two"}},
        {"CR", "one\rtwo\r", 80, {"one", "two"}},
        {"CRLF", "one\r\ntwo\r\n", 80, {"one", "two"}},
        {"empty lines skipped", "\n\r\n\rone\n\n\n\r\ntwo", 80, {"one", "two"}},
        {"last line without break", "one\ntwo", 80, {"one", "two"}},
        {"only breaks", "\r\n\r\n\n", 80, {}},
        {"empty file", "", 80, {}},
        {"blanks kept", "  a b \t\n", 80, {"  a b \t"}},
        {"longer than size", "abcdefgh\nij\n", 3, {"abc", "def", "gh", "ij"}},
        {"exactly size", "abc\r\ndef", 3, {"abc", "def"}},
        {"NUL inside", std::string("a\0b\n", 4), 80, {std::string("a\0b", 3)}},
    };
    for (const Case& c : cases) {
        Lines lines = readLines(c.bytes, c.size);
        EXPECT_EQ(lines, c.expected) << c.name;
    }
}

TEST_F(AFileTest, ReadLineAcrossTheReadBuffer) {
    // Lines of every length around the buffer's 64 KiB, with CR LF pairs split across its
    // refills, and one line far longer than the buffer.
    std::string bytes;
    Lines expected;
    for (int i = 0; i < 3000; ++i) {
        std::string line(size_t(i % 97 + 1), char('a' + i % 26));
        bytes += line + "\r\n";
        expected.push_back(line);
    }
    std::string huge(300000, 'z');
    bytes += huge + "\n" + "tail";
    expected.push_back(huge);
    expected.push_back("tail");
    EXPECT_EQ(readLines(bytes, 400000), expected);

    Lines chunks = readLines(huge + "\n", 4096);
    ASSERT_EQ(chunks.size(), 74u);
    EXPECT_EQ(chunks.back().size(), 300000u % 4096u);
}

TEST_F(AFileTest, ReadRawLineKeepsEmptyLinesAsBlanks) {
    struct Case {
        const char* name;
        std::string bytes;
        int max;
        Lines expected;
    };
    const Case cases[] = {
        {"LF", "one\ntwo\n", 80, {"one", "two"}},
        {"CR", "one\rtwo", 80, {"one", "two"}},
        {"CRLF is one break", "one\r\ntwo\r\n", 80, {"one", "two"}},
        {"empty lines", "one\n\n\ntwo", 80, {"one", " ", " ", "two"}},
        {"empty CRLF lines", "\r\n\r\nx", 80, {" ", " ", "x"}},
        {"CR CR is two breaks", "a\r\rb", 80, {"a", " ", "b"}},
        {"longer than max", "abcdefgh\nij", 3, {"abc", "def", "gh", "ij"}},
        {"exactly max", "abc\ndef\r\n\nghi", 3, {"abc", "def", " ", "ghi"}},
        {"empty file", "", 80, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readRawLines(c.bytes, c.max), c.expected) << c.name;
    }
}

TEST_F(AFileTest, ReadAfterLineReadingContinuesAtTheLogicalPosition) {
    AFile file(fileWith("header\nBINARY"));
    ASSERT_EQ(file.openRead(), 0);
    char line[32];
    EXPECT_EQ(file.readLine(line, 31), 6);
    EXPECT_EQ(file.tell(), 7);
    char rest[7] = {};
    EXPECT_EQ(file.read(rest, 10), 6);
    EXPECT_STREQ(rest, "BINARY");
    EXPECT_EQ(file.read(rest, 1), 0);
}

}  // namespace
