// A transition at a frame: its path begins exactly at the previous pose's transforms and ends at
// the next pose's; the timing of each element within its window; straight and bowed paths and
// the arch's side, against hand computation; the same frame reached in order, backwards, shuffled
// or first after a fresh preparation, bit for bit; smoothing paths that join through a pose; and
// bad input (no frames, missing poses, elements in one pose only, settings that are not numbers).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/vector_ops.h"
#include "tests/animation/transition_fixture.h"

namespace {

using PA = AnimPathAction;
using SP = AnimSequenceParams;

void expectNearMatrices(const std::vector<Matrix4>& got, const std::vector<Matrix4>& want,
                        double tol, const std::string& what) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(got[i].m[k], want[i].m[k], tol)
                << what << " element " << i << " [" << k << "]";
    }
}

class TransitionEvaluationTest : public TransitionSceneTest {
  protected:
    // n letters from a row (turned a little each) to a higher, spread, scaled row; the
    // transition covers frames 10 to 10 + duration - 1.
    AnimTransition* flyIn(int n, int duration = 10,
                          const std::function<void(AnimTransition&)>& settings = {}) {
        word(n);
        pose(0, 10, [](int i) { return placedAt({2.0 * i, 0, 0}, {0, 15.0 * i, 0}); });
        AnimTransition* t = transition(10, duration);
        pose(10 + duration, 10, [](int i) {
            return placedAt({5.0 * i - 4, 8, -3.0 * i}, {20, -30.0 * i, 0}, {1.5, 1.5, 1.5});
        });
        if (settings) settings(*t);
        prepare();
        return t;
    }
    AnimPose& previousPose() { return *static_cast<AnimPose*>(segments[0]); }
    AnimPose& nextPose() { return *static_cast<AnimPose*>(segments[2]); }

    // One letter from the origin to the point, frames 10 to 18: frame 10 + k is at T = (k + 1)
    // / 10.
    AnimTransition* oneLetterTo(const Vector3& end,
                                const std::function<void(AnimTransition&)>& settings = {}) {
        startOver();
        word(1);
        pose(0, 10, [](int) { return placedAt({0, 0, 0}); });
        AnimTransition* t = transition(10, 9);
        pose(19, 10, [&](int) { return placedAt(end, {0, 90, 0}); });
        if (settings) settings(*t);
        prepare();
        return t;
    }
    Vector3 translateAt(AnimTransition& t, double frame) {
        t.evaluateAt(frame, false, false);
        return letters[0]->getTransform().getTranslate();
    }
};

}  // namespace

TEST_F(TransitionEvaluationTest, ThePathBeginsAtThePreviousPoseAndEndsAtTheNext) {
    for (bool bowed : {false, true}) {
        startOver();
        AnimTransition* t = flyIn(5, 10, [bowed](AnimTransition& tr) {
            if (bowed) tr.getPath().bowAmount = 80;
            tr.getSequenceParams().overlap = 50;
            tr.getSequenceParams().startEase = 30;
            tr.getPathAction().actionType = PA::kFreeTumble;
            tr.getPathAction().amount1 = 200;
        });
        ASSERT_TRUE(t->isPrepared());
        // T = 0 at the frame before the transition (the previous pose's last), 1 at the frame
        // after it (the next pose's first).
        const std::vector<Matrix4> from = matricesAt(previousPose(), 9);
        expectNearMatrices(matricesAt(*t, 9), from, 1e-9, "start");
        const std::vector<Matrix4> to = matricesAt(nextPose(), 20);
        expectNearMatrices(matricesAt(*t, 20), to, 1e-9, "end");
        // Inside, every frame is on its way: neither pose.
        const std::vector<Matrix4> mid = matricesAt(*t, 15);
        EXPECT_GT(std::fabs(mid[2].m[12] - from[2].m[12]), 0.1);
        EXPECT_GT(std::fabs(mid[2].m[12] - to[2].m[12]), 0.1);
    }
}

