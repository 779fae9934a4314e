#include "core/ptr_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <memory>
#include <vector>

#include "core/arrays.h"

namespace {

TEST(PtrArray, AppendGrowsByDoublingStepToNextMultiple) {
    PtrArray<int> a;
    EXPECT_EQ(a.capacity(), 0);
    EXPECT_EQ(a.append(0), 0);
    // First growth from no storage keeps the step: ((0 + 1) / 10 + 1) * 10.
    EXPECT_EQ(a.capacity(), 10);
    EXPECT_EQ(a.step(), 10);
    for (int i = 1; i < 10; ++i) a.append(i);
    EXPECT_EQ(a.capacity(), 10);
    a.append(10);  // count 11 > 10: step 20, capacity (11 / 20 + 1) * 20
    EXPECT_EQ(a.step(), 20);
    EXPECT_EQ(a.capacity(), 20);
    for (int i = 11; i < 21; ++i) a.append(i);  // count 21: step 40, capacity 40
    EXPECT_EQ(a.step(), 40);
    EXPECT_EQ(a.capacity(), 40);
    for (int i = 0; i < a.count(); ++i) EXPECT_EQ(a[i], i);
}

TEST(PtrArray, SetCountGrowsByTheSameRuleAndSetCapacitySetsStep) {
    PtrArray<double> a(5, 10);
    a.setCount(5);
    EXPECT_EQ(a.capacity(), 5);
    a.setCount(23);  // had storage: step 20, capacity (23 / 20 + 1) * 20
    EXPECT_EQ(a.step(), 20);
    EXPECT_EQ(a.capacity(), 40);
    EXPECT_EQ(a.count(), 23);

    a.setCapacity(10);  // below the count: ignored
    EXPECT_EQ(a.capacity(), 40);
    a.setCapacity(39);
    EXPECT_EQ(a.capacity(), 39);
    EXPECT_EQ(a.step(), 10);
    a.setCapacity(100);
    EXPECT_EQ(a.capacity(), 100);
    EXPECT_EQ(a.step(), 25);
    EXPECT_EQ(a.count(), 23);
}

TEST(PtrArray, InsertAfterRemoveReverseAndFromEnd) {
    PtrArray<int> a;
    a.append(1);
    a.append(3);
    EXPECT_EQ(a.insertAfter(0, -1), 0);  // front
    EXPECT_EQ(a.insertAfter(2, 1), 2);   // after index 1
    EXPECT_EQ(a.insertAfter(4, 3), 4);   // after the last: append
    ASSERT_EQ(a.count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a[i], i);
    EXPECT_EQ(*a.fromEnd(0), 4);
    EXPECT_EQ(*a.fromEnd(4), 0);

    EXPECT_EQ(a.appendUnique(2), -1);
    EXPECT_EQ(a.appendUnique(5), 5);

    a.remove(1, 2);
    ASSERT_EQ(a.count(), 4);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[1], 3);
    a.remove(3, 10, true);  // n beyond the end is cut; shrink to the count
    EXPECT_EQ(a.count(), 3);
    EXPECT_EQ(a.capacity(), 3);
    a.reverse();
    EXPECT_EQ(a[0], 4);
    EXPECT_EQ(a[2], 0);

    PtrArray<int> empty;
    EXPECT_EQ(empty.fromEnd(0), empty.data());
}

TEST(PtrArray, CopyAndAssignment) {
    PtrArray<int> a(0, 7);
    for (int i = 0; i < 12; ++i) a.append(i);

    PtrArray<int> copy(a);  // exactly count elements, the source's step
    EXPECT_EQ(copy.count(), 12);
    EXPECT_EQ(copy.capacity(), 12);
    EXPECT_EQ(copy.step(), a.step());

    PtrArray<int> big(50, 10);
    big = a;  // fits: keeps its own block
    EXPECT_EQ(big.capacity(), 50);
    EXPECT_EQ(big.count(), 12);
    EXPECT_EQ(big[11], 11);

    PtrArray<int> small(12, 3);
    small = a;  // count not below own capacity: the other's capacity and step
    EXPECT_EQ(small.capacity(), a.capacity());
    EXPECT_EQ(small.step(), a.step());
    EXPECT_EQ(small[5], 5);

    PtrArray<int>& self = a;
    a = self;
    EXPECT_EQ(a.count(), 12);
}

TEST(PtrArray, ClearFreesAndDeleteAllDeletesOwnedElements) {
    static int destroyed = 0;
    struct Counted {
        ~Counted() { ++destroyed; }
    };
    PtrArray<Counted*> owned;
    owned.append(new Counted);
    owned.append(nullptr);
    owned.append(new Counted);
    owned.deleteAll();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(owned.count(), 0);
    EXPECT_GT(owned.capacity(), 0);
    owned.clear();
    EXPECT_EQ(owned.capacity(), 0);
}

