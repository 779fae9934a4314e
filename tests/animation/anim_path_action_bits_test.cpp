// The path actions over a seeded sweep of settings and inputs (every action type, pose and
// transition, older rules, the common centre, every face, stored settling state), digested bit
// for bit: a rewrite of the evaluation must give exactly the same transforms and element state.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "animation/anim_path_action.h"
#include "tests/animation/anim_fixture.h"
#include "tests/support/bit_digest.h"

namespace {

using PA = AnimPathAction;

constexpr int kCasesPerFamily = 600;

class AnimPathActionBitsTest : public AnimSceneTest {
  protected:
    void SetUp() override {
        TestNode* cam = camera("cam");
        cam->getTransform().setTranslate({7, -3, 12});
        cam->getTransform().setRotate({10, 20, 5});
    }

    static Vector3 randomVector(BitSweepRandom& rnd, double scale) {
        return {rnd.range(-scale, scale), rnd.range(-scale, scale), rnd.range(-scale, scale)};
    }

    static Transform randomTransform(BitSweepRandom& rnd) {
        Transform t;
        t.setTranslate(randomVector(rnd, 5));
        t.setRotate(randomVector(rnd, 400));
        if (rnd.chance(0.3)) t.setOrigin(randomVector(rnd, 2));
        if (rnd.chance(0.3)) t.setScale({rnd.range(0.5, 2), rnd.range(0.5, 2), rnd.range(0.5, 2)});
        return t;
    }

    // A progress: mostly inside 0..1, sometimes on or past its ends.
    static double randomProgress(BitSweepRandom& rnd) {
        switch (rnd.below(8)) {
            case 0:
                return 0.0;
            case 1:
                return 1.0;
            case 2:
                return rnd.range(-0.2, 0.0);
            case 3:
                return rnd.range(0.75, 1.0);  // the settling part of the path
            default:
                return rnd.unit();
        }
    }

    static void addTransform(BitDigest& digest, const Transform& t) {
        const Matrix4& m = t.getMatrix();
        for (int i = 0; i < 16; ++i)
            digest.add(m[i]);
        for (const Vector3& v : {t.getOrigin(), t.getTranslate(), t.getRotate(), t.getScale()})
            for (double c : v)
                digest.add(c);
    }