TEST_F(TransitionEvaluationTest, EachElementKeepsToItsWindow) {
    // Four letters with overlap 50: the second's window is [0.2, 0.6]. Frames 10 to 28 (19
    // frames) put frame f at T = (f - 9) / 20.
    AnimTransition* t = flyIn(4, 19, [](AnimTransition& tr) {
        tr.getSequenceParams().overlap = 50;
        tr.getPathAction().startTime = 50;
        tr.getPathAction().endTime = 100;
    });
    const AnimTransition::ElementRun& run = runOf(*t, 1);
    ASSERT_NEAR(run.launchStart, 0.2, 1e-12);
    ASSERT_NEAR(run.launchEnd, 0.6, 1e-12);
    AnimTransition::Progress p;
    t->computeElementTiming(10, 2, p, false);
    EXPECT_DOUBLE_EQ(p.T, 1.0 / 20);
    EXPECT_EQ(p.U, 0.0);
    t->computeElementTiming(17, 2, p, false);
    EXPECT_NEAR(p.U, 0.5, 1e-12);
    EXPECT_NEAR(p.A, 0.0, 1e-12);
    t->computeElementTiming(19, 2, p, false);
    EXPECT_NEAR(p.U, 0.75, 1e-12);
    EXPECT_NEAR(p.A, 0.5, 1e-12);  // the action's window is the second half of the journey

    // Before its window the letter is exactly at its start, after it exactly at its end.
    const Transform& start = run.startTransform;
    const Transform& end = run.endTransform;
    EXPECT_TRUE(sameBits(matricesAt(*t, 13)[1], start.getMatrix()));
    EXPECT_TRUE(sameBits(matricesAt(*t, 21)[1], end.getMatrix()));
    EXPECT_TRUE(sameBits(matricesAt(*t, 28)[1], end.getMatrix()));
}

TEST_F(TransitionEvaluationTest, StraightAndBowedPathsAgainstHandComputation) {
    // Straight: the letter moves along the line at its progress.
    AnimTransition* t = oneLetterTo({0, 0, -10});
    for (int k = 0; k < 9; ++k) {
        const Vector3 at = translateAt(*t, 10 + k);
        EXPECT_NEAR(at[0], 0, 1e-12);
        EXPECT_NEAR(at[2], -(k + 1.0), 1e-6) << k;
    }
    // The rotation blends with the progress: halfway, half the turn.
    translateAt(*t, 14);
    EXPECT_NEAR(letters[0]->getTransform().getRotate()[1], 45, 1e-9);

    // Bowed by 100: the bow's inner points stand h above the line (the point (1, 0) turned by
    // 100 x 0.9 less asin 0.25, lifted so that no bow is straight), and a symmetric bow peaks
    // halfway at three quarters of that, scaled by the distance.
    const double th = (90.0 - std::asin(0.25) * 57.29577951308232) * 0.01745329278;
    const double h = std::sin(th) + (0.75 - std::cos(th)) + 0.25;
    t = oneLetterTo({0, 0, -10}, [](AnimTransition& tr) { tr.getPath().bowAmount = 100; });
    Vector3 mid = translateAt(*t, 14);
    EXPECT_NEAR(mid[0], 0, 1e-6);
    EXPECT_NEAR(mid[1], 10 * 0.75 * h, 1e-5);
    EXPECT_NEAR(mid[2], -5, 1e-5);

    // Turned a quarter about the line the bow lies to one side; a reversed arch puts it on the
    // other, and so does travelling the other way along z.
    auto sideways = [](AnimTransition& tr) {
        tr.getPath().bowAmount = 100;
        tr.getPath().bowDirection = 90;
    };
    t = oneLetterTo({0, 0, -10}, sideways);
    const double side = translateAt(*t, 14)[0];
    EXPECT_NEAR(std::fabs(side), 10 * 0.75 * h, 1e-5);
    t = oneLetterTo({0, 0, -10}, [&](AnimTransition& tr) {
        sideways(tr);
        tr.getElementCaches()[1]->setReverseArch(true);
    });
    EXPECT_NEAR(translateAt(*t, 14)[0], -side, 1e-9);
    t = oneLetterTo({0, 0, 10}, sideways);
    EXPECT_NEAR(translateAt(*t, 14)[0], side, 1e-5) << "ahead in z: the arch reverses";
}

