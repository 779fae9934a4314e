// The smoothing path: its cubic curve and directions, the table of samples by length, points
// found by the fraction of the length (before, inside and beyond the table), the transform its
// paths hold at their ends, and the smoothing settings' block.

#include "animation/smoothing_path.h"

#include <gtest/gtest.h>

#include <string>

#include "animation/anim_smoothing_params.h"
#include "tests/animation/anim_fixture.h"

namespace {

SmoothingPath pathThrough(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    SmoothingPath p;
    p.setControlPoint(0, a);
    p.setControlPoint(1, b);
    p.setControlPoint(2, c);
    p.setControlPoint(3, d);
    return p;
}

}  // namespace

TEST(SmoothingPathTest, TheCurveAndItsDirections) {
    SmoothingPath fresh;
    EXPECT_EQ(fresh.getControlPointCount(), 4);
    EXPECT_EQ(fresh.getSampleCount(), 0);

    const SmoothingPath p = pathThrough({0, 0, 0}, {0, 0, 0}, {3, 0, 0}, {3, 0, 0});
    Vector3 at, tangent, up;
    p.evaluateCurve(at, 0.5, &tangent, &up);
    EXPECT_EQ(at, (Vector3{1.5, 0, 0}));
    EXPECT_EQ(tangent, (Vector3{1, 0, 0}));
    EXPECT_EQ(up, (Vector3{0, -1, 0}));
}

TEST(SmoothingPathTest, SamplesByLengthAndPointsAtFractions) {
    SmoothingPath p = pathThrough({0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0});
    p.buildSamples(9);
    ASSERT_EQ(p.getSampleCount(), 10);
    EXPECT_EQ(p.getParams()[9], 1.0);
    for (int i = 1; i < 10; ++i)
        EXPECT_GT(p.getParams()[i], p.getParams()[i - 1]);

    Vector3 at, tangent{7, 7, 7}, up;
    p.pointAtFraction(at, 1.0, &tangent, &up);
    EXPECT_NEAR(at[0], 4, 1e-12);
    EXPECT_NEAR(tangent[0], 0.4472135955, 1e-9);  // the end tangent (1, -2) / sqrt 5
    // Beyond the table: the end point, the directions left as they were.
    Vector3 keep{7, 7, 7};
    p.pointAtFraction(at, 2.0, &keep, nullptr);
    EXPECT_NEAR(at[0], 4, 1e-12);
    EXPECT_EQ(keep, (Vector3{7, 7, 7}));
    // Before the first sample: between the curve's start and the first sample, so that the path
    // begins where the curve does (no jump at a transition's start).
    Vector3 first;
    p.evaluateCurve(first, 0.1, nullptr, nullptr);
    p.pointAtFraction(at, 0.0, &tangent, nullptr);
    EXPECT_EQ(at, (Vector3{0, 0, 0}));
    EXPECT_NEAR(tangent[1], 0.894427191, 1e-9);  // the start tangent (1, 2) / sqrt 5
    p.pointAtFraction(at, p.getParams()[0] / 2, nullptr, nullptr);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(at[k], first[k] / 2, 1e-12);
    // Inside: between the two samples around the fraction, on the polyline.
    p.pointAtFraction(at, 0.5, nullptr, nullptr);
    EXPECT_NEAR(at[0], 2.0, 1e-9);  // the curve is symmetric about x = 2
    EXPECT_NEAR(at[1], 1.5, 0.02);

    // Without samples the fraction is the curve's parameter.
    p.clearSamples();
    p.pointAtFraction(at, 0.25, nullptr, nullptr);
    Vector3 direct;
    p.evaluateCurve(direct, 0.25, nullptr, nullptr);
    EXPECT_EQ(at, direct);
}

TEST(SmoothingPathTest, APathOfNoLengthKeepsItsFractionsUnscaled) {
    SmoothingPath p = pathThrough({2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2});
    p.buildSamples(4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p.getParams()[i], 0.0);
    EXPECT_EQ(p.getParams()[4], 1.0);
    Vector3 at;
    p.pointAtFraction(at, 0.5, nullptr, nullptr);
    EXPECT_EQ(at, (Vector3{2, 2, 2}));
    p.pointAtFraction(at, 0.0, nullptr, nullptr);
    EXPECT_EQ(at, (Vector3{2, 2, 2}));
}

TEST(SmoothingPathTest, ThePathsOfAnElementHoldItsEndTransforms) {
    SmoothingPathList three;
    for (int i = 0; i < 3; ++i)
        three.append(SmoothingPath());
    EXPECT_TRUE(transformFromSmoothingPaths(three, true) == Transform("trs", "xyz"));

    SmoothingPathList four;
    four.append(pathThrough({1, 0, 0}, {}, {}, {2, 0, 0}));    // origin
    four.append(pathThrough({0, 5, 0}, {}, {}, {0, 6, 0}));    // translate
    four.append(pathThrough({0, 0, 30}, {}, {}, {0, 0, 60}));  // rotate
    four.append(pathThrough({1, 1, 1}, {}, {}, {2, 2, 2}));    // scale
    const Transform start = transformFromSmoothingPaths(four, true);
    const Transform end = transformFromSmoothingPaths(four, false);
    EXPECT_EQ(start.getOrigin(), (Vector3{1, 0, 0}));
    EXPECT_EQ(start.getTranslate(), (Vector3{0, 5, 0}));
    EXPECT_EQ(end.getRotate(), (Vector3{0, 0, 60}));
    EXPECT_EQ(end.getScale(), (Vector3{2, 2, 2}));
}

using AnimSmoothingParamsTest = AnimSceneTest;

TEST_F(AnimSmoothingParamsTest, WritesReadsAndWritesTheSameBytes) {
    AnimSmoothingParams params;
    const std::string text = blockText(params);
    EXPECT_EQ(text,
              "begin AnimSmoothingParams\n startSmooth 100\n endSmooth 100\n"
              "end AnimSmoothingParams\n");
    params.startSmooth = 37.5;
    params.endSmooth = 0;
    AnimSmoothingParams back;
    EXPECT_EQ(readBlockInto(blockText(params), back).failures, 0);
    EXPECT_TRUE(back == params);
    EXPECT_EQ(blockText(back), blockText(params));

    AnimSmoothingParams accepted;
    EXPECT_EQ(readBlockInto("begin AnimSmoothingParams\nanimVersion 5.5\nstartSmooth 3\n"
                            "end AnimSmoothingParams\n",
                            accepted)
                  .failures,
              0);
    EXPECT_EQ(accepted.startSmooth, 3);
    AnimSmoothingParams refused;
    EXPECT_GT(readBlockInto("begin AnimSmoothingParams\nanimVersion 6\nend AnimSmoothingParams\n",
                            refused)
                  .failures,
              0);
    EXPECT_EQ(fake.messages.size(), 1u);
}
