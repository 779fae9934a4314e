// The path actions: each action's transform at chosen progress values against values worked out
// by hand, in a pose and along a transition (settling into the end pose included), the facing
// rotation for each face, the common centre, the older rules, the per-element random values, bad
// numbers, and the keyword block with its copies.

#include "animation/anim_path_action.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "animation/anim_track_segment.h"
#include "core/matrix_ops.h"
#include "core/seeded_random.h"
#include "platform/clock.h"
#include "tests/animation/anim_fixture.h"

namespace {

using PA = AnimPathAction;
using AnimPathActionTest = AnimSceneTest;

constexpr double kTol = 1e-6;

Transform withRotate(const Vector3& r) {
    Transform t;
    t.setRotate(r);
    return t;
}

Transform withTranslate(const Vector3& p) {
    Transform t;
    t.setTranslate(p);
    return t;
}

PA action(int32_t type, double amount1 = 0.0) {
    PA a;
    a.actionType = type;
    a.amount1 = amount1;
    return a;
}

void expectNear(const Vector3& got, const Vector3& want, double tol, const std::string& what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], tol) << what << " [" << i << "]";
}

// Where the rotation of the angles (order "xyz") carries a direction.
Vector3 turned(const Vector3& angles, const Vector3& v) {
    return transformVector(makeEulerRotationMatrix(angles[0], angles[1], angles[2], "xyz"), v);
}

// Two rotations that turn every axis alike (angles may differ by whole turns or gimbal forms).
void expectSameRotation(const Vector3& got, const Vector3& want, const std::string& what) {
    for (const Vector3& axis : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}})
        expectNear(turned(got, axis), turned(want, axis), 1e-5, what);
}

bool isFinite(const Transform& t) {
    for (const Vector3& v : {t.getOrigin(), t.getTranslate(), t.getRotate(), t.getScale()}) {
        for (double x : v) {
            if (!std::isfinite(x)) return false;
        }
    }
    return true;
}

}  // namespace

