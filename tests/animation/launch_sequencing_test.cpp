// Launch sequencing: the sequencing block written and read back; the launch order of every type
// (birth, reversed, random with a seed, the selection either way, the spatial orders); each
// element's window of the transition with overlap, gaps and clumps; and the ease curve's points.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "animation/anim_sequence_params.h"
#include "core/seeded_random.h"
#include "tests/animation/transition_fixture.h"

namespace {

using SP = AnimSequenceParams;

class LaunchSequencingTest : public TransitionSceneTest {
  protected:
    // n letters moving from a row at y = 0 to a row at y = 10, placed as given in the first pose.
    AnimTransition* prepared(int n, const SP& sequencing, std::vector<Vector3> first = {}) {
        word(n);
        if (first.empty()) {
            for (int i = 0; i < n; ++i)
                first.push_back({3.0 * i, 0, 0});
        }
        pose(0, 10, [&](int i) { return placedAt(first[i]); });
        AnimTransition* t = transition(10, 20);
        t->setSequenceParams(sequencing);
        pose(30, 10, [](int i) { return placedAt({3.0 * i, 10, 0}); });
        prepare();
        EXPECT_TRUE(t->isPrepared());
        return t;
    }

    std::vector<int> orderOf(const SP& s, std::vector<Vector3> first = {}) {
        AnimTransition* t = prepared(int(first.empty() ? 5 : first.size()), s, first);
        return lettersOf(*t);
    }
    // The launch order as letter numbers (element 0 is the text's null).
    std::vector<int> lettersOf(const AnimTransition& t) {
        std::vector<int> out;
        for (int32_t e : t.getLaunchOrder())
            out.push_back(e - 1);
        return out;
    }
};

SP launching(int32_t type, int32_t seed = 0) {
    SP s;
    s.launchType = type;
    s.launchSeed = seed;
    return s;
}

SP overlapping(double overlap) {
    SP s;
    s.overlap = overlap;
    return s;
}

}  // namespace

TEST_F(LaunchSequencingTest, TheBlockIsWrittenAndReadBackByName) {
    SP params;
    EXPECT_EQ(blockText(params),
              "begin AnimSequenceParams\n minimizeRotations 1\n blendingRange 0.25\n"
              " launchType \"Birth\"\n launchSeed 0\n overlap 0\n fragOverlapCheck 0\n"
              " fragOverlap 0\n startGaps 0\n endGaps 0\n clumps 0\n startEase 0\n"
              " endEase 0\n easeAmount 50\nend AnimSequenceParams\n");
    params.launchType = SP::kOutIn;
    params.launchSeed = 99;
    params.overlap = 37.5;
    params.minimizeRotations = false;
    SP back;
    EXPECT_EQ(readBlockInto(blockText(params), back).failures, 0);
    EXPECT_TRUE(back == params);
    EXPECT_EQ(blockText(back), blockText(params));

    SP unknown;
    readBlockInto("begin AnimSequenceParams\nlaunchType \"Sideways\"\nend AnimSequenceParams\n",
                  unknown);
    EXPECT_EQ(unknown.launchType, SP::kBirth);
    params.launchType = 4;  // a code without a name is written as Birth
    EXPECT_NE(blockText(params).find("launchType \"Birth\""), std::string::npos);

    SP fine, newer;
    EXPECT_EQ(
        readBlockInto("begin AnimSequenceParams\nanimVersion 5.5\nend AnimSequenceParams\n", fine)
            .failures,
        0);
    EXPECT_GT(
        readBlockInto("begin AnimSequenceParams\nanimVersion 5.6\nend AnimSequenceParams\n", newer)
            .failures,
        0);
    EXPECT_EQ(fake.messages.size(), 1u);
}

