// ScratchLease: a thread's working storage lent out one holder at a time.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/thread_scratch.h"

namespace {

// A type of its own, so that no other test's leases share the pool.
struct LeaseTestScratch {
    std::vector<int> values;
};

}  // namespace

TEST(ScratchLease, ALeaseGetsBackWhatTheLastOneLeft) {
    const LeaseTestScratch* first = nullptr;
    {
        ScratchLease<LeaseTestScratch> lease;
        lease->values.assign(1000, 7);
        first = &*lease;
    }
    ScratchLease<LeaseTestScratch> again;
    EXPECT_EQ(&*again, first);
    EXPECT_GE(again->values.capacity(), 1000u);
}

TEST(ScratchLease, NestedLeasesHoldDistinctObjectsAndAllComeBack) {
    const LeaseTestScratch* outer = nullptr;
    const LeaseTestScratch* inner = nullptr;
    {
        ScratchLease<LeaseTestScratch> a;
        ScratchLease<LeaseTestScratch> b;
        EXPECT_NE(&*a, &*b);
        a->values.assign(3, 1);
        b->values.assign(5, 2);
        EXPECT_EQ(a->values, std::vector<int>(3, 1));  // b did not write into a's storage
        outer = &*a;
        inner = &*b;
    }
    // Both went back to the thread: two leases at once get those two, none made anew.
    ScratchLease<LeaseTestScratch> c;
    ScratchLease<LeaseTestScratch> d;
    EXPECT_TRUE((&*c == outer && &*d == inner) || (&*c == inner && &*d == outer));
}

TEST(ScratchLease, AnotherThreadNeverGetsThisThreadsObject) {
    const LeaseTestScratch* idleHere = nullptr;
    {
        ScratchLease<LeaseTestScratch> lease;
        lease->values.assign(4, 1);
        idleHere = &*lease;
    }
    // This thread's object now waits idle; a lease on another thread must make its own.
    const LeaseTestScratch* there = nullptr;
    bool startedEmpty = false;
    std::thread([&] {
        ScratchLease<LeaseTestScratch> lease;
        there = &*lease;
        startedEmpty = lease->values.empty();
    }).join();
    EXPECT_NE(there, idleHere);
    EXPECT_TRUE(startedEmpty);
    ScratchLease<LeaseTestScratch> back;
    EXPECT_EQ(&*back, idleHere);
    EXPECT_EQ(back->values, std::vector<int>(4, 1));
}
