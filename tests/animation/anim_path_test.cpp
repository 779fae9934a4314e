// The path shape of a transition: the bow curve's inner points (straight by default, rising with
// the bow, moved by the bow's centre), the styles across elements, the point at a fraction of the
// length with its directions (bowed, turned, reversed), and the block written and read back.

#include "animation/anim_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "profiles/cubic_math.h"
#include "tests/animation/anim_fixture.h"

namespace {

using P = AnimPath;

// The height of the bow's inner points for a bow amount, by the construction's own words: the
// point (1, 0) turned by a x 0.9 less the angle whose sine is 0.25, lifted so a = 0 is straight.
double bowHeight(double a) {
    const double th = (a * 0.9 - std::asin(0.25) * 57.29577951308232) * 0.01745329278;
    const double x = std::cos(th), y = std::sin(th);
    return x >= 0.75 ? y + 0.25 : y + (0.75 - x) + 0.25;
}

PtrArray<int32_t> noOrder() {
    return {};
}

}  // namespace

TEST(AnimPathShape, DefaultsGiveAStraightPathTraversedEvenly) {
    AnimPath path;
    path.prepareForElement(0, 1);
    EXPECT_NEAR(path.getBowCurve().getPoint(1)[0], 0.218, 5e-4);
    EXPECT_NEAR(path.getBowCurve().getPoint(2)[0], 0.782, 5e-4);
    EXPECT_NEAR(path.getBowCurve().getPoint(1)[1], 0.0,
                1e-8);  // straight to the constants' precision
    for (double t : {0.0, 0.1, 0.5, 0.9, 1.0}) {
        Vector3 tangent, normal;
        const Vector3 p = path.evaluate(t, 0, 1, &tangent, &normal, false, 1.0, false, 1.0);
        EXPECT_NEAR(p[0], t, 1e-6) << t;  // by length, not by the curve's parameter
        EXPECT_NEAR(p[1], 0.0, 1e-8);
        EXPECT_NEAR(tangent[0], 1.0, 1e-9);
        EXPECT_NEAR(normal[1], -1.0, 1e-9);
    }
}

TEST(AnimPathShape, TheBowRisesWithItsAmountAndPeaksWhereItsCentreSays) {
    AnimPath path;
    path.bowAmount = 100;
    path.prepareForElement(0, 1);
    const double h = bowHeight(100);
    EXPECT_NEAR(path.getBowCurve().getPoint(1)[1], h, 1e-8);
    EXPECT_NEAR(path.getBowCurve().getPoint(2)[1], h, 1e-8);
    // A symmetric bow peaks halfway along its length at three quarters of the inner height.
    const Vector3 mid = path.evaluate(0.5, 0, 1, nullptr, nullptr, false, 1.0, false, 1.0);
    EXPECT_NEAR(mid[0], 0.5, 1e-6);
    EXPECT_NEAR(mid[1], 0.75 * h, 1e-6);
    // Twice as high with a height scale of 2.
    EXPECT_NEAR(path.evaluate(0.5, 0, 1, nullptr, nullptr, false, 1.0, false, 2.0)[1], 1.5 * h,
                1e-6);

    // The centre at 100 moves both inner points right by the room after the first.
    path.bowAmount = 0;
    path.bowCenter = 100;
    path.prepareForElement(0, 1);
    EXPECT_NEAR(path.getBowCurve().getPoint(1)[0], 1.0, 1e-6);
    EXPECT_EQ(path.getBowCurve().getPoint(2)[0], 1.0);
}

TEST(AnimPathShape, PointsLieAtTheirFractionOfTheLength) {
    // Against the curve's own length measure, for bows either way, pinched ends (where the curve
    // stops at its start) and overshoots.
    for (double bow : {0.0, 30.0, 100.0, 200.0, -150.0}) {
        for (double pinch : {0.0, 100.0}) {
            for (double overshoot : {0.0, 60.0}) {
                AnimPath path;
                path.bowAmount = bow;
                path.startPinch = pinch;
                path.startOvershoot = overshoot;
                path.prepareForElement(0, 1);
                CubicPiece c{};
                path.getBowCurve().getSegment(0, c);
                const double total = cubic::length(c);
                for (int i = 0; i <= 100; ++i) {
                    const double t = i / 100.0;
                    const Vector2 want =
                        cubic::point(c, cubic::parameterAtLength(c, t * total, total));
                    const Vector3 got =
                        path.evaluate(t, 0, 1, nullptr, nullptr, true, 1.0, false, 1.0);
                    EXPECT_NEAR(got[0], want[0], 1e-9) << bow << " " << pinch << " " << overshoot;
                    EXPECT_NEAR(got[1], want[1], 1e-9) << bow << " " << pinch << " " << overshoot;
                }
            }
        }
    }
}

TEST(AnimPathShape, DirectionsTurnTheBowAndAReversedArchTurnsOnlyThePoint) {
    AnimPath path;
    path.bowAmount = 100;
    path.bowDirection = 90;
    path.prepareForElement(0, 1);
    const double peak = 0.75 * bowHeight(100);
    Vector3 ta, na, tb, nb;
    const Vector3 a = path.evaluate(0.5, 0, 1, &ta, &na, false, 1.0, false, 1.0);
    const Vector3 b = path.evaluate(0.5, 0, 1, &tb, &nb, false, 1.0, true, 1.0);
    EXPECT_NEAR(a[1], 0.0, 1e-6);
    EXPECT_NEAR(std::fabs(a[2]), peak, 1e-6);
    EXPECT_NEAR(b[2], -a[2], 1e-9);  // reversed: the bow on the other side
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(ta[k], tb[k]);
        EXPECT_EQ(na[k], nb[k]);
    }
    // Plain directions are neither twisted nor turned.
    Vector3 plain;
    path.evaluate(0.5, 0, 1, nullptr, &plain, true, 1.0, false, 1.0);
    EXPECT_NEAR(plain[2], 0.0, 1e-12);
}