TEST_F(LaunchSequencingTest, OrdersByBirthReversedAndRandom) {
    EXPECT_EQ(orderOf(launching(SP::kBirth)), (std::vector<int>{0, 1, 2, 3, 4}));
    startOver();
    EXPECT_EQ(orderOf(launching(SP::kRevBirth)), (std::vector<int>{4, 3, 2, 1, 0}));
    startOver();
    const std::vector<int> random = orderOf(launching(SP::kRandom, 1234));
    startOver();
    EXPECT_EQ(orderOf(launching(SP::kRandom, 1234)), random) << "same seed, same order";
    std::vector<int> sorted = random;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));
    // The shuffle of the stream restarted from seed + 1.
    std::vector<int> want{0, 1, 2, 3, 4};
    seededRandom(1235);
    for (int i = 1; i < 5; ++i) {
        const int j = int(double(seededRandom(0)) * (i + 1));
        if (j != 0) std::swap(want[i], want[i - j]);
    }
    EXPECT_EQ(random, want);
}

TEST_F(LaunchSequencingTest, ASeedThatAsksForOneIsDrawnOnceAndKept) {
    AnimTransition* t = prepared(4, launching(SP::kRandom, 0));
    const int32_t seed = t->getSequenceParams().launchSeed;
    EXPECT_GE(seed, 2);
    const PtrArray<int32_t> order = t->getLaunchOrder();
    t->setNeedsUpdate(true);
    prepare();
    EXPECT_EQ(t->getSequenceParams().launchSeed, seed);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t->getLaunchOrder()[i], order[i]);
}

TEST_F(LaunchSequencingTest, SelectionOrdersTakeTheSelectedFirstAndKeepTheirOrder) {
    word(5);
    pose(0, 10, [](int i) { return placedAt({3.0 * i, 0, 0}); });
    AnimTransition* t = transition(10, 10);
    pose(20, 10, [](int i) { return placedAt({3.0 * i, 5, 0}); });
    t->getSequenceParams().launchType = SP::kSelection;
    scene.addToSelection(letters[3]);
    scene.addToSelection(letters[1]);
    prepare();
    EXPECT_EQ(lettersOf(*t), (std::vector<int>{3, 1, 0, 2, 4}));
    // Kept while not empty, whatever the selection does; reversed on request.
    scene.clearSelection(false);
    t->setNeedsUpdate(true);
    prepare();
    EXPECT_EQ(lettersOf(*t)[0], 3);
    t->reverseLaunchOrder();
    EXPECT_EQ(lettersOf(*t)[0], 4);

    t->clearLaunchOrder();
    t->getSequenceParams().launchType = SP::kRevSelection;
    scene.addToSelection(letters[3]);
    scene.addToSelection(letters[1]);
    t->setNeedsUpdate(true);
    prepare();
    EXPECT_EQ(lettersOf(*t), (std::vector<int>{1, 3, 4, 2, 0}));
    // The evaluation takes the letters in that order (the null keeps its slot).
    EXPECT_EQ(t->getEvaluationOrder()[0], 0);
    EXPECT_EQ(t->getEvaluationOrder()[1], 2);
    EXPECT_EQ(runOf(*t, 1).pathIndex, 0);
    EXPECT_EQ(runOf(*t, 0).pathIndex, 4);
}

TEST_F(LaunchSequencingTest, SpatialOrdersSortByPlaceAndBreakTiesTheSameWayEveryTime) {
    // Letters 2 wide: x of their left edges -1, 5, 2, 11, 8; y of their tops 2, 7, 4, 3, 5.
    const std::vector<Vector3> at{{0, 0, 0}, {6, 5, 0}, {3, 2, 0}, {12, 1, 0}, {9, 3, 0}};
    EXPECT_EQ(orderOf(launching(SP::kLeftRight), at), (std::vector<int>{0, 2, 1, 4, 3}));
    startOver();
    EXPECT_EQ(orderOf(launching(SP::kRightLeft), at), (std::vector<int>{3, 4, 1, 2, 0}));
    startOver();
    EXPECT_EQ(orderOf(launching(SP::kTopBottom), at), (std::vector<int>{1, 4, 2, 3, 0}));
    startOver();
    EXPECT_EQ(orderOf(launching(SP::kBottomTop), at), (std::vector<int>{0, 3, 2, 4, 1}));
    // From the centre of all (x 6, y 3.5, z 0.5) outward: 1 nearest, then 2 and 4 (level), 3, 0.
    startOver();
    const std::vector<int> inOut = orderOf(launching(SP::kInOut), at);
    EXPECT_EQ(inOut.front(), 1);
    EXPECT_EQ(inOut.back(), 0);
    EXPECT_EQ(inOut[3], 3);

    // Three letters on one baseline: level everywhere, so the tie-breaks alone decide, and they
    // depend only on the fixed seed and the places.
    const std::vector<Vector3> level{{0, 0, 0}, {3, 0, 0}, {6, 0, 0}};
    startOver();
    const std::vector<int> ties = orderOf(launching(SP::kTopBottom), level);
    startOver();
    EXPECT_EQ(orderOf(launching(SP::kTopBottom), level), ties);
    std::vector<int> want{0, 1, 2};
    seededRandom(1122455);
    double r[3];
    for (double& v : r)
        v = double(seededRandom(0));
    for (int i = 0; i < 2; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            if (r[j] < r[i]) std::swap(want[i], want[j]);
        }
    }
    EXPECT_EQ(ties, want);
}

