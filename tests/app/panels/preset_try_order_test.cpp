// The TRY button's order: a seeded shuffle of every preset index, kept across rebuilds (new
// presets joining at the end, removed ones leaving), moving on with each try and stepping back
// with Alt.

#include "app/panels/preset_try_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace preset_try_order_test {

TEST(PresetTryOrder, AnEmptyOrderBecomesASeededShuffleOfEveryIndex) {
    for (const int n : {0, 1, 2, 5, 20}) {
        SCOPED_TRACE(n);
        PresetTryOrder order;
        order.fitTo(n, 1234);
        std::vector<int> sorted = order.entries();
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> every(static_cast<size_t>(n));
        std::iota(every.begin(), every.end(), 0);
        EXPECT_EQ(sorted, every);
        EXPECT_EQ(order.position(), 0);
        PresetTryOrder again;
        again.fitTo(n, 1234);
        EXPECT_EQ(again.entries(), order.entries()) << "the same seed, the same order";
    }
    PresetTryOrder a, b;
    a.fitTo(20, 1);
    b.fitTo(20, 2);
    EXPECT_NE(a.entries(), b.entries());
    PresetTryOrder none;
    none.fitTo(0, 1);
    EXPECT_EQ(none.current(), -1);
}

TEST(PresetTryOrder, RebuildsKeepTheOrderAndItsPosition) {
    PresetTryOrder order;
    order.fitTo(5, 99);
    const std::vector<int> shuffled = order.entries();
    order.advance();
    order.advance();
    order.fitTo(5, 7);
    EXPECT_EQ(order.entries(), shuffled) << "the same count changes nothing";
    EXPECT_EQ(order.position(), 2);

    // New presets are tried last.
    order.fitTo(7, 7);
    std::vector<int> grown = shuffled;
    grown.push_back(5);
    grown.push_back(6);
    EXPECT_EQ(order.entries(), grown);

    // Presets that went leave the order; the position moves back when its entry went.
    PresetTryOrder fixed;
    fixed.fitTo(1, 5);
    fixed.fitTo(6, 5);  // 0, 1, 2, 3, 4, 5
    for (int i = 0; i < 5; ++i)
        fixed.advance();  // on 5, the last entry
    fixed.fitTo(5, 5);
    EXPECT_EQ(fixed.entries(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(fixed.position(), 4);
    fixed.fitTo(2, 5);
    EXPECT_EQ(fixed.entries(), (std::vector<int>{0, 1}));
    EXPECT_EQ(fixed.position(), 1) << "a position past the end becomes the last entry";
}

TEST(PresetTryOrder, TriesWrapAndAltStepsBack) {
    struct Case {
        int count, position, afterBack;
    };
    const Case cases[] = {
        {5, 0, 3}, {5, 1, 4}, {5, 2, 0}, {5, 4, 2}, {1, 0, 0}, {2, 0, 0}, {2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " at " << c.position);
        PresetTryOrder order;
        order.fitTo(1, 3);
        order.fitTo(c.count, 3);
        for (int i = 0; i < c.position; ++i)
            order.advance();
        order.stepBack();
        EXPECT_EQ(order.position(), c.afterBack);
    }
    PresetTryOrder order;
    order.fitTo(1, 3);
    order.fitTo(3, 3);
    order.advance();
    order.advance();
    order.advance();
    EXPECT_EQ(order.position(), 0) << "after the last entry the first again";
}

}  // namespace preset_try_order_test
