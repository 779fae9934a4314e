// A hand tweak through the element evaluations of a pose and of a transition: a pose shows its
// arrangement with the tweak whatever the evaluation asks for, the start alone with the tweak
// only when asked; a transition sets off from the first pose with its tweak and arrives at the
// second with its tweak; and letters that hang under their track's node, as in the program, travel
// between the two, their distance to the end falling frame by frame.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/animation/transition_fixture.h"

namespace anim_tweak_evaluation_test {

constexpr double kTol = 1e-9;

// A tweak as it adds onto a transform: origin, translate and rotate added, scale multiplied.
Transform tweaked(Transform t, const Transform& tweak) {
    const Vector3 o = t.getOrigin(), to = tweak.getOrigin();
    const Vector3 p = t.getTranslate(), tp = tweak.getTranslate();
    const Vector3 r = t.getRotate(), tr = tweak.getRotate();
    const Vector3 s = t.getScale(), ts = tweak.getScale();
    t.setOrigin({o[0] + to[0], o[1] + to[1], o[2] + to[2]});
    t.setTranslate({p[0] + tp[0], p[1] + tp[1], p[2] + tp[2]});
    t.setRotate({r[0] + tr[0], r[1] + tr[1], r[2] + tr[2]});
    t.setScale({s[0] * ts[0], s[1] * ts[1], s[2] * ts[2]});
    return t;
}

void expectTransform(const Transform& got, const Transform& want, const std::string& what) {
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(got.getOrigin()[k], want.getOrigin()[k], kTol) << what << " origin " << k;
        EXPECT_NEAR(got.getTranslate()[k], want.getTranslate()[k], kTol) << what << " translate " << k;
        EXPECT_NEAR(got.getRotate()[k], want.getRotate()[k], kTol) << what << " rotate " << k;
        EXPECT_NEAR(got.getScale()[k], want.getScale()[k], kTol) << what << " scale " << k;
    }
}

double distance(const Vector3& a, const Vector3& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

class TweakEvaluationTest : public TransitionSceneTest {
  protected:
    // Two letters: a pose over frames 0 to 9, a transition over 10 to 19 and a pose over 20 to
    // 29, the second pose lifting the letters; a tweak on letter 0 in each pose.
    void SetUp() override {
        word(2);
        pose(0, 10, [](int i) { return placedAt({3.0 * i, 0, 0}); });
        transition(10, 10);
        pose(20, 10, [](int i) { return placedAt({3.0 * i, 6, -2}, {0, 30, 0}); });
        first().getElementCaches()[1]->setTweakTransform(firstTweak);
        second().getElementCaches()[1]->setTweakTransform(secondTweak);
        prepare();
    }
    AnimPose& first() { return *static_cast<AnimPose*>(segments[0]); }
    AnimTransition& between() { return *static_cast<AnimTransition*>(segments[1]); }
    AnimPose& second() { return *static_cast<AnimPose*>(segments[2]); }
    // The pose's own placement of letter 0: its arranged transform, or its start before any.
    static Transform arranged(AnimPose& pose) {
        const AnimElementCache& cache = *pose.getElementCaches()[1];
        return cache.getPoseTransforms().count() > 0 ? cache.getPoseTransforms()[0]
                                                     : cache.getStartTransform();
    }

    const Transform firstTweak = [] {
        Transform t = placedAt({-30, 2, 1}, {0, 20, 10}, {2, 1, 1});
        t.setOrigin({0.5, 0, 0});
        return t;
    }();
    const Transform secondTweak = placedAt({0, 0, 4}, {0, -15, 0}, {1, 1.5, 1});
};

// Letter 0's transform by the segment's own element evaluation (a pose's or a transition's).
Transform letterAt(AnimTrackSegment& segment, double frame, bool startOnly, bool withTweak) {
    AnimElementCache& cache = *segment.getElementCaches()[1];
    Transform out;
    if (auto* pose = dynamic_cast<AnimPose*>(&segment)) {
        pose->evaluateElement(out, frame, cache, 1, startOnly, withTweak, false);
    } else if (auto* transition = dynamic_cast<AnimTransition*>(&segment)) {
        transition->evaluateElement(out, frame, cache, 1, startOnly, withTweak, false);
    }
    return out;
}

TEST_F(TweakEvaluationTest, EachEvaluationAddsTheTweakTheRulesSay) {
    // A pose adds its tweak to its arrangement whether or not the tweak is asked for; its start
    // alone carries the tweak only when asked. A transition starts from the first pose's tweaked
    // placement (its last frame) and ends at the second's (its first frame).
    const Transform start1 = first().getElementCaches()[1]->getStartTransform();
    struct Case {
        const char* what;
        AnimTrackSegment* segment;
        double frame;
        bool startOnly, withTweak;
        Transform expected;
    };
    const Case cases[] = {
        {"first pose, start only", &first(), 5, true, false, start1},
        {"first pose, start only with tweak", &first(), 5, true, true, tweaked(start1, firstTweak)},
        {"first pose", &first(), 5, false, false, tweaked(arranged(first()), firstTweak)},
        {"first pose, tweak asked", &first(), 5, false, true,
         tweaked(arranged(first()), firstTweak)},
        {"second pose", &second(), 25, false, false, tweaked(arranged(second()), secondTweak)},
        {"transition, before its first frame", &between(), 9, false, false,
         tweaked(arranged(first()), firstTweak)},
        {"transition, start only", &between(), 15, true, false,
         tweaked(arranged(first()), firstTweak)},
        {"transition, after its last frame", &between(), 20, false, false,
         tweaked(arranged(second()), secondTweak)},
    };
    for (const Case& c : cases)
        expectTransform(letterAt(*c.segment, c.frame, c.startOnly, c.withTweak), c.expected, c.what);
    // The transition's own caches carry no tweak: asking for it changes nothing.
    expectTransform(letterAt(between(), 15, true, true), letterAt(between(), 15, true, false),
                    "transition, start only with tweak");
}

TEST_F(TweakEvaluationTest, LettersUnderTheTrackNodeTravelFromTheTweakedPoseToTheNext) {
    // The letters are top-level elements: each has a path of its own.
    for (int i = 0; i < letters.count(); ++i)
        EXPECT_TRUE(cacheOf(between(), i).isTopLevelElement(false)) << "letter " << i;
    const Vector3 from = tweaked(arranged(first()), firstTweak).getTranslate();
    const Vector3 to = tweaked(arranged(second()), secondTweak).getTranslate();
    double last = distance(from, to);
    for (int frame = 10; frame <= 19; ++frame) {
        between().evaluateAt(frame, false, false);
        const Vector3 at = letters[0]->getTransform().getTranslate();
        const double left = distance(at, to);
        EXPECT_LT(left, last) << "frame " << frame;
        EXPECT_GT(left, 0.0) << "frame " << frame;
        EXPECT_LT(distance(at, from), distance(from, to)) << "frame " << frame;
        last = left;
    }
}

}  // namespace anim_tweak_evaluation_test
