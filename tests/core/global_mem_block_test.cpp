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

}  // namespace
