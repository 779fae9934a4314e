#include "core/seeded_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <thread>
#include <vector>

namespace {

// The expected numbers come from a separate straightforward implementation of the subtractive
// generator (integer table arithmetic, the result mj / 1e9 rounded to single precision): the
// seeded call and the next five calls with 0.
struct Sequence {
    int32_t seed;
    float values[6];
};

const Sequence kSequences[] = {
    {1,
     {0x1.316282p-2f, 0x1.6e241ap-1f, 0x1.0e8248p-5f, 0x1.bfb084p-1f, 0x1.1181eep-1f,
      0x1.435f46p-1f}},
    {-7,
     {0x1.c4a1fcp-1f, 0x1.15a1e8p-4f, 0x1.a627fep-1f, 0x1.75f682p-2f, 0x1.974a0ap-2f,
      0x1.d059d2p-1f}},
    {12345,
     {0x1.b8a17p-1f, 0x1.d9d684p-1f, 0x1.ac185p-2f, 0x1.2896c2p-2f, 0x1.23522cp-3f,
      0x1.cc671ap-2f}},
    {INT32_MIN,
     {0x1.4218d0p-1f, 0x1.5ca5a6p-3f, 0x1.be29bcp-2f, 0x1.856610p-1f, 0x1.a43846p-1f,
      0x1.335aa6p-1f}},
};

TEST(SeededRandom, PinnedSequences) {
    for (const Sequence& s : kSequences) {
        EXPECT_EQ(seededRandom(s.seed), s.values[0]) << "seed " << s.seed;
        for (int i = 1; i < 6; ++i) {
            EXPECT_EQ(seededRandom(0), s.values[i]) << "seed " << s.seed << " draw " << i;
        }
    }
}

TEST(SeededRandom, ReseedingRestartsAndZeroContinues) {
    // Reseeding in the middle of a stream starts it over; 0 goes on past the pinned numbers.
    seededRandom(12345);
    seededRandom(0);
    EXPECT_EQ(seededRandom(1), kSequences[0].values[0]);
    for (int i = 1; i < 6; ++i)
        seededRandom(0);
    EXPECT_EQ(seededRandom(0), 0x1.c8350ep-1f);
    EXPECT_EQ(seededRandom(0), 0x1.07ba94p-2f);
    EXPECT_EQ(seededRandom(0), 0x1.dcff48p-1f);
    // A seed and its negation give the same stream.
    EXPECT_EQ(seededRandom(-1), kSequences[0].values[0]);
    EXPECT_EQ(seededRandom(0), kSequences[0].values[1]);
}

TEST(SeededRandom, ValuesStayInUnitInterval) {
    seededRandom(99);
    for (int i = 0; i < 200000; ++i) {
        float v = seededRandom(0);
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
    }
}

// Draw 1621225 after seed 49 is 999999994 / 1e9, which rounds to 1.0f in single precision; it
// comes back as the largest float below 1 instead.
TEST(SeededRandom, NumbersThatRoundUpToOneStayBelowIt) {
    seededRandom(49);
    for (int i = 1; i < 1621225; ++i)
        seededRandom(0);
    EXPECT_EQ(seededRandom(0), 0x1.fffffep-1f);
}

// Callers on several threads share the one stream: together they draw exactly the numbers one
// caller would have drawn, none lost or repeated.
TEST(SeededRandom, ThreadsShareOneStream) {
    constexpr int kThreads = 4;
    constexpr int kDraws = 5000;
    std::vector<float> sequential;
    sequential.push_back(seededRandom(4242));
    for (int i = 1; i < kThreads * kDraws; ++i)
        sequential.push_back(seededRandom(0));

    std::vector<std::vector<float>> drawn(kThreads);
    float first = seededRandom(4242);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&drawn, t] {
            for (int i = 0; i < kDraws - (t == 0 ? 1 : 0); ++i)
                drawn[t].push_back(seededRandom(0));
        });
    }
    for (auto& thread : threads)
        thread.join();
    std::vector<float> all{first};
    for (const auto& d : drawn)
        all.insert(all.end(), d.begin(), d.end());
    std::sort(all.begin(), all.end());
    std::sort(sequential.begin(), sequential.end());
    EXPECT_EQ(all, sequential);
}

}  // namespace