TEST_F(TransitionEvaluationTest, AnyFrameEqualsTheSameFrameReachedAnotherWay) {
    struct Case {
        const char* name;
        std::function<void(AnimTransition&)> settings;
    };
    auto action = [](int32_t type, double amount) {
        return [type, amount](AnimTransition& t) {
            t.getPathAction().actionType = type;
            t.getPathAction().amount1 = amount;
            t.getPathAction().amount2 = 4;
            t.getPathAction().randomSeed = 17;
        };
    };
    const Case cases[] = {
        {"bowed, staggered, eased, gapped, clumped, tumbling",
         [&](AnimTransition& t) {
             action(PA::kFreeTumble, 270)(t);
             t.getPath().bowAmount = 60;
             t.getPath().twist = 90;
             SP& s = t.getSequenceParams();
             s.overlap = 60;
             s.startEase = 30;
             s.endEase = 40;
             s.startGaps = 30;
             s.endGaps = 20;
             s.clumps = 2;
         }},
        {"wandering and tumbling with a fade",
         [&](AnimTransition& t) {
             action(PA::kPathFreeWanderTumble2, 120)(t);
             t.getVis().setVisType(AnimVis::kFadeOn);
             t.getVis().setEndTime(60);
         }},
        {"following the path", action(PA::kFollow3DTwirl, 45)},
        {"facing the camera", action(PA::kFaceCamera, 0)},
        {"spinning about the common centre",
         [&](AnimTransition& t) {
             action(PA::kSpin, 200)(t);
             t.getPathAction().useCommonCenter = true;
         }},
        {"settling later than the sequencing blends",
         [&](AnimTransition& t) {
             action(PA::kPitch, 100)(t);
             t.getPathAction().blendingRange = 0.1;
             t.getSequenceParams().blendingRange = 0.4;
         }},
        {"random order and random bow directions",
         [&](AnimTransition& t) {
             action(PA::kPathWander, 0)(t);
             t.getSequenceParams().launchType = SP::kRandom;
             t.getSequenceParams().launchSeed = 555;
             t.getPath().bowAmount = 40;
             t.getPath().bowDirectionStyle = AnimPath::kRandom;
             t.getPath().bowDirectionStyleSeed = 8;
         }},
        {"older data", [&](AnimTransition& t) { action(PA::kFreeTumble, 90)(t); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        camera("cam")->getTransform() = placedAt({0, 10, 50});
        AnimTransition* t = flyIn(6, 24, c.settings);
        if (std::string(c.name) == "older data") {
            // Version 3 data evaluates its action by the older rules.
            readBlockInto("begin AnimTransition\nanimVersion 3.0\nend AnimTransition\n", *t);
            t->setNeedsUpdate(true);
            prepare();
        }
        std::vector<int> frames;
        for (int f = 9; f <= 34; ++f)
            frames.push_back(f);
        std::vector<std::vector<Matrix4>> forward(frames.size());
        for (size_t i = 0; i < frames.size(); ++i)
            forward[i] = matricesAt(*t, frames[i]);

        auto expectSame = [&](const std::vector<size_t>& order, const char* way) {
            for (size_t i : order) {
                const std::vector<Matrix4> got = matricesAt(*t, frames[i]);
                for (size_t e = 0; e < got.size(); ++e) {
                    EXPECT_TRUE(finiteMatrix(got[e]));
                    EXPECT_TRUE(sameBits(got[e], forward[i][e]))
                        << way << ": frame " << frames[i] << " element " << e;
                }
            }
        };
        std::vector<size_t> order(frames.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::reverse(order.begin(), order.end());
        expectSame(order, "backwards");
        std::shuffle(order.begin(), order.end(), std::mt19937(20240611));
        expectSame(order, "shuffled");
        // Prepared afresh and reached first in the middle.
        t->setNeedsUpdate(true);
        prepare();
        expectSame(order, "after a fresh preparation");
        // Motion-blur fractions too.
        const std::vector<Matrix4> a = matricesAt(*t, 17.25);
        matricesAt(*t, 30);
        const std::vector<Matrix4> b = matricesAt(*t, 17.25);
        for (size_t e = 0; e < a.size(); ++e)
            EXPECT_TRUE(sameBits(a[e], b[e]));
    }
}

TEST_F(TransitionEvaluationTest, SmoothingPathsJoinThroughThePoses) {
    // A letter through (0, 0, 0), (10, 0, 0) and (20, 10, 0), two smoothed transitions of 20
    // frames. Where they meet at the middle pose the position is the pose's (within 1e-9), and
    // the direction of travel is the same on both sides: the curves' end tangents both run along
    // the line between the poses either side of the joint, (2, 1, 0) / sqrt 5 (within 1e-9).
    // Finite differences over 1/1000 of a journey on each side agree within 2 degrees: the
    // length tables hold one sample per frame, so a difference at the joint follows a chord of
    // the table, which leaves the tangent by under a degree on each side here.
    word(1);
    pose(0, 10, [](int) { return placedAt({0, 0, 0}); });
    AnimTransition* first = transition(10, 20);
    pose(30, 10, [](int) { return placedAt({10, 0, 0}); });
    AnimTransition* second = transition(40, 20);
    pose(60, 10, [](int) { return placedAt({20, 10, 0}); });
    first->setDoAutoSmooth(true);
    second->setDoAutoSmooth(true);
    prepare();
    ASSERT_TRUE(first->isPrepared() && second->isPrepared());
    auto atProgress = [&](AnimTransition& t, double U) {
        // T = (f - fs + 1) / (d + 1) with no ease and the window [0, 1].
        return translateAt(t, t.getFrameStart() - 1 + U * (t.getDuration() + 1));
    };
    const Vector3 joint{10, 0, 0};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(atProgress(*first, 1.0)[k], joint[k], 1e-9);
        EXPECT_NEAR(atProgress(*second, 0.0)[k], joint[k], 1e-9);
    }
    const double h = 1e-3;
    const Vector3 in = normalizeVector3(subtractVectors3(joint, atProgress(*first, 1.0 - h)));
    const Vector3 out = normalizeVector3(subtractVectors3(atProgress(*second, h), joint));
    auto degreesBetween = [](const Vector3& a, const Vector3& b) {
        return std::acos(std::min(1.0, dotVector3(a, b))) * 57.29577951308232;
    };
    const Vector3 along = normalizeVector3({2, 1, 0});
    EXPECT_LT(degreesBetween(in, out), 2.0);
    EXPECT_LT(degreesBetween(in, along), 1.0);
    EXPECT_LT(degreesBetween(out, along), 1.0);
    Vector3 point, endTangent, startTangent;
    first->getSmoothingPaths()[1][1].pointAtFraction(point, 1.0, &endTangent, nullptr);
    second->getSmoothingPaths()[1][1].pointAtFraction(point, 0.0, &startTangent, nullptr);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(endTangent[k], along[k], 1e-9);
        EXPECT_NEAR(startTangent[k], along[k], 1e-9);
    }

    // The control points of the translate path with poses on both sides beyond.
    startOver();
    word(1);
    pose(0, 5, [](int) { return placedAt({-10, 0, 0}); });
    transition(5, 5);
    pose(10, 5, [](int) { return placedAt({0, 0, 0}); });
    AnimTransition* t = transition(15, 5);
    pose(20, 5, [](int) { return placedAt({10, 0, 0}); });
    transition(25, 5);
    pose(30, 5, [](int) { return placedAt({20, 0, 0}); });
    t->setDoAutoSmooth(true);
    prepare();
    const SmoothingPath& translate = t->getSmoothingPaths()[1][1];  // letter 0's translate
    const double want[] = {0, 3.875, 6.125, 10};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(translate.getControlPoint(i)[0], want[i], 1e-12) << i;
}

TEST_F(TransitionEvaluationTest, WithoutAPoseOnEachSideNothingIsPrepared) {
    word(2);
    AnimTransition* lone = transition(0, 10);
    pose(10, 5, [](int i) { return placedAt({1.0 * i, 0, 0}); });
    EXPECT_EQ(lone->applyToScene(segments, 0, 0), -1);
    EXPECT_FALSE(lone->isPrepared());
    EXPECT_TRUE(lone->getNeedsUpdate());
    letters[0]->getTransform() = placedAt({42, 0, 0});
    EXPECT_EQ(lone->evaluateAt(5, false, false), 0);
    EXPECT_EQ(letters[0]->getTransform().getTranslate()[0], 42) << "never prepared: left alone";

    AnimTransition* second = transition(15, 5);  // after the pose, at the end of the track
    EXPECT_EQ(second->applyToScene(segments, 2, 0), -1);
    AnimTransition* third = transition(20, 5);  // next to another transition
    pose(25, 5, [](int) { return placedAt({0, 0, 0}); });
    EXPECT_EQ(second->applyToScene(segments, 2, 0), -1);
    EXPECT_EQ(third->applyToScene(segments, 3, 0), -1);
}

TEST_F(TransitionEvaluationTest, TransitionsOfNoFramesOrOneFrame) {
    AnimTransition* none = flyIn(2, 0);
    EXPECT_FALSE(none->isPrepared());
    letters[0]->getTransform() = placedAt({42, 0, 0});
    none->evaluateAt(10, false, false);
    EXPECT_EQ(letters[0]->getTransform().getTranslate()[0], 42);

    startOver();
    AnimTransition* one = flyIn(2, 1);
    ASSERT_TRUE(one->isPrepared());
    const std::vector<Matrix4> at = matricesAt(*one, 10);  // halfway: T = 1 / 2
    const std::vector<Matrix4> from = matricesAt(previousPose(), 9);
    const std::vector<Matrix4> to = matricesAt(nextPose(), 11);
    EXPECT_NEAR(at[1].m[12], (from[1].m[12] + to[1].m[12]) / 2, 1e-6);  // by length
}

TEST_F(TransitionEvaluationTest, ElementsInOnlyOnePoseComeFromAndGoToTheirOwnPlace) {
    word(4);
    // The first pose holds letters 0 to 2, the second letters 1 to 3; the transition all four.
    PtrArray<DAGNode*> firstThree, lastThree;
    firstThree.append(text);
    lastThree.append(text);
    for (int i = 0; i < 3; ++i) {
        firstThree.append(letters[i]);
        lastThree.append(letters[i + 1]);
    }
    // Each letter's pivot at its box's centre, as letters have it.
    for (int i = 0; i < 4; ++i) {
        letters[i]->getTransform() = placedAt({3.0 * i, 4, 0}, {0, 0, 30});
        letters[i]->getTransform().setOrigin({0, 1, 0.5});
    }
    auto* a = new AnimPose(&scene);
    a->setFrameStart(0);
    a->setDuration(10);
    a->setObjectElements(firstThree);
    segments.append(a);
    AnimTransition* t = transition(10, 10);
    auto* b = new AnimPose(&scene);
    b->setFrameStart(20);
    b->setDuration(10);
    b->setObjectElements(lastThree);
    segments.append(b);
    prepare();
    ASSERT_TRUE(t->isPrepared());
    // The arriving letter starts at its own place (no transform of its own, pivot at its
    // centre); the leaving letter ends at its own place too.
    const std::vector<Matrix4> start = matricesAt(*t, 9);
    EXPECT_TRUE(start[3].isIdentity());
    EXPECT_EQ(runOf(*t, 3).startTransform.getOrigin(), (Vector3{0, 1, 0.5}));
    EXPECT_TRUE(matricesAt(*t, 20)[0].isIdentity());
    for (int f = 9; f <= 20; ++f) {
        for (const Matrix4& m : matricesAt(*t, f))
            EXPECT_TRUE(finiteMatrix(m)) << f;
    }
}

TEST_F(TransitionEvaluationTest, SettingsThatAreNotNumbersNeverGiveATransformThatIsNot) {
    const double nan = std::nan("");
    AnimTransition* t = flyIn(5, 12, [nan](AnimTransition& tr) {
        SP& s = tr.getSequenceParams();
        s.overlap = nan;
        s.startGaps = 1e300;
        s.endGaps = nan;
        s.clumps = 1e300;
        s.startEase = nan;
        s.endEase = 1e9;
        s.easeAmount = -1e300;
        s.blendingRange = nan;
        AnimPath& p = tr.getPath();
        p.bowAmount = nan;
        p.twist = 1e300;
        p.bowCenter = -INFINITY;
        PA& a = tr.getPathAction();
        a.actionType = PA::kPathFreeWanderTumble2;
        a.amount1 = 1e300;
        a.amount2 = nan;
        a.startTime = nan;
        a.blendingRange = -5;
        tr.getVis().setVisType(AnimVis::kFadeOff);
        tr.getVis().setStartTime(nan);
    });
    ASSERT_TRUE(t->isPrepared());
    for (double f : {9.0, 10.0, 13.5, 17.0, 21.0, 22.0, nan, 1e300, -1e300}) {
        for (const Matrix4& m : matricesAt(*t, f))
            EXPECT_TRUE(finiteMatrix(m)) << f;
        for (DAGNode* l : letters)
            EXPECT_TRUE(std::isfinite(static_cast<Object*>(l)->getOpacity())) << f;
    }
    for (const AnimTransition::ElementRun& run : t->getElementRuns()) {
        EXPECT_TRUE(run.launchStart >= 0 && run.launchStart <= 1);
        EXPECT_TRUE(run.launchEnd >= 0 && run.launchEnd <= 1);
    }
}

TEST_F(TransitionEvaluationTest, StartsOnlyStillElementsAndHiddenOnes) {
    AnimTransition* t = flyIn(4);
    const Transform start0 = runOf(*t, 0).startTransform;
    // startOnly: every element at its start, whatever the frame; with the tweak when asked.
    cacheOf(*t, 0).setTweakTransform(placedAt({0, 1, 0}));
    t->evaluateAt(15, true, false);
    EXPECT_TRUE(letters[0]->getTransform() == start0);
    t->evaluateAt(15, true, true);
    EXPECT_EQ(letters[0]->getTransform().getTranslate()[1], start0.getTranslate()[1] + 1);

    // Turning about the common centre does not take the letters off their starts either.
    t->getPathAction().actionType = PA::kSpin;
    t->getPathAction().amount1 = 90;
    t->getPathAction().useCommonCenter = true;
    t->setNeedsUpdate(true);
    prepare();
    t->evaluateAt(15, true, false);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(letters[i]->getTransform() == runOf(*t, i).startTransform) << i;

    // A letter that is not animated stays at its start.
    cacheOf(*t, 1).setIsAnimated(false);
    t->setNeedsUpdate(true);
    prepare();
    EXPECT_TRUE(sameBits(matricesAt(*t, 15)[1], runOf(*t, 1).startTransform.getMatrix()));

    // A hidden letter is not moved unless selected.
    letters[2]->setVisible(false);
    letters[2]->getTransform() = placedAt({99, 0, 0});
    t->evaluateAt(15, false, false);
    EXPECT_EQ(letters[2]->getTransform().getTranslate()[0], 99);
    scene.addToSelection(letters[2]);
    t->evaluateAt(15, false, false);
    EXPECT_NE(letters[2]->getTransform().getTranslate()[0], 99);
}
