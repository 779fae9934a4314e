// The preview's warp guides, bent by the warp evaluation: which tracks show guides, the lines'
// shape and place, and warps of one object track bending each other's guides.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "dynamics/warp_evaluation.h"
#include "objects/base/object_services.h"
#include "objects/warps/warp_instance.h"
#include "tests/animation/track_fixture.h"

namespace {

// What the scene renderer receives.
class GuideServices : public TrackServices {
  public:
    bool isRenderingFinalOutput() override { return finalOutput; }
    void setWarpGuides(const Vector3Array& p, const ColorFArray& c) override {
        points = p;
        colors = c;
        ++handed;
    }

    bool finalOutput = false;
    Vector3Array points;
    ColorFArray colors;
    int handed = 0;
};

// Segments of a limit line, a bend line and a centre cross: 99 points and two ticks at each end,
// and three arms.
constexpr int kLineSegments = 102;
constexpr int kCrossSegments = 3;

class WarpGuidesTest : public TrackSceneTest {
  public:  // the cases of a table reach the services through the fixture
    WarpGuidesTest()
        : guideServices_(guides), guidePlayback_(guides), installedDeformer_(deformer_) {
        guides.scene = &scene;
    }

    AnimTrack* warpTrack(const char* name, const WarpInstance& warp, bool selected = true) {
        AnimTrack* t = trackWithNode(name, {}, AnimTrack::kWarpTrack);
        t->setWarpInstance(std::make_unique<WarpInstance>(warp));
        t->setSelected(selected);
        Bounds3D& b = t->getWarpBounds();
        b.minX = -100, b.maxX = 100, b.minY = -20, b.maxY = 20, b.minZ = -5, b.maxZ = 5;
        return t;
    }
    static WarpInstance warpOf(int style, int axis, double amount, double limits) {
        WarpInstance w;
        w.style = style;
        w.axis = axis;
        w.amount = amount;
        w.limits = limits;
        w.extentLeft = w.extentRight = 100;
        w.extentTop = w.extentBottom = 20;
        return w;
    }
    int segmentCount() const { return guides.points.count() / 2; }
    Vector3 point(int i) const { return guides.points[i]; }