TEST_F(LaunchSequencingTest, WindowsShareTheTransitionByOverlap) {
    struct Case {
        double overlap;
        std::vector<std::pair<double, double>> want;
    };
    const Case cases[] = {
        {50, {{0, 0.4}, {0.2, 0.6}, {0.4, 0.8}, {0.6, 1.0}}},
        {0, {{0, 1}, {0, 1}, {0, 1}, {0, 1}}},
        {100, {{0, 0.25}, {0.25, 0.5}, {0.5, 0.75}, {0.75, 1.0}}},
        // Beyond 100 the windows leave gaps between them and the last still ends at 1.
        {200, {{0, 1.0 / 7}, {2.0 / 7, 3.0 / 7}, {4.0 / 7, 5.0 / 7}, {6.0 / 7, 1.0}}},
        // Below 0 (which would run windows backwards or divide by zero) counts as 0.
        {-300, {{0, 1}, {0, 1}, {0, 1}, {0, 1}}},
    };
    for (const Case& c : cases) {
        startOver();
        AnimTransition* t = prepared(4, overlapping(c.overlap));
        for (int e = 0; e < 4; ++e) {
            EXPECT_NEAR(runOf(*t, e).launchStart, c.want[e].first, 1e-12)
                << "overlap " << c.overlap << " element " << e;
            EXPECT_NEAR(runOf(*t, e).launchEnd, c.want[e].second, 1e-12)
                << "overlap " << c.overlap << " element " << e;
        }
    }
}

TEST_F(LaunchSequencingTest, GapsMoveTheEndsAtRandomAndClumpsPullStartsTogether) {
    SP gaps = overlapping(50);
    gaps.startGaps = 40;
    gaps.endGaps = 30;
    AnimTransition* t = prepared(4, gaps);
    // Letter 1 launches in slot 2 (the null takes slot 0).
    seededRandom(2 + 1000);
    const double r = double(seededRandom(0));
    EXPECT_NEAR(runOf(*t, 1).launchStart, 0.2 + (0.5 - 0.01 * 40 * r) * 0.2, 1e-12);
    seededRandom(4 + 2000);
    const double q = double(seededRandom(0));
    EXPECT_NEAR(runOf(*t, 3).launchEnd, std::min(1.0, 1.0 + (0.5 - 0.01 * 30 * q) * 0.2), 1e-12);

    startOver();
    SP clumped = overlapping(100);
    clumped.clumps = 3;
    AnimTransition* c = prepared(6, clumped);
    // Slot 0 is the text's null (it takes part, over the whole transition), then letter e in
    // slot e + 1 with its window [e / 6, (e + 1) / 6]. A clump's leader keeps its start; each
    // follower starts a quarter of the way (the blending range) from the leader's to its own.
    std::vector<double> starts{0.0};
    for (int e = 0; e < 6; ++e)
        starts.push_back(e / 6.0);
    double leader = 0.0;
    int left = -1, followers = 0;
    for (int slot = 0; slot < 7; ++slot) {
        if (left > 0) {
            starts[slot] = leader + (starts[slot] - leader) * 0.25;
            --left;
            ++followers;
        } else {
            seededRandom(slot + 100000);
            left = int((0.5 * double(seededRandom(0)) + 0.75) * 3) - 1;
            leader = starts[slot];
        }
    }
    EXPECT_GT(followers, 0);
    for (int e = 0; e < 6; ++e) {
        EXPECT_NEAR(runOf(*c, e).launchStart, starts[e + 1], 1e-12) << e;
        EXPECT_NEAR(runOf(*c, e).launchEnd, (e + 1) / 6.0, 1e-12) << "ends stay";
    }
}

