// The shading's inline list: elements beyond the inline part spill to the heap and still read
// back in the order they were pushed.

#include "materials/inline_list.h"

#include <gtest/gtest.h>

TEST(InlineList, KeepsOrderAcrossTheInlinePartAndTheSpill) {
    InlineList<int, 4> list;
    EXPECT_TRUE(list.empty());
    for (int i = 0; i < 11; ++i) {
        list.push(100 + i);
        EXPECT_EQ(list.count(), i + 1);
        EXPECT_EQ(list.back(), 100 + i) << "after " << i + 1 << " pushes";
    }
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(list[i], 100 + i) << "element " << i;
    // Written through the index, on either side of the spill.
    list[2] = -2;
    list[9] = -9;
    EXPECT_EQ(list[2], -2);
    EXPECT_EQ(list[9], -9);
    EXPECT_EQ(list[3], 103);
    EXPECT_EQ(list[4], 104);
}