TEST_F(AnimPathActionTest, WrapAngleBringsAnglesIntoOneTurn) {
    const double cases[][2] = {{-30, 330}, {0, 0}, {360, 0}, {725, 5}, {-720, 0},
                               {359.5, 359.5}, {-1e-20, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(wrapAngle360(c[0]), c[1], 1e-9) << c[0];
    const double huge = wrapAngle360(1e300);  // no turn-by-turn loop
    EXPECT_TRUE(huge >= 0.0 && huge < 360.0);
    EXPECT_EQ(wrapAngle360(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

// Pose mode: the action's own transform, the identity turned or moved by it.
TEST_F(AnimPathActionTest, PoseModeGivesTheActionsOwnTransformAtEachProgress) {
    struct Case {
        const char* what;
        int32_t type;
        double amount1;
        double A;
        Vector3 rotate, translate;
    };
    const Case cases[] = {
        {"PosePitch half way", PA::kPosePitch, 90, 0.5, {45, 0, 0}, {0, 0, 0}},
        {"PoseSpin a quarter", PA::kPoseSpin, -180, 0.25, {0, -45, 0}, {0, 0, 0}},
        {"Twirl at the end", PA::kTwirl, 40, 1.0, {0, 0, 40}, {0, 0, 0}},
        {"Pitch before the window", PA::kPitch, 40, 0.0, {0, 0, 0}, {0, 0, 0}},
        {"RollUp", PA::kPoseTitleRollUp, 10, 0.3, {0, 0, 0}, {0, 3, 0}},
        {"RollDown", PA::kPoseTitleRollDown, 10, 0.3, {0, 0, 0}, {0, -3, 0}},
        {"CrawlRight", PA::kPoseTitleCrawlRight, 10, 0.3, {0, 0, 0}, {3, 0, 0}},
        {"CrawlLeft", PA::kPoseTitleCrawlLeft, 10, 0.3, {0, 0, 0}, {-3, 0, 0}},
        {"PoseNone", PA::kPoseNone, 10, 0.5, {0, 0, 0}, {0, 0, 0}},
        {"None", PA::kNone, 10, 0.5, {0, 0, 0}, {0, 0, 0}},
        {"a code without a name acts as None", 10170, 10, 0.5, {0, 0, 0}, {0, 0, 0}},
        // Without a path frame the follow types leave the element as it is.
        {"Follow3D", PA::kFollow3D, 10, 0.5, {0, 0, 0}, {0, 0, 0}},
        {"FaceCamera", PA::kFaceCamera, 10, 0.5, {0, 0, 0}, {0, 0, 0}},
    };
    const Transform source = withTranslate({4, 5, 6});  // a pose result ignores the source
    for (const Case& c : cases) {
        PA a = action(c.type, c.amount1);
        PA::Inputs in;
        in.U = 0.5;
        in.A = c.A;
        in.source = &source;
        Transform out = source;
        a.evaluate(out, in);
        expectNear(out.getRotate(), c.rotate, kTol, c.what);
        expectNear(out.getTranslate(), c.translate, kTol, c.what);
        expectNear(out.getScale(), {1, 1, 1}, kTol, c.what);
    }
}

TEST_F(AnimPathActionTest, AnEmptyWindowOrAPathNotBegunDoesNothing) {
    const Transform source = withTranslate({4, 5, 6});
    const Transform start = withRotate({0, 30, 0});
    for (bool transition : {false, true}) {
        PA a = action(PA::kPitch, 90);
        a.startTime = a.endTime = 40;
        PA::ElementState state;
        PA::Inputs in;
        in.U = in.A = 0.5;
        in.source = &source;
        in.startTransform = &start;
        if (transition) in.state = &state;
        Transform out;
        a.evaluate(out, in);
        EXPECT_TRUE(out == (transition ? source : Transform())) << transition;

        a.endTime = 100;
        in.U = 0.0;  // the element has not left
        a.evaluate(out, in);
        expectNear(out.getRotate(), transition ? Vector3{0, 30, 0} : Vector3{0, 0, 0}, kTol,
                   "U 0");
        expectNear(out.getTranslate(), transition ? Vector3{4, 5, 6} : Vector3{0, 0, 0}, kTol,
                   "U 0");
    }
}

TEST_F(AnimPathActionTest, WanderOffsetsGrowWithTheWindowInAPoseAndPeakMidPathInATransition) {
    // Single-valued ranges: amount5..7 equal amount2..4, so no random value changes the offset.
    PA pose = action(PA::kPoseWander);
    pose.amount2 = pose.amount5 = 5;  // z
    pose.amount3 = pose.amount6 = 6;  // y
    pose.amount4 = pose.amount7 = 7;  // x
    PA::Inputs in;
    in.U = in.A = 0.5;
    Transform out;
    pose.evaluate(out, in);
    expectNear(out.getTranslate(), {3.5, 3, 2.5}, kTol, "PoseWander at 0.5");

    PA path = pose;
    path.actionType = PA::kPathWander;
    const Transform source = withTranslate({10, 0, 0});
    const Transform end = withRotate({0, 90, 0});
    PA::ElementState state;
    in.source = &source;
    in.endTransform = &end;
    in.state = &state;
    const double peak = 2.5 / std::sqrt(6.2831854);  // 0.9973557
    const double ends = peak * std::exp(-6.25);      // about 0.0019
    struct Step {
        double A;
        double weight;
    };
    for (const Step& step : {Step{0.5, peak}, Step{0.02, peak * std::exp(-25 * 0.48 * 0.48)}}) {
        in.U = in.A = step.A;
        path.evaluate(out, in);
        expectNear(out.getTranslate(),
                   {10 + 7 * step.weight, 6 * step.weight, 5 * step.weight}, 1e-5, "PathWander");
        expectNear(out.getRotate(), {0, 90 * step.A, 0}, 1e-9, "PathWander follows the path");
    }
    EXPECT_NEAR(ends, 0.0019254, 1e-6);
}

TEST_F(AnimPathActionTest, ATransitionsTurnIsAboutTheElementsOwnAxis) {
    // Path rotation 90 degrees about z; a pitch of 45 degrees half way turns the element about
    // its own x axis: its x stays where the path puts it, its y tilts toward z.
    PA a = action(PA::kPitch, 90);
    const Transform start = withRotate({0, 0, 90});
    const Transform end = withRotate({0, 0, 90});
    const Transform source;
    PA::ElementState state;
    PA::Inputs in;
    in.U = in.A = 0.5;
    in.source = &source;
    in.startTransform = &start;
    in.endTransform = &end;
    in.state = &state;
    Transform out;
    a.evaluate(out, in);
    const double c = std::sqrt(0.5);
    expectNear(turned(out.getRotate(), {1, 0, 0}), {0, 1, 0}, 1e-6, "x axis");
    expectNear(turned(out.getRotate(), {0, 1, 0}), {-c, 0, c}, 1e-6, "y axis");
    EXPECT_FALSE(state.settleTaken);
}

TEST_F(AnimPathActionTest, TurnsEaseIntoTheEndPoseUnlessTheyAreWholeRevolutions) {
    struct Case {
        double amount1;
        double U;
        double pitch;  // expected rotation about x (degrees, any whole turn)
    };
    // b = 0.25: settling over U in [0.75, 1]; the first evaluation there takes settleFrom.
    const Case cases[] = {
        {700, 0.875, 82.5},   // smoothstep 0.5 between 165 (at 0.75) and 0
        {700, 1.0, 0},        // arrives at the end pose
        {720, 0.875, 630},    // whole turns keep turning
        {720, 0.5, 360},
    };
    for (const Case& c : cases) {
        PA a = action(PA::kPitch, c.amount1);
        const Transform source, start, end;
        PA::ElementState state;
        PA::Inputs in;
        in.source = &source;
        in.startTransform = &start;
        in.endTransform = &end;
        in.state = &state;
        Transform out;
        in.U = in.A = 0.75;
        a.evaluate(out, in);
        in.U = in.A = c.U;
        a.evaluate(out, in);
        expectSameRotation(out.getRotate(), {c.pitch, 0, 0},
                           "amount " + std::to_string(c.amount1) + " U " + std::to_string(c.U));
    }
    // Blending ranges above 0.49 act as 0.49.
    auto at = [](double blending) {
        PA a = action(PA::kPitch, 700);
        a.blendingRange = blending;
        const Transform source;
        PA::ElementState state;
        PA::Inputs in;
        in.source = &source;
        in.state = &state;
        in.U = in.A = 0.6;
        Transform out;
        a.evaluate(out, in);
        return out.getRotate();
    };
    expectNear(at(0.8), at(0.49), 1e-12, "blending 0.8");
    EXPECT_GT(std::fabs(at(0.8)[0] - at(0.3)[0]), 1.0);
}

TEST_F(AnimPathActionTest, TitleAndTumbleTypesAlongATransition) {
    const Transform source = withTranslate({1, 2, 3});
    const Transform end = withRotate({0, 90, 0});
    PA::ElementState state;
    PA::Inputs in;
    in.U = 0.5;
    in.A = 0.4;
    in.source = &source;
    in.endTransform = &end;
    in.state = &state;

    PA crawl = action(PA::kPoseTitleCrawlRight, 10);
    Transform out;
    crawl.evaluate(out, in);
    expectNear(out.getRotate(), {0, 45, 0}, kTol, "crawl: path rotation");
    expectNear(out.getTranslate(), {4, 0, 0}, kTol, "crawl: the offset alone");

    PA tumble = action(PA::kFreeTumble, 50);
    tumble.randomSeed = 11;
    in.elementIndex = 3;
    tumble.evaluate(out, in);
    seededRandom(11 + 3 + 1);
    const double r1 = seededRandom(0), r2 = seededRandom(0), r3 = seededRandom(0);
    expectNear(out.getRotate(),
               {50 * (2 * r1 - 1) * 0.4, 45 + 50 * (2 * r2 - 1) * 0.4, 50 * (2 * r3 - 1) * 0.4},
               1e-5, "tumble");
    expectNear(out.getTranslate(), {1, 2, 3}, kTol, "tumble keeps the path point");
}

TEST_F(AnimPathActionTest, EachElementHasItsOwnRandomValuesTheSameAtEveryFrame) {
    PA a = action(PA::kPoseFreeWanderTumble2, 90);
    a.amount2 = 4;
    a.randomSeed = 5;
    auto at = [&](int index) {
        PA::Inputs in;
        in.U = in.A = 0.7;
        in.elementIndex = index;
        Transform out;
        a.evaluate(out, in);
        return out;
    };
    const Transform first = at(0);
    seededRandom(12345);  // other draws in between change nothing
    seededRandom(0);
    EXPECT_TRUE(at(0) == first);
    EXPECT_FALSE(at(1).getRotate() == first.getRotate());
    for (int i = 0; i < 3; ++i) {
        EXPECT_LE(std::fabs(first.getRotate()[i]), 90 * 0.7 + kTol);  // rho x A
        // The offset turns with the tumble: its length stays within amount2 x A x sqrt(3).
    }
    const Vector3 t = first.getTranslate();
    EXPECT_LE(std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]), 4 * 0.7 * std::sqrt(3.0) + kTol);
}

TEST_F(AnimPathActionTest, FollowTypesBlendFromTheStoredRotationThenFollowThePath) {
    PA a = action(PA::kFollow3DTwirl, 30);
    const Transform source;
    const Transform start = withRotate({0, -90, 0});
    const Transform frame;
    const Vector3 dirA{0, 1, 0}, dirB{1, 0, 0};
    PA::ElementState state;
    state.followStart = {0, 90, 0};
    PA::Inputs in;
    in.source = &source;
    in.startTransform = &start;
    in.frameTransform = &frame;
    in.dirA = &dirA;
    in.dirB = &dirB;
    in.state = &state;
    Transform out;
    in.U = in.A = 0.125;  // half of b = 0.25: half way from the wrapped start (270) to 90
    a.evaluate(out, in);
    expectNear(out.getRotate(), {0, 180, 0}, kTol, "blend");
    in.U = in.A = 0.5;  // x axis along dirA x dirB = (0, 0, -1): 90 about y, rolled 15 about z
    a.evaluate(out, in);
    expectSameRotation(out.getRotate(), {0, 90, 15}, "follow");
}

TEST_F(AnimPathActionTest, TheFacingRotationPutsTheChosenFaceAlongThePath) {
    struct Case {
        int32_t face;
        Vector3 x, y, z;  // the rows the rotation must have
    };
    const Case cases[] = {
        {PA::kFaceFront, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {PA::kFaceBack, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {PA::kFaceTop, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {PA::kFaceBottom, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {PA::kFaceLeft, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
        {PA::kFaceRight, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
    };
    const Transform current, frame;
    for (const Case& c : cases) {
        PA a;
        a.faceValue = c.face;
        const Vector3 angles = a.computeFacingRotation(current, frame, {0, 1, 0}, {0, 0, 1}, 0, 0);
        const std::string what = PA::faceName(c.face);
        expectNear(turned(angles, {1, 0, 0}), c.x, 1e-6, what + " x");
        expectNear(turned(angles, {0, 1, 0}), c.y, 1e-6, what + " y");
        expectNear(turned(angles, {0, 0, 1}), c.z, 1e-6, what + " z");
    }
}

TEST_F(AnimPathActionTest, FaceCameraTurnsTheElementTowardTheFirstCamera) {
    camera("cam")->getTransform().setTranslate({10, 0, 0});
    PA a = action(PA::kFaceCamera);
    const Transform source;
    PA::ElementState state;
    PA::Inputs in;
    in.scene = &scene;
    in.source = &source;
    in.state = &state;
    in.U = in.A = 0.5;
    Transform out;
    a.evaluate(out, in);
    // The camera's -z looks from the camera at the element.
    expectNear(turned(out.getRotate(), {0, 0, -1}), {-1, 0, 0}, 1e-6, "facing");
}

TEST_F(AnimPathActionTest, RotationsTurnAboutTheCommonCentreWhenAsked) {
    PA a = action(PA::kPoseTwirl, 90);
    a.useCommonCenter = true;
    a.actionCenter = {1, 0, 0};
    int result = 0;
    PA::Inputs in;
    in.U = in.A = 1.0;
    in.centreMode = true;
    in.result = &result;
    Transform out;
    a.evaluate(out, in);
    EXPECT_EQ(result, 1);
    expectNear(transformPoint(out.getMatrix(), {0, 0, 0}), {1, -1, 0}, 1e-6, "about (1,0,0)");

    const Transform reference = withTranslate({1, 0, 0});  // the centre relative to it is 0
    in.centreRelative = true;
    in.reference = &reference;
    a.evaluate(out, in);
    expectNear(transformPoint(out.getMatrix(), {0, 0, 0}), {0, 0, 0}, 1e-6, "relative");
    expectNear(out.getRotate(), {0, 0, 90}, 1e-6, "relative");

    in.centreMode = false;  // not asked: a common-centre action leaves the pose's identity
    a.evaluate(out, in);
    EXPECT_TRUE(out.getMatrix().isIdentity());

    // Along a transition the element settles onto the end transform at the end of the path.
    const Transform source = withTranslate({5, 0, 0});
    Transform end = withRotate({0, 0, 30});
    end.setTranslate({7, 0, 0});
    PA::ElementState state;
    in.centreMode = true;
    in.centreRelative = false;
    in.source = &source;
    in.endTransform = &end;
    in.state = &state;
    a.evaluate(out, in);
    EXPECT_TRUE(state.settleTaken);
    expectNear(out.getRotate(), {0, 0, 30}, 1e-6, "settled rotation");
    expectNear(out.getTranslate(), {7, 0, 0}, 1e-6, "settled translate");
}

TEST_F(AnimPathActionTest, OlderRulesAddTheTurnToThePathAndSettleEveryType) {
    const Transform source = withTranslate({2, 0, 0});
    const Transform start, end;
    PA::Inputs in;
    in.source = &source;
    in.startTransform = &start;
    in.endTransform = &end;
    Transform out;

    PA pitch = action(PA::kPitch, 90);
    PA::ElementState state;
    in.state = &state;
    in.U = 0.5;
    pitch.evaluateLegacy(out, in);
    expectNear(out.getRotate(), {45, 0, 0}, kTol, "legacy pitch");
    in.U = 0.875;  // settling: from 78.75 toward 0 with f = 0.5, weighted by t as stored data has it
    pitch.evaluateLegacy(out, in);
    expectNear(out.getRotate(), {39.375, 0, 0}, kTol, "legacy settling");

    PA wander = action(PA::kPathWander);
    wander.amount2 = 5;
    wander.amount3 = 6;
    wander.amount4 = 7;
    wander.amount5 = wander.amount6 = wander.amount7 = 100;  // unused by the older rule
    PA::ElementState fresh;
    in.state = &fresh;
    in.U = 0.5;
    wander.evaluateLegacy(out, in);
    const double w = 2.5 / std::sqrt(6.2831854);
    expectNear(out.getTranslate(), {2 + 7 * w, 6 * w, 5 * w}, 1e-5, "legacy wander");
}

TEST_F(AnimPathActionTest, NumbersThatAreNotNumbersGiveFiniteTransforms) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Transform source = withTranslate({1, 2, 3});
    const int32_t types[] = {
        PA::kNone, PA::kPitch, PA::kSpin, PA::kTwirl, PA::kFreeTumble, PA::kFollow2D,
        PA::kFollow3D, PA::kFollow3DTwirl, PA::kFaceCamera, PA::kPathWander, PA::kPathFreeWander,
        PA::kPathFreeWanderTumble, PA::kPathFreeWanderTumble2, PA::kPoseNone,
        PA::kPoseTitleRollUp, PA::kPoseTitleRollDown, PA::kPoseTitleCrawlRight,
        PA::kPoseTitleCrawlLeft, PA::kPosePitch, PA::kPoseSpin, PA::kPoseTwirl,
        PA::kPoseFreeTumble, PA::kPoseWander, PA::kPoseFreeWander, PA::kPoseFreeWanderTumble,
        PA::kPoseFreeWanderTumble2,
    };
    const Transform start = withRotate({10, 20, 30});
    const Transform frame;
    const Vector3 dirA{0, 1, 0}, dirB{0, 0, 1};
    for (int32_t type : types) {
        for (double bad : {nan, inf}) {
            PA a = action(type, bad);
            a.amount2 = a.amount5 = bad;
            a.blendingRange = bad;
            a.actionCenter = {bad, 0, 0};
            for (bool common : {false, true}) {
                a.useCommonCenter = common;
                for (bool transition : {false, true}) {
                    PA::ElementState state;
                    PA::Inputs in;
                    in.U = 0.9;
                    in.A = bad;
                    in.centreMode = true;
                    in.source = &source;
                    in.startTransform = &start;
                    in.frameTransform = &frame;
                    in.dirA = &dirA;
                    in.dirB = &dirB;
                    if (transition) in.state = &state;
                    const std::string what = std::string(PA::actionTypeName(type)) +
                                             (transition ? " transition" : " pose") +
                                             (common ? " common" : "");
                    Transform out;
                    a.evaluate(out, in);
                    EXPECT_TRUE(isFinite(out)) << what;
                    a.evaluateLegacy(out, in);
                    EXPECT_TRUE(isFinite(out)) << what << " legacy";
                }
            }
        }
    }
}

TEST_F(AnimPathActionTest, TheBlockIsWrittenInOrderAndReadsBackEqual) {
    PA a;
    EXPECT_EQ(blockText(a),
              "begin AnimPathAction\n"
              " actionType \"None\"\n"
              " blendingRange 0.25\n"
              " randomSeed 0\n"
              " startTime 0\n"
              " endTime 100\n"
              " amount1 0\n"
              " amount2 0\n"
              " amount3 0\n"
              " amount4 0\n"
              " amount5 0\n"
              " amount6 0\n"
              " amount7 0\n"
              " useCommonCenter 0\n"
              " faceValue \"Front\"\n"
              "end AnimPathAction\n");

    a.actionType = PA::kPoseFreeWanderTumble2;
    a.blendingRange = 0.125;
    a.randomSeed = -123456;
    a.startTime = 12.5;
    a.endTime = 87.25;
    a.amount1 = 720;
    a.amount2 = -0.5;
    a.amount3 = 3;
    a.amount4 = 4;
    a.amount5 = 5.75;
    a.amount6 = 6;
    a.amount7 = -7;
    a.useCommonCenter = true;
    a.faceValue = PA::kFaceBottom;
    const std::string first = blockText(a);
    PA read;
    const LoadResult load = readBlockInto(first, read);
    EXPECT_EQ(load.failures, 0) << load.errors;
    EXPECT_TRUE(read == a);
    EXPECT_EQ(blockText(read), first);
}

TEST_F(AnimPathActionTest, ReadingFillsRangesAndFallsBackOnUnknownNames) {
    PA a;
    const LoadResult load = readBlockInto("begin AnimPathAction\n"
                                          "actionType \"Somersault\"\n"
                                          "faceValue \"Inside\"\n"
                                          "amount2 5\n"
                                          "amount3 0.1\n"
                                          "startTime 33.3\n"
                                          "end AnimPathAction\n",
                                          a);
    EXPECT_EQ(load.failures, 0) << load.errors;
    EXPECT_EQ(a.actionType, PA::kNone);
    EXPECT_EQ(a.faceValue, PA::kFaceFront);
    EXPECT_EQ(a.amount5, 5);
    EXPECT_EQ(a.amount3, double(0.1f));  // single precision
    EXPECT_EQ(a.amount6, double(0.1f));
    EXPECT_EQ(a.amount7, 0);
    EXPECT_EQ(a.startTime, double(33.3f));

    PA codes;
    codes.actionType = 10170;
    codes.faceValue = 10180;
    const std::string text = blockText(codes);
    EXPECT_NE(text.find(" actionType \"None\"\n"), std::string::npos);
    EXPECT_NE(text.find(" faceValue \"Front\"\n"), std::string::npos);

    for (const char* version : {"5.6", "7"}) {
        fake.messages.clear();
        PA newer;
        const std::string block =
            std::string("begin AnimPathAction\nanimVersion ") + version + "\nend AnimPathAction\n";
        EXPECT_GT(readBlockInto(block, newer).failures, 0) << version;
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0], AnimTrackSegment::kIncompatibleMessage);
    }
    PA older;
    EXPECT_EQ(readBlockInto("begin AnimPathAction\nanimVersion 3.0\nend AnimPathAction\n", older)
                  .failures,
              0);
    EXPECT_GT(readBlockInto("begin AnimPathAction\namount1 1e300\nend AnimPathAction\n", older)
                  .failures,
              0);  // beyond single precision: refused
}

TEST_F(AnimPathActionTest, AssignmentKeepsOrRenewsTheSeedAndNotTheCentre) {
    platform::TestClock clock(5000);
    PA source = action(PA::kSpin, 45);
    source.actionCenter = {1, 2, 3};
    PA target;
    target.randomSeed = 77;
    target = source;  // seed 0: the target keeps its own
    EXPECT_EQ(target.randomSeed, 77);
    EXPECT_EQ(target.actionType, PA::kSpin);
    EXPECT_EQ(target.amount1, 45);
    EXPECT_EQ(target.actionCenter, (Vector3{0, 0, 0}));
    source.randomSeed = 1;  // asks for a new seed
    target = source;
    EXPECT_EQ(target.randomSeed, 5000);
    source.randomSeed = 9;
    target = source;
    EXPECT_EQ(target.randomSeed, 9);
}
