// A pose applied to the scene: the letters of a short word laid out on a line, a circle and a
// grid where the layout's formulas put them (computed here by hand), shuffled among themselves by
// the settings (the same seed, the same order), a camera pose left as it stands; and hand edits
// recorded as starts or as tweaks that bring the pose's result back to where the user put it.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "core/seeded_random.h"
#include "tests/animation/transition_fixture.h"

namespace {

using S = AnimPoseSettings;

constexpr double kApplicationTol = 1e-9;

void expectVector(const Vector3& got, const Vector3& want, double tol, const std::string& what) {
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(got[k], want[k], tol) << what << " [" << k << "]";
}

class AnimPoseApplicationTest : public TransitionSceneTest {
  protected:
    // A pose over the word, its letters scattered first, laid out by the settings.
    AnimPose* laidOut(const AnimPoseSettings& settings) {
        AnimPose* p = pose(0, 10, [](int i) { return placedAt({3.0 * i, 7.0, -2.0 * i}); });
        p->setPoseSettings(settings);
        p->setNeedsUpdate(true);
        EXPECT_EQ(p->applyToScene(segments, 0, 0), 0);
        EXPECT_FALSE(p->getNeedsUpdate());
        return p;
    }

    // Each letter's arranged transform is what the scene shows now and what the pose shows at
    // any of its frames.
    void expectArranged(AnimPose& p, int i, const Vector3& translate, const Vector3& rotate,
                        const std::string& what) {
        AnimElementCache& cache = cacheOf(p, i);
        ASSERT_EQ(cache.getPoseTransforms().count(), 1) << what;
        expectVector(cache.getPoseTransforms()[0].getTranslate(), translate, kApplicationTol, what);
        expectVector(cache.getPoseTransforms()[0].getRotate(), rotate, kApplicationTol, what);
        p.evaluateAt(5.0, false, false);
        expectVector(letters[i]->getTransform().getTranslate(), translate, kApplicationTol,
                     what + " shown");
    }
};

S shape(int32_t type, double size, double p1, double p2) {
    S s;
    s.distributeType = type;
    s.distributeSize = size;
    s.distributeParam1 = p1;
    s.distributeParam2 = p2;
    s.distributeParam2b = p2 + 360.0;
    s.shuffleSeed = s.distributeSeed = s.randomizeSeed = 5;
    return s;
}

}  // namespace

TEST_F(AnimPoseApplicationTest, ALineSpacesTheLettersEvenlyBetweenItsEnds) {
    // Letters 2, 4, 2 and 2 wide and 2 high on one row 20 long: the first's left edge at -10 and
    // the last's right edge at 10 leave 18 between the outer centres, spread evenly by index
    // (-9, -3, 3, 9); each stands on the row with its centre height (1) above it.
    letter("W", 2);
    letter("O", 4);
    letter("R", 2);
    letter("D", 2);
    AnimPose* p = laidOut(shape(S::kHorizontalLine, 20, 1, 0));
    const double x[] = {-9, -3, 3, 9};
    for (int i = 0; i < 4; ++i)
        expectArranged(*p, i, {x[i], 1, 0}, {0, 0, 0}, "letter " + std::to_string(i));
}

TEST_F(AnimPoseApplicationTest, ACircleSetsTheLettersRoundItFacingOut) {
    // Four letters 2 wide on a circle of size 10 (a full turn from 0 degrees): their centres are
    // a quarter of the perimeter apart. The arc table has 1000 points, 999 equal chords, so the
    // quarter lands on table point ceil(999 t); a letter stands out from the circle by its centre
    // height over the size (0.5 + 1 / 10 of the radius 10) and turns to face away from the centre.
    word(4);
    AnimPose* p = laidOut(shape(S::kCircleZ, 10, 0, 0));
    for (int i = 0; i < 4; ++i) {
        const int k = int(std::ceil(999.0 * i / 4.0));
        const double th = k / 999.0 * 360.0 * 0.01745329278;
        const double al = std::acos(std::cos(th)) * 57.2957786667;
        double A = std::sin(th) >= 0 ? 360.0 - al : al;
        if (A >= 360.0) A -= 360.0;
        const Vector3 want{10 * std::sin(th) * 0.6, 10 * std::cos(th) * 0.6, 0};
        expectArranged(*p, i, want, {0, 0, A}, "letter " + std::to_string(i));
    }
}

