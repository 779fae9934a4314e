#include "core/global_mem_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

TEST(GlobalMemBlock, AllocReplacesTheBlockAndZeroedMeansZero) {
    GlobalMemBlock block;
    EXPECT_EQ(block.data(), nullptr);
    auto* first = static_cast<uint8_t*>(block.alloc(1000));
    ASSERT_NE(first, nullptr);
    std::memset(first, 0xAB, 1000);
    EXPECT_EQ(block.size(), 1000u);

    // The old block is freed (the sanitizer build sees a leak otherwise) and the new one zeroed.
    auto* table = static_cast<float*>(block.allocZeroed(256, sizeof(float)));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(block.data(), table);
    EXPECT_EQ(block.size(), 256 * sizeof(float));
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(table[i], 0.0f);

    EXPECT_NE(block.alloc(0), nullptr);  // an empty block still has an address
    EXPECT_EQ(block.size(), 0u);
}

TEST(GlobalMemBlock, OverflowingAndHugeRequestsGiveNull) {
    GlobalMemBlock block;
    ASSERT_NE(block.alloc(16), nullptr);
    EXPECT_EQ(block.allocZeroed(SIZE_MAX / 2, 4), nullptr);
    EXPECT_EQ(block.data(), nullptr);  // the old block went all the same
    EXPECT_EQ(block.size(), 0u);
}

TEST(GlobalMemBlock, MovingHandsOverTheBlock) {
    GlobalMemBlock a;
    void* p = a.alloc(64);
    GlobalMemBlock b(std::move(a));
    EXPECT_EQ(b.data(), p);
    EXPECT_EQ(a.data(), nullptr);
    GlobalMemBlock c;
    c.alloc(8);
    c = std::move(b);
    EXPECT_EQ(c.data(), p);
    EXPECT_EQ(c.size(), 64u);
}

// A freed block of the kept sizes serves the next block that grows past its memory: the grown
// block keeps its bytes, uses the kept memory, and growing it again within that memory neither
// moves it nor loses what was written. Small blocks and shrinking go through the heap as before.
TEST(GlobalMemBlock, AFreedLargeBlockServesTheNextGrowingBlock) {
    constexpr size_t kLarge = size_t(64) << 20;  // the largest kept: it replaces any kept before
    void* keptAddress = nullptr;
    {
        GlobalMemBlock first;
        keptAddress = first.alloc(kLarge);
        ASSERT_NE(keptAddress, nullptr);
    }
    GlobalMemBlock growing;
    auto* start = static_cast<uint8_t*>(growing.resize(4096));
    ASSERT_NE(start, nullptr);
    for (int i = 0; i < 4096; ++i)
        start[i] = uint8_t(i * 7);
    auto* grown = static_cast<uint8_t*>(growing.resize(size_t(2) << 20));
    ASSERT_EQ(grown, keptAddress);
    EXPECT_EQ(growing.size(), size_t(2) << 20);
    std::memset(grown + 4096, 0x5A, (size_t(2) << 20) - 4096);
    EXPECT_EQ(growing.resize(kLarge), keptAddress);  // within its memory: no move
    EXPECT_EQ(growing.size(), kLarge);
    grown[kLarge - 1] = 1;
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(grown[i], uint8_t(i * 7)) << i;
    EXPECT_EQ(grown[(size_t(2) << 20) - 1], 0x5A);

    // Shrinking cuts the block; growing it again keeps the first bytes.
    auto* cut = static_cast<uint8_t*>(growing.resize(100));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(growing.size(), 100u);
    auto* regrown = static_cast<uint8_t*>(growing.resize(300000));
    ASSERT_NE(regrown, nullptr);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(regrown[i], uint8_t(i * 7)) << i;

    // Moving hands over the memory the block holds, and freeing it twice is harmless.
    GlobalMemBlock moved(std::move(growing));
    EXPECT_EQ(moved.data(), regrown);
    EXPECT_EQ(moved.resize(300000), regrown);
    moved.free();
    moved.free();
    EXPECT_EQ(moved.data(), nullptr);
}

}  // namespace