TEST_F(LaunchSequencingTest, TheEaseCurveHasItsPoints) {
    struct Case {
        double startEase, endEase, amount;
        std::vector<Vector2> want;
    };
    const Case cases[] = {
        {50,
         0,
         0,
         {{0, 0},
          {0, 0},
          {0.33, 0},
          {0.495, 0.495},
          {0.66333, 0.66333},
          {0.83167, 0.83167},
          {1, 1}}},
        {20,
         20,
         60,
         {{0, 0},
          {0.11761, 0},
          {0.17498, 0},
          {0.198, 0.10511},
          {0.39933, 0.36837},
          {0.60067, 0.63163},
          {0.802, 0.89489},
          {0.82502, 0.92498},
          {0.88239, 1},
          {1, 1}}},
        {0, 0, 50, {}},  // no easing: no curve, and the timing does not ask it
    };
    for (const Case& c : cases) {
        AnimTransition t(&scene);
        t.getSequenceParams().startEase = c.startEase;
        t.getSequenceParams().endEase = c.endEase;
        t.getSequenceParams().easeAmount = c.amount;
        t.buildEaseCurve();
        const Curve2& curve = t.getEaseCurve();
        ASSERT_EQ(curve.getPointCount(), int(c.want.size())) << c.startEase;
        for (int i = 0; i < curve.getPointCount(); ++i) {
            EXPECT_NEAR(curve.getPoint(i)[0], c.want[i][0], 1e-5) << c.startEase << " " << i;
            EXPECT_NEAR(curve.getPoint(i)[1], c.want[i][1], 1e-5) << c.startEase << " " << i;
        }
    }
}

TEST_F(LaunchSequencingTest, EachOrderGivesEachLetterTheFramesOfItsPlace) {
    // One after another (overlap 100) over 20 frames (10 to 29, frame f at T = (f - 9) / 21):
    // the letter launched k-th of 4 moves during [k / 4, (k + 1) / 4] of the transition, so it
    // leaves its start at the first frame past T = k / 4 and arrives at the first frame from
    // T = (k + 1) / 4 on.
    const std::vector<Vector3> at{{0, 0, 0}, {3, 0, 0}, {9, 0, 0}, {6, 0, 0}};
    const SP types[] = {launching(SP::kBirth), launching(SP::kRevBirth), launching(SP::kInOut),
                        launching(SP::kRandom, 4321)};
    for (SP s : types) {
        s.overlap = 100;
        startOver();
        AnimTransition* t = prepared(4, s, at);
        const std::vector<int> order = lettersOf(*t);
        for (int k = 0; k < 4; ++k) {
            const int letter = order[k];
            SCOPED_TRACE(std::string(SP::launchTypeName(s.launchType)) + " letter " +
                         std::to_string(letter));
            EXPECT_NEAR(runOf(*t, letter).launchStart, k / 4.0, 1e-12);
            EXPECT_NEAR(runOf(*t, letter).launchEnd, (k + 1) / 4.0, 1e-12);
            const Matrix4 start = runOf(*t, letter).startTransform.getMatrix();
            const Matrix4 end = runOf(*t, letter).endTransform.getMatrix();
            int leaves = -1, arrives = -1;
            for (int f = 10; f <= 30; ++f) {  // 30: T = 1, where the next pose takes over
                const Matrix4 m = matricesAt(*t, f)[letter];
                if (leaves < 0 && !sameBits(m, start)) leaves = f;
                if (arrives < 0 && sameBits(m, end)) arrives = f;
            }
            EXPECT_EQ(leaves, 9 + int(std::floor(21.0 * k / 4.0)) + 1);
            EXPECT_EQ(arrives, 9 + int(std::ceil(21.0 * (k + 1) / 4.0)));
        }
    }
}