TEST_F(AnimPoseApplicationTest, AGridFillsItsAreaRowByRow) {
    // Four letters fill a 10 x 10 area in two rows of two: corners at (+-5, +-5), the first row
    // on top, left to right.
    word(4);
    AnimPose* p = laidOut(shape(S::kFilledSquareZ, 10, 0, 0));
    const Vector3 want[] = {{-5, 5, 0}, {5, 5, 0}, {-5, -5, 0}, {5, -5, 0}};
    for (int i = 0; i < 4; ++i)
        expectArranged(*p, i, want[i], {0, 0, 0}, "letter " + std::to_string(i));
}

TEST_F(AnimPoseApplicationTest, ShufflingExchangesPlacesAndRepeatsForTheSameSeed) {
    word(6);
    auto placesOf = [&](int32_t shuffleType, int32_t seed) {
        S s = shape(S::kHorizontalLine, 50, 1, 0);
        s.shuffleType = shuffleType;
        s.shuffleSeed = seed;
        AnimPose* p = laidOut(s);
        std::vector<double> xs;
        for (int i = 0; i < letters.count(); ++i)
            xs.push_back(cacheOf(*p, i).getFirstPoseTransform().getTranslate()[0]);
        return xs;
    };
    const std::vector<double> line = placesOf(0, 5);
    for (int i = 1; i < 6; ++i)
        EXPECT_GT(line[i], line[i - 1]);
    EXPECT_EQ(placesOf(1, 5), line) << "runs of one change nothing";

    // Runs of two: each letter keeps its pair's places.
    const std::vector<double> pairs = placesOf(2, 77);
    for (int i = 0; i < 6; i += 2) {
        EXPECT_EQ(std::set<double>({pairs[i], pairs[i + 1]}),
                  std::set<double>({line[i], line[i + 1]}));
    }

    // The whole word at once: a permutation of the line's places, the same every time.
    const std::vector<double> all = placesOf(-1, 12345);
    EXPECT_EQ(std::multiset<double>(all.begin(), all.end()),
              std::multiset<double>(line.begin(), line.end()));
    EXPECT_NE(all, line);
    EXPECT_EQ(placesOf(-1, 12345), all);
    seededRandom(999);  // whatever the stream did since, the seed decides
    EXPECT_EQ(placesOf(-1, 12345), all);
}

TEST_F(AnimPoseApplicationTest, LettersLeftOutOfTheLayoutKeepTheirStartsAndTheTweakIsShown) {
    word(3);
    letters[1]->setVisible(false);
    AnimPose* p = pose(0, 10, [](int i) { return placedAt({3.0 * i, 0, 0}); });
    cacheOf(*p, 2).setTweakTransform(placedAt({0, 0, 1}, {0, 10, 0}));
    p->setPoseSettings(shape(S::kHorizontalLine, 10, 1, 0));
    p->applyToScene(segments, 0, 0);
    // The hidden letter takes no part: no arranged transform, the other two span the row.
    EXPECT_EQ(cacheOf(*p, 1).getPoseTransforms().count(), 0);
    expectVector(cacheOf(*p, 0).getPoseTransforms()[0].getTranslate(), {-4, 1, 0}, kApplicationTol,
                 "first");
    expectVector(cacheOf(*p, 2).getPoseTransforms()[0].getTranslate(), {4, 1, 0}, kApplicationTol,
                 "last");
    // The scene shows the arrangement with the tweak; the arranged transform is without it.
    expectVector(letters[2]->getTransform().getTranslate(), {4, 1, 1}, kApplicationTol, "tweaked");
    expectVector(letters[2]->getTransform().getRotate(), {0, 10, 0}, kApplicationTol, "tweaked");
    // Applying again needs the mark.
    letters[0]->getTransform() = placedAt({50, 0, 0});
    EXPECT_EQ(p->applyToScene(segments, 0, 0), 0);
    EXPECT_EQ(letters[0]->getTransform().getTranslate()[0], 50);
}