    // The digest of kCasesPerFamily evaluations of the types, each with random settings.
    uint64_t sweep(std::initializer_list<int32_t> types, uint64_t seed) {
        static const int32_t kFaces[] = {PA::kFaceFront,  PA::kFaceBack, PA::kFaceTop,
                                         PA::kFaceBottom, PA::kFaceLeft, PA::kFaceRight};
        BitSweepRandom rnd(seed);
        BitDigest digest;
        for (int i = 0; i < kCasesPerFamily; ++i) {
            PA a;
            a.actionType = std::data(types)[rnd.below(int(types.size()))];
            a.blendingRange = rnd.chance(0.2) ? 0.0 : rnd.range(0.0, 0.6);
            a.randomSeed = 2 + rnd.below(1000);
            a.startTime = rnd.chance(0.5) ? 0.0 : rnd.range(-10, 60);
            a.endTime = rnd.chance(0.5) ? 100.0 : rnd.range(40, 110);
            for (double* amount : {&a.amount1, &a.amount2, &a.amount3, &a.amount4, &a.amount5,
                                   &a.amount6, &a.amount7})
                *amount = rnd.chance(0.1) ? 360.0 * (1 + rnd.below(3)) : rnd.range(-400, 400);
            a.useCommonCenter = rnd.chance(0.3);
            a.actionCenter = randomVector(rnd, 3);
            a.faceValue = kFaces[rnd.below(6)];

            const Transform source = randomTransform(rnd), start = randomTransform(rnd),
                            end = randomTransform(rnd), frame = randomTransform(rnd),
                            reference = randomTransform(rnd);
            const Vector3 dirA = randomVector(rnd, 1), dirB = randomVector(rnd, 1);
            PA::ElementState state;
            state.settleFrom = randomVector(rnd, 360);
            state.followStart = randomVector(rnd, 360);
            state.settleTo = randomVector(rnd, 360);
            state.settleTaken = rnd.chance(0.4);
            int result = 0;

            PA::Inputs in;
            in.scene = &scene;
            in.U = randomProgress(rnd);
            in.A = rnd.chance(0.3) ? in.U : randomProgress(rnd);
            in.elementIndex = rnd.below(20);
            in.centreMode = rnd.chance(0.5);
            in.centreRelative = rnd.chance(0.5);
            in.reference = rnd.chance(0.8) ? &reference : nullptr;
            in.source = rnd.chance(0.9) ? &source : nullptr;
            in.startTransform = rnd.chance(0.9) ? &start : nullptr;
            in.endTransform = rnd.chance(0.9) ? &end : nullptr;
            const bool frameGiven = rnd.chance(0.8);
            in.frameTransform = frameGiven ? &frame : nullptr;
            in.dirA = frameGiven ? &dirA : nullptr;
            in.dirB = frameGiven ? &dirB : nullptr;
            in.state = rnd.chance(0.6) ? &state : nullptr;
            in.result = &result;

            Transform out = randomTransform(rnd);  // whatever the caller held before
            if (rnd.chance(0.3))
                a.evaluateLegacy(out, in);
            else
                a.evaluate(out, in);
            addTransform(digest, out);
            for (const Vector3& v : {state.settleFrom, state.followStart, state.settleTo})
                for (double c : v)
                    digest.add(c);
            digest.add(int(state.settleTaken));
            digest.add(result);
        }
        return digest.value();
    }
};

}  // namespace

// The digests were taken of the evaluation as it stood before it was split into one handler per
// family of actions; each handler keeps the order of its operations, so they stay exact.
TEST_F(AnimPathActionBitsTest, EveryActionFamilyGivesTheRecordedBits) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the digests were recorded on x86-64 (SSE, no fused multiply-add)";
#endif
    struct Case {
        const char* family;
        std::initializer_list<int32_t> types;
        uint64_t digest;
    };
    const Case cases[] = {
        {"none", {PA::kNone, PA::kPoseNone, 12345}, 0x200f1103d7ecce3eull},
        {"turns",
         {PA::kPitch, PA::kSpin, PA::kTwirl, PA::kPosePitch, PA::kPoseSpin, PA::kPoseTwirl},
         0x529cda59d6611765ull},
        {"tumble", {PA::kFreeTumble, PA::kPoseFreeTumble}, 0xb4c34d50b3aba28full},
        {"follow",
         {PA::kFollow2D, PA::kFollow3D, PA::kFollow3DTwirl, PA::kFaceCamera},
         0x34cdb5fee7a651fcull},
        {"titles",
         {PA::kPoseTitleRollUp, PA::kPoseTitleRollDown, PA::kPoseTitleCrawlRight,
          PA::kPoseTitleCrawlLeft},
         0x7f750ce58c2b8624ull},
        {"wander", {PA::kPathWander, PA::kPoseWander}, 0x1c8d58426633747ull},
        {"free wander", {PA::kPathFreeWander, PA::kPoseFreeWander}, 0x892ec13aa6830937ull},
        {"wander tumble",
         {PA::kPathFreeWanderTumble, PA::kPoseFreeWanderTumble},
         0x4936c6be9bda0bdbull},
        {"wander tumble 2",
         {PA::kPathFreeWanderTumble2, PA::kPoseFreeWanderTumble2},
         0xe69483c3da1f54beull},
    };
    uint64_t seed = 0xAC710000u;
    for (const Case& c : cases) {
        const uint64_t got = sweep(c.types, ++seed);
        EXPECT_EQ(got, c.digest) << c.family << ": 0x" << std::hex << got;
    }
}
