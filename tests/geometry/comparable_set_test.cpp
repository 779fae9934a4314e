#include "geometry/comparable_set.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "geometry/block_pool.h"
#include "geometry/interval_sweep.h"

namespace {

// A key that counts its deletions, to show the set frees what it was given.
struct Key : Comparable {
    Key(int v, int* deleted) : value(v), deleted(deleted) {}
    ~Key() override { ++*deleted; }
    int compare(const Comparable& other) const override {
        const int o = static_cast<const Key&>(other).value;
        return value < o ? -1 : value > o ? 1 : 0;
    }
    int value;
    int* deleted;
};

TEST(ComparableSet, DistinctKeysInOrderWithAMapFromEachInput) {
    int deleted = 0;
    {
        PtrArray<Comparable*> keys;
        for (int v : {5, 2, 5, 9, 2, 2})
            keys.append(new Key(v, &deleted));
        const Comparable* firstFive = keys[0];
        ComparableSet set(std::move(keys));
        ASSERT_EQ(set.getDistinctCount(), 3);
        EXPECT_EQ(static_cast<const Key*>(set.getDistinct(0))->value, 2);
        EXPECT_EQ(static_cast<const Key*>(set.getDistinct(2))->value, 9);
        EXPECT_EQ(set.getDistinct(1), firstFive);  // the first input of a key stands for it
        const int expected[6] = {1, 0, 1, 2, 0, 0};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(set.getIndex(i), expected[i]);
    }
    EXPECT_EQ(deleted, 6);
}

TEST(IntervalSweep, EveryOverlappingPairOnce) {
    Vector2Array intervals;
    for (const Vector2& r : {Vector2{0, 2}, Vector2{5, 6}, Vector2{1, 3}, Vector2{2, 2.5},
                             Vector2{6, 7}, Vector2{10, 11}})
        intervals.append(r);
    IntervalSweep sweep;
    sweep.build(intervals);
    std::set<std::pair<int, int>> pairs;
    int a = -1, b = -1;
    while (sweep.nextOverlappingPair(a, b)) {
        EXPECT_TRUE(pairs.insert({std::min(a, b), std::max(a, b)}).second) << "each pair once";
    }
    // Touching ends overlap: (0, 3) at 2 and (1, 4) at 6.
    const std::set<std::pair<int, int>> expected = {{0, 2}, {0, 3}, {2, 3}, {1, 4}};
    EXPECT_EQ(pairs, expected);
    EXPECT_FALSE(sweep.nextOverlappingPair(a, b));
}

TEST(BlockPool, TakesFromBlocksAndResets) {
    BlockPool<int, 4> pool;
    int* first = pool.take();
    *first = 7;
    for (int i = 0; i < 4; ++i)
        pool.take();
    EXPECT_EQ(pool.blockCount(), 2);
    EXPECT_EQ(*first, 7);  // records do not move when blocks are added
    pool.reset();
    EXPECT_EQ(pool.blockCount(), 0);
    EXPECT_EQ(*pool.take(), 0);
}

}  // namespace