TEST_F(AnimPoseApplicationTest, ACameraPoseKeepsItsCameraAndLaysNothingOut) {
    // (A camera element is no top-level element; the pose keeps it where it stands rather than
    // dropping it.)
    TestNode* cam = camera("cam");
    cam->getTransform() = placedAt({0, 5, 30}, {-10, 0, 0});
    auto* p = new AnimPose(&scene, 1);
    segments.append(p);
    p->setFrameStart(0);
    p->setDuration(5);
    PtrArray<DAGNode*> cameras;
    cameras.append(cam);
    p->setCameraElements(cameras);
    p->setPoseSettings(shape(S::kHorizontalLine, 10, 1, 0));
    p->setNeedsUpdate(true);
    EXPECT_EQ(p->applyToScene(segments, 0, 0), 0);
    ASSERT_EQ(p->getElementCaches()[0]->getPoseTransforms().count(), 1);
    EXPECT_TRUE(p->getElementCaches()[0]->getPoseTransforms()[0] == cam->getTransform());
    EXPECT_FALSE(p->getNeedsUpdate());
}

TEST_F(AnimPoseApplicationTest, RecordedStartsAndTweaksBringTheResultToTheHandPlacement) {
    word(3);
    AnimPose* p = pose(0, 11, [](int i) { return placedAt({2.0 * i, 0, 0}); });
    AnimPathAction tumble;
    tumble.actionType = AnimPathAction::kPoseFreeTumble;
    tumble.amount1 = 90;
    tumble.randomSeed = 31;
    p->setPathAction(tumble);
    p->applyToScene(segments, 0, 0);

    // A tweak recorded for the second letter alone, at frame 5: shown at frame 5, the pose puts
    // the letter exactly where the hand put it. (The letter's own place in the list decides its
    // random tumble, whatever its place among the recorded nodes.)
    p->evaluateAt(5.0, false, false);
    const Transform hand = placedAt({4, 3, 2}, {10, 20, 30}, {2, 2, 2});
    letters[1]->getTransform() = hand;
    PtrArray<DAGNode*> moved;
    moved.append(letters[1]);
    EXPECT_EQ(p->recordTransforms(5, moved, nullptr, true), 0);
    p->evaluateAt(5.0, false, false);
    expectVector(letters[1]->getTransform().getTranslate(), hand.getTranslate(), 1e-9, "t");
    expectVector(letters[1]->getTransform().getRotate(), hand.getRotate(), 1e-9, "r");
    expectVector(letters[1]->getTransform().getScale(), hand.getScale(), 1e-9, "s");

    // A frame outside the pose records at its nearest frame.
    EXPECT_EQ(p->recordTransforms(500, moved, nullptr, true), 0);
    p->evaluateAt(10.0, false, false);
    expectVector(letters[1]->getTransform().getTranslate(), hand.getTranslate(), 1e-9, "clamped");

    // As starts: the given transforms become the starts, the arranged transform goes.
    TransformArray given;
    given.append(placedAt({9, 9, 9}));
    EXPECT_EQ(p->recordTransforms(0, moved, &given, false), 0);
    EXPECT_TRUE(cacheOf(*p, 1).getStartTransform() == given[0]);
    EXPECT_EQ(cacheOf(*p, 1).getPoseTransforms().count(), 0);
}

TEST_F(AnimPoseApplicationTest, ATweakNeverDividesByAVanishingScale) {
    word(1);
    AnimPose* p = pose(0, 5, [](int) { return placedAt({0, 0, 0}, {0, 0, 0}, {0, 1, 1}); });
    p->applyToScene(segments, 0, 0);
    letters[0]->getTransform() = placedAt({1, 0, 0}, {0, 0, 0}, {3, 4, 5});
    PtrArray<DAGNode*> moved;
    moved.append(letters[0]);
    p->recordTransforms(2, moved, nullptr, true);
    const Vector3 s = cacheOf(*p, 0).getTweakTransform().getScale();
    EXPECT_EQ(s, (Vector3{3, 4, 5}));
}
