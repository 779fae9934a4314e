#include "core/pointer_set.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_set>
#include <vector>

namespace {

// Random inserts and erases of pointers into a few arrays (neighbouring addresses crowd into
// neighbouring slots), checked after every step against a node-based set: an erase that shifted
// a run back wrongly leaves a member unfindable, or a stale copy findable, at some later step.
TEST(PointerSet, RandomInsertsAndErasesAgreeWithANodeBasedSet) {
    struct Case {
        const char* what;
        size_t pool;      // distinct pointers to draw from
        int steps;
        double eraseShare;  // of the steps that erase
        size_t expected;  // the size asked for at construction
    } cases[] = {
        {"a small pool churned in a small table", 40, 20000, 0.5, 0},
        {"a large pool mostly growing", 30000, 60000, 0.25, 0},
        {"a large pool started at its size", 30000, 60000, 0.5, 30000},
        {"a pool emptied about as fast as it fills", 5000, 50000, 0.55, 0},
    };
    std::mt19937 random(73);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> pool(c.pool);
        PointerSet set(c.expected);
        std::unordered_set<const void*> model;
        std::uniform_int_distribution<size_t> pick(0, c.pool - 1);
        std::uniform_real_distribution<double> share(0.0, 1.0);
        int disagreements = 0;
        for (int step = 0; step < c.steps && disagreements < 5; ++step) {
            const void* key = &pool[pick(random)];
            if (share(random) < c.eraseShare) {
                const bool expected = model.erase(key) > 0;
                if (set.erase(key) != expected) ++disagreements;
            } else {
                const bool expected = model.insert(key).second;
                if (set.insert(key) != expected) ++disagreements;
            }
            const void* probe = &pool[pick(random)];
            if (set.contains(probe) != (model.count(probe) > 0)) ++disagreements;
            if (set.size() != model.size()) ++disagreements;
        }
        EXPECT_EQ(disagreements, 0);
        // At the end every pointer of the pool answers as the model does.
        for (const double& item : pool)
            ASSERT_EQ(set.contains(&item), model.count(&item) > 0);
    }
}

TEST(PointerSet, EmptiedSetsStartOverAndNullIsNeverAMember) {
    std::vector<int> items(5000);
    PointerSet set;
    EXPECT_TRUE(set.empty());
    EXPECT_FALSE(set.contains(&items[0]));
    EXPECT_FALSE(set.erase(&items[0]));
    EXPECT_FALSE(set.insert(nullptr));
    EXPECT_FALSE(set.contains(nullptr));
    EXPECT_FALSE(set.erase(nullptr));
    // Emptied after it grew large, and after it stayed small: it takes pointers again either way.
    for (size_t round : {items.size(), size_t(10)}) {
        for (size_t i = 0; i < round; ++i)
            EXPECT_TRUE(set.insert(&items[i]));
        EXPECT_EQ(set.size(), round);
        set.clear();
        EXPECT_TRUE(set.empty());
        EXPECT_FALSE(set.contains(&items[0]));
        EXPECT_TRUE(set.insert(&items[round - 1]));
        EXPECT_TRUE(set.contains(&items[round - 1]));
        EXPECT_FALSE(set.contains(&items[0]));
        set.clear();
    }
}

}  // namespace
