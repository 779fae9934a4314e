// The binary model files' reader and writer: numbers in both byte orders written and read back,
// the bytes the big-endian order gives, chunk lengths patched after the buffer went to the file,
// reads past the end, and a destination left as it was when the write fails.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "io/binary_input.h"
#include "io/binary_output.h"
#include "tests/support/test_folders.h"

namespace binary_io_test {

using Order = BinaryInput::ByteOrder;

TEST(BinaryFiles, EveryNumberComesBackInEitherOrder) {
    TestFolders folders;
    for (Order order : {Order::Little, Order::Big}) {
        SCOPED_TRACE(order == Order::Little ? "little-endian" : "big-endian");
        const std::string path = folders.path("numbers.bin");
        BinaryOutput out(path.c_str(), order);
        ASSERT_TRUE(out.isOpen());
        out.u8(0xA5);
        out.u16(0xBEEF);
        out.u32(0xDEADBEEF);
        out.f32(-1.5f);
        out.f64(0.1);
        out.zeros(3);
        out.text("MC50");
        out.u16(5);
        out.text("Plate");
        ASSERT_EQ(out.finish(), 0);

        BinaryInput in(path.c_str(), order);
        ASSERT_TRUE(in.isOpen());
        EXPECT_EQ(in.size(), 1 + 2 + 4 + 4 + 8 + 3 + 4 + 2 + 5);
        EXPECT_EQ(in.u8(), 0xA5);
        EXPECT_EQ(in.u16(), 0xBEEF);
        EXPECT_EQ(in.i32(), int32_t(0xDEADBEEF));
        EXPECT_EQ(in.f32(), -1.5f);
        EXPECT_EQ(in.f64(), 0.1);
        in.skip(3);
        char tag[4];
        EXPECT_TRUE(in.bytes(tag, 4));
        EXPECT_EQ(std::string(tag, 4), "MC50");
        EXPECT_EQ(in.string16(3), "Pla");  // the rest of the text is passed over
        EXPECT_TRUE(in.atEnd());
        EXPECT_FALSE(in.failed());
    }
}

TEST(BinaryFiles, BigEndianPutsTheHighByteFirst) {
    TestFolders folders;
    const std::string path = folders.path("big.bin");
    BinaryOutput out(path.c_str(), Order::Big);
    out.u16(0x0102);
    out.u32(0x03040506);
    out.f64(1.0);  // 0x3FF0000000000000
    ASSERT_EQ(out.finish(), 0);
    EXPECT_EQ(TestFolders::readFile(path),
              std::string("\x01\x02\x03\x04\x05\x06\x3F\xF0\0\0\0\0\0\0", 14));
}

TEST(BinaryFiles, LengthsArePatchedAlsoOnceTheBufferWentToTheFile) {
    TestFolders folders;
    const std::string path = folders.path("chunks.bin");
    BinaryOutput out(path.c_str(), Order::Big);
    out.u32(0);                           // a length field, at offset 0
    out.zeros(3 << 20);                   // flushed to the file more than once
    out.u16(0);                           // a field that stays in the buffer
    const int64_t late = out.tell() - 2;  // offset of that field
    out.patchU32(0, 0x11223344);
    out.patchU16(late, 0x5566);
    ASSERT_EQ(out.finish(), 0);

    BinaryInput in(path.c_str(), Order::Big);
    EXPECT_EQ(in.size(), (3 << 20) + 6);
    EXPECT_EQ(in.u32(), 0x11223344u);
    in.seek(late);
    EXPECT_EQ(in.u16(), 0x5566);
}

TEST(BinaryFiles, ReadsPastTheEndGiveZerosAndMarkTheInput) {
    const unsigned char block[] = {0x12, 0x34, 0x56};
    BinaryInput in(block, 3, Order::Big);
    EXPECT_EQ(in.u16(), 0x1234);
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(in.u32(), 0x56000000u);  // the byte left, zeros for the missing ones
    EXPECT_TRUE(in.failed());
    in.seek(0);
    EXPECT_EQ(in.u8(), 0x12);
    EXPECT_TRUE(in.failed()) << "the mark stays";
    in.seek(100);
    EXPECT_EQ(in.tell(), 3) << "held within the input";
    // A string whose stated length runs past the end keeps what there was, no more.
    const unsigned char cut[] = {0x00, 0x09, 'a', 'b'};
    BinaryInput name(cut, 4, Order::Big);
    EXPECT_EQ(name.string16(32).substr(0, 2), "ab");
    EXPECT_TRUE(name.failed());
    EXPECT_FALSE(BinaryInput("/nonexistent/file.bin", Order::Big).isOpen());
}

TEST(BinaryFiles, AFailedWriteLeavesTheDestinationAsItWas) {
    TestFolders folders;
    // No folder to make the temporary file in: nothing can be written.
    const std::string missing = folders.path("gone/model.bin");
    BinaryOutput nowhere(missing.c_str(), Order::Big);
    EXPECT_FALSE(nowhere.isOpen());
    nowhere.u32(7);
    DiagnosticsRecorder said;
    EXPECT_EQ(nowhere.finish(), -1);
    EXPECT_EQ(said.text(), "Cannot write '" + missing + "'.\n");

    // A destination in place keeps its bytes until the new ones are all written.
    const std::string kept = folders.path("dest/kept.bin");
    TestFolders::writeFile(kept, "old");
    {
        BinaryOutput abandoned(kept.c_str(), Order::Little, ".scratch-");
        abandoned.text("new bytes never finished");
    }
    EXPECT_EQ(TestFolders::readFile(kept), "old");
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folders.path("dest")))
        entries.push_back(entry.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{"kept.bin"}) << "no scratch file is left beside it";
}

}  // namespace binary_io_test