    GuideServices guides;
    ScopedService<AnimationServices> guideServices_;
    ScopedService<TimelinePlayback> guidePlayback_;
    WarpEvaluationDeformer deformer_;
    ScopedService<WarpDeformer> installedDeformer_;
    AnimTrack* objectTrack = nullptr;
    OrvikTrackManager manager;
};

void expectNear(const Vector3& got, const Vector3& want, const char* what) {
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(got[k], want[k], 2e-3) << what << " component " << k;
}

TEST_F(WarpGuidesTest, BendGuidesFollowTheBendInTheObjectsFrame) {
    // Limits 245 put point 69 of the limit line at x = 100, which a full bend of 200 carries to
    // the top of its circle.
    objectTrack = trackWithNode("Word", {});
    AnimTrack* bend = warpTrack("Bend", warpOf(kWarpBendFromCenter, kWarpAxisZ, 100, 245));
    bend->getWarpObjectTransform().setTranslate({30, 40, 0});
    manager.buildWarpGuides(0);
    ASSERT_EQ(segmentCount(), 2 * kLineSegments + kCrossSegments);
    ASSERT_EQ(guides.colors.count(), guides.points.count());
    EXPECT_EQ(guides.handed, 1);
    // Vertex i of a line ends segment i - 1: the ticks come first, then the 99 points.
    expectNear(point(2 * 70 + 1), {30, 40 + 63.66196, 0}, "limit line at x = 100");
    expectNear(point(2 * 50 + 1), {30, 40, 0}, "limit line at the centre");
    // The bend line runs across the bend at its centre, where nothing turns.
    expectNear(point(2 * (kLineSegments + 2)), {30, 40 - 20, 0}, "bend line start");
    expectNear(point(2 * (kLineSegments + 99) + 1), {30, 40 + 20, 0}, "bend line end");
    // The cross's y arm stands on the centre line.
    const int cross = 2 * 2 * kLineSegments;
    expectNear(point(cross + 2), {30, 30, 0}, "cross arm");
    expectNear(point(cross + 3), {30, 50, 0}, "cross arm");
    const ColorF limit = guides.getWarpGuideColor(1), bendColour = guides.getWarpGuideColor(2),
                 crossColour = guides.getWarpGuideColor(3);
    EXPECT_EQ(guides.colors[0], limit);
    EXPECT_EQ(guides.colors[2 * kLineSegments], bendColour);
    EXPECT_EQ(guides.colors[cross], crossColour);
}

TEST_F(WarpGuidesTest, WarpsOfOneObjectTrackBendEachOthersGuides) {
    objectTrack = trackWithNode("Word", {});
    warpTrack("Fold", warpOf(kWarpFoldFromCenter, kWarpAxisZ, 100, 300));
    warpTrack("Twist", warpOf(kWarpTwistFromCenter, kWarpAxisY, 0, 50));
    manager.buildWarpGuides(0);
    // Two limit lines, the fold's bend line, two crosses.
    ASSERT_EQ(segmentCount(), 3 * kLineSegments + 2 * kCrossSegments);
    // The twist's limit line runs along y at x = 0, where the fold turns by 90 degrees.
    expectNear(point(2 * (kLineSegments + 2)), {50, 0, 0}, "twist limit line start");
    expectNear(point(2 * (kLineSegments + 99) + 1), {-50, 0, 0}, "twist limit line end");
}

TEST_F(WarpGuidesTest, SpherifyLimitLineIsLongAndStraightWhileTheCrossBends) {
    objectTrack = trackWithNode("Word", {});
    warpTrack("Sphere", warpOf(kWarpSpherify, kWarpAxisY, 100, 50));
    manager.buildWarpGuides(0);
    ASSERT_EQ(segmentCount(), kLineSegments + kCrossSegments);
    expectNear(point(4), {-100, 0, 0}, "limit line start");
    expectNear(point(2 * 99 + 1), {100, 0, 0}, "limit line end");
    const Vector3 arm = point(2 * kLineSegments + 1);
    EXPECT_GT(std::fabs(arm[0] - 10) + std::fabs(arm[1]) + std::fabs(arm[2]), 1.0)
        << "the cross is bent by the spherify";
}

TEST_F(WarpGuidesTest, NoGuidesWithoutASelectedShownWarpBehindAnObjectTrack) {
    struct Case {
        const char* what;
        void (*arrange)(WarpGuidesTest&, AnimTrack& warp);
    };
    const Case cases[] = {
        {"not selected", [](WarpGuidesTest&, AnimTrack& w) { w.setSelected(false); }},
        {"style None", [](WarpGuidesTest&, AnimTrack& w) { w.getWarpInstance()->style = kWarpNone; }},
        {"no warp", [](WarpGuidesTest&, AnimTrack& w) { w.setWarpInstance(nullptr); }},
        {"hidden warp node", [](WarpGuidesTest&, AnimTrack& w) { w.getTrackNode()->setVisible(false); }},
        {"playing", [](WarpGuidesTest& t, AnimTrack&) { t.guides.playing = true; }},
        {"final output", [](WarpGuidesTest& t, AnimTrack&) { t.guides.finalOutput = true; }},
    };
    objectTrack = trackWithNode("Word", {});
    AnimTrack* warp = warpTrack("Bend", warpOf(kWarpBendFromCenter, kWarpAxisY, 30, 100));
    manager.buildWarpGuides(0);
    ASSERT_GT(segmentCount(), 0);
    for (const Case& c : cases) {
        const int handed = guides.handed;
        c.arrange(*this, *warp);
        manager.buildWarpGuides(0);
        EXPECT_EQ(guides.handed, handed + 1) << c.what;
        EXPECT_EQ(guides.points.count(), 0) << c.what;
        // Back to a shown guide for the next case.
        guides.playing = guides.finalOutput = false;
        warp->setSelected(true);
        warp->setWarpInstance(
            std::make_unique<WarpInstance>(warpOf(kWarpBendFromCenter, kWarpAxisY, 30, 100)));
        warp->getTrackNode()->setVisible(true);
    }
}

TEST_F(WarpGuidesTest, AWarpTrackBeforeEveryObjectTrackShowsNothing) {
    warpTrack("Early", warpOf(kWarpBendFromCenter, kWarpAxisY, 30, 100));
    objectTrack = trackWithNode("Late", {});
    manager.buildWarpGuides(0);
    EXPECT_EQ(guides.handed, 1);
    EXPECT_EQ(guides.points.count(), 0);
}

}  // namespace
