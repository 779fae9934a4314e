#include "core/a_file_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_folders.h"

namespace {

TEST(AFileReader, PushBackCountsAsInputAndSeekClearsIt) {
    const std::string bytes = "ab";
    AFileReader reader(bytes.data(), int64_t(bytes.size()));
    ASSERT_TRUE(reader.isOpen());
    EXPECT_EQ(reader.readByte(), 'a');
    EXPECT_EQ(reader.readByte(), 'b');
    EXPECT_FALSE(reader.hasInput());
    EXPECT_EQ(reader.readByte(), -1);
    EXPECT_EQ(reader.tell(), 2);

    reader.unread('b');
    EXPECT_TRUE(reader.hasInput());  // only the pushed-back byte remains
    EXPECT_EQ(reader.tell(), 1);
    char buf[4] = {};
    EXPECT_EQ(reader.read(buf, 3), 1);
    EXPECT_STREQ(buf, "b");

    reader.unread('x');  // any byte may be pushed back
    reader.unread('y');  // one byte of push-back: the second replaces the first
    EXPECT_EQ(reader.readByte(), 'y');
    EXPECT_EQ(reader.readByte(), -1);

    reader.unread('z');
    EXPECT_EQ(reader.seek(0), 0);
    EXPECT_EQ(reader.tell(), 0);
    EXPECT_EQ(reader.readByte(), 'a');  // the push-back is gone
    EXPECT_EQ(reader.seek(-1), -1);

    reader.unread('q');
    reader.skip(1);  // the pushed-back byte is skipped first
    EXPECT_EQ(reader.readByte(), 'b');
}

TEST(AFileReader, TokensSkipBlanksAndAreCut) {
    const std::string bytes = "  begin\tSceneX \r\n averyverylongtoken end";
    AFileReader reader(bytes.data(), int64_t(bytes.size()));
    char token[8];
    EXPECT_EQ(reader.readToken(token, sizeof token), 5);
    EXPECT_STREQ(token, "begin");
    EXPECT_EQ(reader.readToken(token, sizeof token), 6);
    EXPECT_STREQ(token, "SceneX");
    EXPECT_EQ(reader.readToken(token, sizeof token), 7);
    EXPECT_STREQ(token, "averyve");  // cut; the rest of the token is passed over
    EXPECT_EQ(reader.readToken(token, sizeof token), 3);
    EXPECT_STREQ(token, "end");
    EXPECT_EQ(reader.readToken(token, sizeof token), -1);
    EXPECT_FALSE(reader.hasInput());
}

TEST(AFileReader, FileInputCrossesBufferRefillsInBothDirections) {
    TestFolders folders;
    std::string bytes;
    for (int i = 0; i < 1200000; ++i)
        bytes += char(i % 251);
    std::string name = folders.path("big.bin");
    TestFolders::writeFile(name, bytes);
    AFileReader reader{APath(name.c_str())};
    ASSERT_TRUE(reader.isOpen());

    // Sequential bytes over the first refill.
    EXPECT_EQ(reader.seek(511990), 0);
    for (int64_t i = 511990; i < 512010; ++i) {
        ASSERT_EQ(reader.readByte(), int(i % 251)) << i;
    }
    // A block read spanning two refills, then a seek back into an earlier block.
    std::string chunk(700000, '\0');
    EXPECT_EQ(reader.read(chunk.data(), int(chunk.size())), 687990);  // up to the end
    EXPECT_EQ(chunk.substr(0, 687990), bytes.substr(512010));
    EXPECT_FALSE(reader.hasInput());
    EXPECT_EQ(reader.seek(5), 0);
    EXPECT_EQ(reader.readByte(), 5);
    reader.skip(1000000);
    EXPECT_EQ(reader.tell(), 1000006);
    EXPECT_EQ(reader.readByte(), int(1000006 % 251));

    // Over the caller's open file: from its position on, and its mark stays where it was set.
    AFile file(name.c_str());
    ASSERT_EQ(file.openRead(), 0);
    uint8_t first[3];
    ASSERT_EQ(file.read(first, 3), 3);
    ASSERT_EQ(file.markPosition(), 0);
    {
        AFileReader over(file);
        EXPECT_EQ(over.readByte(), 3);
        EXPECT_EQ(over.seek(600000), 0);
        EXPECT_EQ(over.readByte(), int(600000 % 251));
    }
    EXPECT_EQ(file.markedPosition(), 3);
    ASSERT_EQ(file.seekFromMark(1), 0);
    uint8_t byte = 0;
    file.readByte(&byte);
    EXPECT_EQ(byte, 4);

    AFileReader missing{APath(folders.path("missing").c_str())};
    EXPECT_FALSE(missing.isOpen());
    EXPECT_FALSE(missing.hasInput());
    EXPECT_EQ(missing.readByte(), -1);
    char token[4];
    EXPECT_EQ(missing.readToken(token, sizeof token), -1);
}

}  // namespace
