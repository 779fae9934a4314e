#include "materials/paged_pixel_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kBytes = 16;

std::vector<uint8_t> pixelBytes(uint8_t seed) {
    std::vector<uint8_t> bytes(kBytes);
    for (int i = 0; i < kBytes; ++i)
        bytes[size_t(i)] = uint8_t(seed + i);
    return bytes;
}

TEST(PagedPixelStore, GeometryAndLocation) {
    PagedPixelStore store("", 120, 70, 50, 50, kBytes, 2);
    ASSERT_TRUE(store.isUsable());
    EXPECT_EQ(store.tilesAcross(), 3);
    EXPECT_EQ(store.tilesDown(), 2);
    EXPECT_EQ(store.tileBytes(), 50 * 50 * kBytes);
    int tile = 0, offset = 0;
    EXPECT_EQ(store.locate(119, 69, &tile, &offset), 0);
    EXPECT_EQ(tile, 5);
    EXPECT_EQ(offset, (19 * 50 + 19) * kBytes);
    store.locate(51, 3, &tile, &offset);
    EXPECT_EQ(tile, 1);
    EXPECT_EQ(offset, (3 * 50 + 1) * kBytes);
}

TEST(PagedPixelStore, OneResidentTileWritesBackAndReadsAgain) {
    PagedPixelStore store("", 120, 70, 50, 50, kBytes, 1);
    const std::vector<uint8_t> a = pixelBytes(10);
    const std::vector<uint8_t> b = pixelBytes(90);
    ASSERT_EQ(store.writePixel(0, 0, a.data()), 0);
    ASSERT_EQ(store.writePixel(60, 0, b.data()), 0);  // evicts tile 0, written back
    EXPECT_EQ(store.tileWrites(), 1);
    const uint8_t* p = store.pixelAddress(0, 0);  // evicts tile 1, read tile 0 again
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::memcmp(p, a.data(), kBytes), 0);
    EXPECT_EQ(store.tileWrites(), 2);
    EXPECT_EQ(store.tileReads(), 1);
    p = store.pixelAddress(60, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::memcmp(p, b.data(), kBytes), 0);
    EXPECT_EQ(store.residentCount(), 1);
}

TEST(PagedPixelStore, CleanTilesAreNeitherWrittenNorReadWhenNeverUsed) {
    PagedPixelStore store("", 200, 50, 50, 50, kBytes, 2);
    // Reading tiles never written: served as zeros, nothing touches the file.
    for (int x : {0, 60, 110, 160, 10}) {
        const uint8_t* p = store.pixelAddress(x, 10);
        ASSERT_NE(p, nullptr);
        for (int i = 0; i < kBytes; ++i)
            EXPECT_EQ(p[i], 0);
    }
    EXPECT_EQ(store.tileWrites(), 0);
    EXPECT_EQ(store.tileReads(), 1);  // tile 0 had been used, so it comes back from the file
    // A tile evicted without having been changed is not written.
    const std::vector<uint8_t> a = pixelBytes(1);
    store.writePixel(160, 0, a.data());  // tile 3, dirty
    store.pixelAddress(0, 0);
    store.pixelAddress(60, 0);  // evicts tile 3 (written) and clean ones (not written)
    store.pixelAddress(110, 0);
    EXPECT_EQ(store.tileWrites(), 1);
}

TEST(PagedPixelStore, LeastRecentlyUsedTileGoes) {
    PagedPixelStore store("", 150, 50, 50, 50, kBytes, 2);
    const std::vector<uint8_t> a = pixelBytes(3);
    store.writePixel(0, 0, a.data());   // tile 0
    store.writePixel(60, 0, a.data());  // tile 1
    store.pixelAddress(1, 1);           // tile 0 used again
    store.pixelAddress(110, 0);         // tile 2 replaces tile 1, the least recently used
    EXPECT_GE(store.tile(0).slot, 0);
    EXPECT_EQ(store.tile(1).slot, -1);
    EXPECT_EQ(store.tile(1).block, nullptr);
    EXPECT_GE(store.tile(2).slot, 0);
    EXPECT_EQ(store.residentCount(), 2);
}

TEST(PagedPixelStore, RectanglesAcrossTiles) {
    PagedPixelStore store("", 130, 120, 50, 50, 4, 2);
    std::vector<uint8_t> in(size_t(130) * 120 * 4);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = uint8_t(i * 7 + i / 520);
    ASSERT_EQ(store.writeRect(0, 0, 129, 119, in.data()), 0);
    std::vector<uint8_t> out(in.size());
    ASSERT_EQ(store.readRect(0, 0, 129, 119, out.data()), 0);
    EXPECT_EQ(in, out);
    // A strip in the middle, crossing tile borders.
    std::vector<uint8_t> strip(size_t(61) * 2 * 4);
    ASSERT_EQ(store.readRect(45, 49, 105, 50, strip.data()), 0);
    EXPECT_EQ(std::memcmp(strip.data(), &in[(49 * 130 + 45) * 4], 61 * 4), 0);
    EXPECT_EQ(std::memcmp(strip.data() + 61 * 4, &in[(50 * 130 + 45) * 4], 61 * 4), 0);
}

TEST(PagedPixelStore, TemporaryFileIsPrivateAndRemoved) {
    std::string path;
    {
        PagedPixelStore store("", 60, 60, 50, 50, kBytes, 1);
        path = store.tempPath().c_str();
        ASSERT_TRUE(std::filesystem::exists(path));
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(info.st_size, 4 * 50 * 50 * kBytes);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PagedPixelStore, MissingFolderGivesAnUnusableStore) {
    PagedPixelStore store("/no/such/folder", 60, 60, 50, 50, kBytes, 1);
    EXPECT_FALSE(store.isUsable());
}

}  // namespace
