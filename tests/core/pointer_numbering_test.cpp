#include "core/pointer_numbering.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PointerNumbering, NumbersInFirstSeenOrderThroughGrowth) {
    // Started far too small: the table grows many times, and every number given stays.
    PointerNumbering numbering(1);
    std::vector<int> items(20000);
    for (size_t i = 0; i < items.size(); ++i) {
        bool fresh = false;
        EXPECT_EQ(numbering.number(&items[i], &fresh), int(i));
        EXPECT_TRUE(fresh);
    }
    // Again in reverse: each is known, with its first number.
    for (size_t i = items.size(); i-- > 0;) {
        bool fresh = true;
        ASSERT_EQ(numbering.number(&items[i], &fresh), int(i));
        EXPECT_FALSE(fresh);
    }
    EXPECT_EQ(numbering.count(), int(items.size()));
    int outside = 0;
    EXPECT_EQ(numbering.find(&outside), -1);
    EXPECT_FALSE(numbering.contains(&outside));
}

TEST(PointerNumbering, NullIsAKeyLikeAnyOther) {
    PointerNumbering set;
    int a = 0;
    EXPECT_TRUE(set.empty());
    EXPECT_FALSE(set.contains(nullptr));
    EXPECT_TRUE(set.insert(&a));
    EXPECT_TRUE(set.insert(nullptr));
    EXPECT_FALSE(set.insert(nullptr));
    EXPECT_EQ(set.find(nullptr), 1);
    EXPECT_EQ(set.find(&a), 0);
    EXPECT_EQ(set.count(), 2);
}

}  // namespace