// Appending many at once grows the block exactly as appending them one by one does, whatever the
// block held before.
TEST(PtrArray, AppendAllGrowsAsAppendsDo) {
    const struct {
        int capacity, step, count, n;
    } cases[] = {{0, 10, 0, 1},  {0, 10, 0, 10},  {0, 10, 0, 11},    {0, 10, 0, 1000},
                 {5, 10, 5, 1},  {5, 10, 3, 40},  {100, 25, 100, 1}, {0, 3, 0, 70000},
                 {40, 7, 12, 0}, {12, 7, 12, 28}};
    for (const auto& c : cases) {
        PtrArray<int> one(c.capacity, c.step), all(c.capacity, c.step);
        for (int i = 0; i < c.count; ++i) {
            one.append(i);
            all.append(i);
        }
        std::vector<int> more(size_t(c.n));
        for (int i = 0; i < c.n; ++i) {
            more[size_t(i)] = 1000 + i;
            one.append(1000 + i);
        }
        all.appendAll(more.data(), c.n);
        EXPECT_EQ(all.count(), one.count());
        EXPECT_EQ(all.capacity(), one.capacity()) << c.count << " + " << c.n;
        EXPECT_EQ(all.step(), one.step()) << c.count << " + " << c.n;
        EXPECT_TRUE(std::equal(all.begin(), all.end(), one.begin(), one.end()));
    }
}

// A small copy of a large array keeps its step; growing the copy, copying it again and so on
// (a scratch shape swapped with the shapes it works on) must not double the step every round and
// make each block twice the last.
TEST(PtrArray, CopyThenGrowRoundsKeepTheBlockNearTheCount) {
    PtrArray<int> large;
    for (int i = 0; i < 5000; ++i)
        large.append(i);
    PtrArray<int> round(large);
    round.setCount(3);
    for (int r = 0; r < 24; ++r) {
        PtrArray<int> copy(round);
        ASSERT_EQ(copy.capacity(), 3);
        copy.append(r);
        copy.setCount(3);
        round = std::move(copy);
        ASSERT_LE(round.capacity(), 4 * 3 + 10) << "round " << r;
    }
}

// Slots made by growth hold default elements (not just zero bytes), elements keep their values
// across growth, and an element of the array itself can be appended while the block moves.
TEST(PtrArray, GrowthKeepsElementsAndMakesDefaults) {
    struct Marked {
        int value = -1;
        double weight = 0.5;
    };
    PtrArray<Marked> marked;
    marked.append({7, 2.0});
    marked.setCount(25);
    EXPECT_EQ(marked[0].value, 7);
    EXPECT_EQ(marked[0].weight, 2.0);
    for (int i = 1; i < 25; ++i) {
        EXPECT_EQ(marked[i].value, -1);
        EXPECT_EQ(marked[i].weight, 0.5);
    }

    PtrArray<double> numbers;
    numbers.setCapacity(3);
    for (double v : {1.5, 2.5, 3.5})
        numbers.append(v);
    numbers.setCount(1);
    numbers.setCount(200);  // the block moves: what lay beyond the count is not kept
    EXPECT_EQ(numbers[0], 1.5);
    EXPECT_EQ(numbers[150], 0.0);

    AStringArray names;
    names.append(AString("first"));
    for (int i = 0; i < 40; ++i)
        names.append(names[0]);  // the source moves with the block at 10, 20 and 40
    EXPECT_TRUE(names[40] == "first");
    PtrArray<Vector3> points;
    points.append({1, 2, 3});
    for (int i = 0; i < 40; ++i)
        points.append(points[i]);
    EXPECT_EQ(points[40], (Vector3{1, 2, 3}));
    points.insertAfter(points[3], 39);
    EXPECT_EQ(points[40], (Vector3{1, 2, 3}));
}

// An element type with its own array storage gets every block from it, through growth, copies
// and clearing, and returns each block there (a plain trivially copyable type included).
struct OwnStored {
    static void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
        ++blocks;
        return std::malloc(bytes);
    }
    static void operator delete[](void* block) noexcept {
        if (block) --blocks;
        std::free(block);
    }
    static int blocks;
    double x = 1.0;
};
int OwnStored::blocks = 0;

TEST(PtrArray, ElementsWithTheirOwnStorageTakeEveryBlockFromIt) {
    {
        PtrArray<OwnStored> a;
        a.append(OwnStored{});
        EXPECT_EQ(OwnStored::blocks, 1);
        a.setCount(50);  // grows into a new block, the old one returned
        EXPECT_EQ(OwnStored::blocks, 1);
        EXPECT_EQ(a[49].x, 1.0);
        PtrArray<OwnStored> b(a);
        EXPECT_EQ(OwnStored::blocks, 2);
        b.clear();
        EXPECT_EQ(OwnStored::blocks, 1);
    }
    EXPECT_EQ(OwnStored::blocks, 0);
}

TEST(AStringArray, CopyRangeClipsAndSetsCapacity) {
    AStringArray source;
    for (const char* s : {"a", "b", "c", "d"}) source.append(AString(s));
    AStringArray out;
    out.append(AString("old"));
    AStringArray::copyRange(source, out, 1, 2);
    ASSERT_EQ(out.count(), 2);
    EXPECT_EQ(out.capacity(), 2);
    EXPECT_EQ(out.step(), 10);
    EXPECT_TRUE(out[0] == "b");
    EXPECT_TRUE(out[1] == "c");
    AStringArray::copyRange(source, out, 3, 9);
    ASSERT_EQ(out.count(), 1);
    EXPECT_TRUE(out[0] == "d");
    AStringArray::copyRange(source, out, 2, 1);
    EXPECT_EQ(out.count(), 0);
}

}  // namespace