TEST(AnimPathShape, StylesSpreadAValueAcrossTheElements) {
    struct Case {
        int32_t style;
        int n;
        std::vector<double> want;
    };
    const Case cases[] = {
        {P::kEven, 5, {0, 90, 180, 270, 360}},
        {P::kReverse, 5, {360, 270, 180, 90, 0}},
        {P::kTwoPoint, 4, {0, 360, 0, 360}},
        {P::kThreePoint, 4, {0, 180, 360, 0}},
        {P::kSame, 3, {0, 0, 0}},
        {P::kEven, 1, {0}},  // one element takes the first value
        {99, 3, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.n; ++i) {
            EXPECT_DOUBLE_EQ(P::styleValue(c.style, i, c.n, 0, 360, noOrder()), c.want[i])
                << "style " << c.style << " element " << i;
        }
    }
    PtrArray<int32_t> order;
    for (int v : {2, 0, 1})
        order.append(v);
    EXPECT_DOUBLE_EQ(P::styleValue(P::kRandom, 0, 3, 0, 100, order), 100);
    EXPECT_DOUBLE_EQ(P::styleValue(P::kRandom, 1, 3, 0, 100, order), 0);
}

TEST(AnimPathShape, ARandomStyleKeepsItsSeedAndItsOrder) {
    AnimPath path;
    path.bowAmountStyle = P::kRandom;
    path.bowAmountStyleSeed = 4242;
    path.prepareForElement(0, 6);
    ASSERT_EQ(path.amountOrder.count(), 6);
    const PtrArray<int32_t> first = path.amountOrder;
    path.amountOrder.setCount(0);
    path.prepareForElement(3, 6);  // drawn again from the stored seed
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(path.amountOrder[i], first[i]);
    EXPECT_EQ(path.bowAmountStyleSeed, 4242);

    AnimPath fresh;
    fresh.bowDirectionStyle = P::kRandom;
    fresh.prepareForElement(0, 4);  // a seed of 0 asks for one, which is kept
    EXPECT_NE(fresh.bowDirectionStyleSeed, 0);
    EXPECT_EQ(fresh.directionOrder.count(), 4);
}

using AnimPathBlockTest = AnimSceneTest;

TEST_F(AnimPathBlockTest, WritesReadsAndWritesTheSameBytes) {
    AnimPath path;
    path.setAll(40, 120, P::kEven, -30, 15, 200, P::kThreePoint, 5, 6, 10, 20, 45);
    path.bowAmountStyleSeed = 17;
    const std::string text = blockText(path);
    EXPECT_NE(text.find("bowAmountStyle \"even\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("bowDirectionStyle \"three_point\"\n"), std::string::npos);
    EXPECT_NE(text.find("twist 45\n"), std::string::npos);
    AnimPath back;
    EXPECT_EQ(readBlockInto(text, back).failures, 0);
    EXPECT_TRUE(back == path);
    EXPECT_EQ(blockText(back), text);
    // The end of the block built the curve for one element.
    AnimPath single;
    single.setAll(40, 120, P::kEven, -30, 15, 200, P::kThreePoint, 5, 6, 10, 20, 45);
    single.resetBowCurve();
    single.applyBowAmount(0, 0);
    single.applyBowCenter();
    single.applyOvershoot();
    single.applyPinch();
    EXPECT_TRUE(back.getBowCurve() == single.getBowCurve());
}

TEST_F(AnimPathBlockTest, OlderAndDamagedBlocksReadAsFarAsTheyGo) {
    AnimPath path;
    const LoadResult r = readBlockInto(
        "begin AnimPath\nbowAmount 0.1\nbowAmountStyle \"sideways\"\nbowDirectionStyleSeed on\n"
        "end AnimPath\n",
        path);
    EXPECT_EQ(r.failures, 0);
    EXPECT_EQ(path.bowAmount, double(0.1f));  // single precision, as always stored
    EXPECT_EQ(path.bowAmountStyle, P::kSame);
    EXPECT_EQ(path.bowDirectionStyleSeed, 1);

    AnimPath other;
    EXPECT_GT(readBlockInto("begin AnimPath\nend AnimVis\n", other).failures, 0);
    AnimPath newer;
    EXPECT_GT(readBlockInto("begin AnimPath\nanimVersion 5.6\nend AnimPath\n", newer).failures, 0);
    EXPECT_EQ(fake.messages.size(), 1u);
}

TEST(AnimPathShape, SettingsThatAreNotNumbersGiveAFinitePath) {
    AnimPath path;
    path.bowAmount = std::nan("");
    path.bowCenter = INFINITY;
    path.startPinch = -1e300;
    path.twist = std::nan("");
    path.bowDirection = 1e308;
    path.prepareForElement(0, 3);
    for (double t : {0.0, 0.3, 1.0, std::nan(""), 7.0}) {
        Vector3 ta, nb;
        const Vector3 p = path.evaluate(t, 1, 3, &ta, &nb, false, std::nan(""), true, 1.0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(std::isfinite(p[k]) && std::isfinite(ta[k]) && std::isfinite(nb[k])) << t;
        }
    }
}
