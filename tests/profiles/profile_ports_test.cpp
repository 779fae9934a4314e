// Profile members: the seven ports, their flattenings at each quality, and when they recompute.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "core/scene_x.h"
#include "profiles/profile_i.h"
#include "profiles/profile_ports.h"
#include "profiles/standard_shapes.h"
#include "tests/profiles/profile_test_util.h"

namespace {

CompositeCurve2 gear() {
    CompositeCurve2 c;
    c.shapeType = CompositeCurve2::GEAR;
    c.shapeX = 100.0;
    c.shapeWidth = c.shapeHeight = 60.0;
    const double params[] = {6, 0.4, 0.75, 0.3333333, 0.25};
    for (int i = 0; i < 5; ++i)
        c.shapeParams[i] = params[i];
    c.buildShape();
    return c;
}

std::vector<FlatContour> contoursOf(const ProfileGeometry* g) {
    std::vector<FlatContour> out;
    if (!g) return out;
    for (int i = 0; i < g->getContourCount(); ++i)
        out.push_back(readContour(*g, i));
    return out;
}

int looseCount(const ProfileGeometry& g) {
    IntArray loose;
    g.getLoosePoints(loose);
    return loose.count();
}

// A glyph-sized outline in font units: a "D" whose stem is straight and whose bowl is two cubics
// meeting smoothly (corners where the bowl meets the stem), with a hole of cubics and a trailing
// quadratic; and a wavy ring of cubics turning a little at their joins, as a glyph's bowl.
InputProfile2 recordedGlyph() {
    auto curve = [](std::initializer_list<Vector2> pts) {
        Curve2 c(Curve2::Bezier);
        for (const Vector2& q : pts)
            c.addPoint(q[0], q[1]);
        return c;
    };
    CompositeCurve2 outer;
    outer.appendCurve(polyline({{80, 700}, {80, 0}, {300, 0}}).curves()[0]);
    outer.appendCurve(curve({{300, 0}, {520, 0}, {660, 150}, {660, 350}, {660, 550}, {520, 700},
                             {300, 700}}));
    outer.appendCurve(polyline({{300, 700}, {80, 700}}).curves()[0]);
    outer.updateConnections();
    CompositeCurve2 hole;
    hole.appendCurve(polyline({{300, 100}, {180, 100}, {180, 600}, {300, 600}}).curves()[0]);
    hole.appendCurve(
        curve({{300, 600}, {450, 600}, {550, 480}, {550, 350}, {550, 100}, {300, 100}}));
    hole.updateConnections();
    CompositeCurve2 ring;
    ring.appendCurve(curve({{1100, 350},   {1116.1, 435.5}, {1076.2, 510.6}, {1000, 523.2},
                            {939.9, 556.9}, {860.1, 556.9},  {800, 523.2},    {723.8, 510.6},
                            {683.9, 435.5}, {700, 350},      {683.9, 278.1},  {723.8, 215},
                            {800, 176.8},   {860.1, 103.9},  {939.9, 103.9},  {1000, 176.8},
                            {1076.2, 215},  {1116.1, 278.1}, {1100, 350}}));
    ring.updateConnections();
    InputProfile2 outline = outlineOf({outer, hole, ring});
    outline.normalizeBezierPoints();
    return outline;
}

class ProfilePortsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerProfileClasses(); }

    ProfileI* makeProfile(const char* name, const InputProfile2& outline) {
        auto* p = new ProfileI(&scene, name);
        p->getProfilePort()->setOutline(outline);
        return p;
    }
    static int computes(Profile* p, int quality) {
        return p->getFlattenedPort(quality)->getComputeCount();
    }

    SceneX scene;
};

}  // namespace

TEST_F(ProfilePortsTest, SevenPortsInTheirOrder) {
    ProfileI* p = makeProfile("P", InputProfile2());
    const char* names[] = {"Profile",
                           "Preview2DFlattenedProfile",
                           "PreviewFlattenedProfile",
                           "RenderFlattenedProfile",
                           "Preview2DBounds",
                           "PreviewBounds",
                           "RenderBounds"};
    ASSERT_EQ(p->getPortCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ(p->getPort(i)->getName(), names[i]);
    EXPECT_EQ(p->getMemberType(), kMemberTypeProfile);
    EXPECT_EQ(p->getProfileKind(), Profile::kKindFile);
    EXPECT_EQ(p->getFamilyCode(), 2);

    // The default settings of the three flattenings.
    struct Expected {
        int quality;
        double tolerance;
        int markers;
    } expected[] = {
        {kQualityPreview2D, 0.1, 1}, {kQualityPreview, 1.5, 0}, {kQualityRender, 1.5, 0}};
    for (const Expected& e : expected) {
        const auto* s = dynamic_cast<const Profile::FlattenedProfileSettings*>(
            p->getFlattenedPort(e.quality)->getSettings());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->chordTolerance, e.tolerance);
        EXPECT_EQ(s->angleLimit, 30.0);
        EXPECT_EQ(s->applyPointModification, 1);
        EXPECT_EQ(s->applyMirror, 0);
        EXPECT_EQ(s->orientUpward, 0);
        EXPECT_EQ(s->minContourArea, 0.0);
        EXPECT_EQ(s->fixedSegmentMode, 0);
        EXPECT_EQ(s->segmentCount, 0);
        EXPECT_EQ(s->addBoundsMarkers, e.markers);
    }
}

// Every quality gives one contour per chain in composite order, tagged with its composite: a
// counter-clockwise rectangle, a gear with its clockwise hole, an open bevel path.
TEST_F(ProfilePortsTest, FlattensAtEachQualityWithContoursInCompositeOrder) {
    ProfileI* p =
        makeProfile("P", outlineOf({makeRectangleShape(40, 20), gear(), makeBevelShape1(10, 100)}));
    std::vector<size_t> pointCounts;
    for (int quality : {kQualityPreview2D, kQualityPreview, kQualityRender}) {
        SCOPED_TRACE(qualityPortPrefix(quality));
        const ProfileGeometry* g = p->getFlattenedProfile(quality);
        ASSERT_NE(g, nullptr);
        const std::vector<FlatContour> cs = contoursOf(g);
        ASSERT_EQ(cs.size(), 4u);
        const int tags[] = {1, 2, 2, 3};
        const int kinds[] = {0, 0, 0, 2};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(cs[i].tag, tags[i]);
            EXPECT_EQ(cs[i].kind, kinds[i]);
            EXPECT_EQ(cs[i].normals.size(), cs[i].points.size());
        }
        EXPECT_NEAR(cs[0].signedArea(), 800.0, 1e-9);
        EXPECT_GT(cs[1].signedArea(), 0.0);
        EXPECT_LT(cs[2].signedArea(), 0.0);
        EXPECT_EQ(looseCount(*g), quality == kQualityPreview2D ? 2 : 0);
        pointCounts.push_back(cs[3].points.size());
        // The stored lengths are those of the contours' polylines, not closing.
        for (int i = 0; i < 4; ++i) {
            double length = 0.0;
            for (size_t k = 1; k < cs[i].points.size(); ++k)
                length += std::hypot(cs[i].points[k][0] - cs[i].points[k - 1][0],
                                     cs[i].points[k][1] - cs[i].points[k - 1][1]);
            EXPECT_NEAR(g->getContourLength(i), length, 1e-9);
            EXPECT_GT(length, 0.0);
        }
    }
    // The finer Preview2D tolerance gives more points on the curved bevel.
    EXPECT_GT(pointCounts[0], pointCounts[1]);
    EXPECT_EQ(pointCounts[1], pointCounts[2]);

    // The bounds of each quality are those of its contours.
    double box[4];
    p->get2DBounds(box);
    EXPECT_NEAR(box[0], -20.0, 1e-9);
    EXPECT_GT(box[1], 100.0);  // the gear's teeth
    EXPECT_LT(box[1], 130.0 + 1e-9);
    EXPECT_NEAR(box[3], 100.0, 1e-9);
    // Quality codes other than Preview2D and Preview serve Render.
    EXPECT_EQ(p->getFlattenedProfile(7), p->getFlattenedProfile(kQualityRender));
    EXPECT_EQ(p->getFlattenedProfile(-1), p->getFlattenedProfile(kQualityRender));
}

// A port computes once per change: asking again serves the cache; an outline copied in, a refresh,
// or different settings make it compute again, and only the ports that depend on the change.
TEST_F(ProfilePortsTest, PortsRecomputeOnlyAfterAChange) {
    ProfileI* p = makeProfile("P", outlineOf({makeEllipseShape(30, 20)}));
    auto fetchAll = [&] {
        for (int q : {kQualityPreview2D, kQualityPreview, kQualityRender}) {
            EXPECT_NE(p->getFlattenedProfile(q), nullptr);
            EXPECT_NE(p->getBoundsPort(q)->getOutput(), nullptr);
        }
    };
    auto expectComputes = [&](int n) {
        for (int q : {kQualityPreview2D, kQualityPreview, kQualityRender}) {
            EXPECT_EQ(computes(p, q), n) << qualityPortPrefix(q);
            EXPECT_EQ(p->getBoundsPort(q)->getComputeCount(), n) << qualityPortPrefix(q);
        }
    };
    fetchAll();
    fetchAll();
    expectComputes(1);
    const uint64_t stamp = p->getStamp();
    EXPECT_EQ(p->getOutline(), &p->getProfilePort()->outline());
    EXPECT_EQ(p->getStamp(), stamp);  // fetching the outline changes nothing

    p->getProfilePort()->setOutline(outlineOf({makeEllipseShape(60, 20)}));
    EXPECT_GT(p->getStamp(), stamp);
    fetchAll();
    fetchAll();
    expectComputes(2);
    double box[4];
    EXPECT_NEAR(p->get2DBounds(box)[1], 30.0, 1e-9);

    // A refresh marks the outline changed: the next requests take a new stamp and recompute.
    const uint64_t before = p->getStamp();
    p->refresh();
    fetchAll();
    EXPECT_GT(p->getStamp(), before);
    expectComputes(3);

    // Equal settings change nothing; different ones recompute that port and its bounds only.
    Profile::FlattenedProfileSettings s = *dynamic_cast<const Profile::FlattenedProfileSettings*>(
        p->getFlattenedPort(kQualityRender)->getSettings());
    p->getFlattenedPort(kQualityRender)->setSettings(&s);
    fetchAll();
    expectComputes(3);
    s.chordTolerance = 0.01;
    p->getFlattenedPort(kQualityRender)->setSettings(&s);
    fetchAll();
    EXPECT_EQ(computes(p, kQualityRender), 4);
    EXPECT_EQ(p->getBoundsPort(kQualityRender)->getComputeCount(), 4);
    EXPECT_EQ(computes(p, kQualityPreview), 3);
    EXPECT_EQ(computes(p, kQualityPreview2D), 3);

    // While the ports are frozen a changed outline is not flattened: the cache is served.
    const int points = p->getFlattenedProfile(kQualityPreview)->getPointCount();
    p->getProfilePort()->setOutline(outlineOf({makeRectangleShape(5, 5)}));
    {
        PortFreeze freeze;
        EXPECT_EQ(p->getFlattenedProfile(kQualityPreview)->getPointCount(), points);
        EXPECT_EQ(computes(p, kQualityPreview), 3);
    }
    EXPECT_NE(p->getFlattenedProfile(kQualityPreview)->getPointCount(), points);
    EXPECT_EQ(computes(p, kQualityPreview), 4);
}

// getFlattenedWith and getFlattenedForRender share the Preview port: identical requests are
// served from its cache, a changed request recomputes and changes the stamp.
TEST_F(ProfilePortsTest, RequestsWithSettingsShareThePreviewPort) {
    ProfileI* p = makeProfile("P", outlineOf({makeEllipseShape(30, 20)}));
    uint64_t s1 = 0, s2 = 0, s3 = 0;
    const ProfileGeometry* a = p->getFlattenedWith(true, false, false, 0.5, 30.0, &s1);
    const size_t n1 = readContour(*a, 0).points.size();
    p->getFlattenedWith(true, false, false, 0.5, 30.0, &s2);
    EXPECT_EQ(s1, s2);
    EXPECT_EQ(computes(p, kQualityPreview), 1);
    const ProfileGeometry* b = p->getFlattenedWith(true, false, false, 0.05, 30.0, &s3);
    EXPECT_GT(s3, s2);
    EXPECT_EQ(computes(p, kQualityPreview), 2);
    EXPECT_GT(readContour(*b, 0).points.size(), n1);
    // Quality 0 now serves the latest request.
    EXPECT_EQ(p->getFlattenedProfile(kQualityPreview), b);
    EXPECT_EQ(computes(p, kQualityPreview), 2);

    // Fixed segments: every Bezier quarter in 8 steps.
    const ProfileGeometry* r = p->getFlattenedForRender(true, false, 8, 30.0, true);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(readContour(*r, 0).points.size(), 32u);
    EXPECT_EQ(computes(p, kQualityPreview), 3);
    EXPECT_EQ(computes(p, kQualityRender), 0);  // nobody asked for Render
}

// The flattening works on a copy: orienting upward and mirroring do not touch the member's
// outline; mirroring needs both the request and the outline's option.
TEST_F(ProfilePortsTest, FlatteningOptionsApplyToACopy) {
    InputProfile2 outline = outlineOf({polyline({{5, 50}, {20, 30}, {5, 0}}, false)});
    ProfileI* p = makeProfile("P", outline);
    FlatContour down = readContour(*p->getFlattenedWith(true, false, false, 1.0, 30.0), 0);
    FlatContour up = readContour(*p->getFlattenedWith(true, false, true, 1.0, 30.0), 0);
    EXPECT_EQ(down.points.front(), (Vector2{5, 50}));
    EXPECT_EQ(up.points.front(), (Vector2{5, 0}));
    EXPECT_TRUE(*p->getOutline() == outline);

    InputProfile2 closed = outlineOf({makeRectangleShape(10, 10)});
    closed.getComposite(0)->offset(20, 0);
    closed.mirror = 1;
    p->getProfilePort()->setOutline(closed);
    EXPECT_EQ(p->getFlattenedWith(true, true, false, 1.0, 30.0)->getContourCount(), 2);
    EXPECT_EQ(p->getFlattenedWith(true, false, false, 1.0, 30.0)->getContourCount(), 1);
    closed.mirror = 0;
    p->getProfilePort()->setOutline(closed);
    EXPECT_EQ(p->getFlattenedWith(true, true, false, 1.0, 30.0)->getContourCount(), 1);
    EXPECT_TRUE(*p->getOutline() == closed);
}

TEST_F(ProfilePortsTest, EmptyAndFlatOutlinesAndTheBoundsMarkers) {
    ProfileI* p = makeProfile("P", InputProfile2());
    const ProfileGeometry* g = p->getFlattenedProfile(kQualityPreview2D);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getContourCount(), 0);
    EXPECT_EQ(g->getPointCount(), 0);
    double box[4];
    p->get2DBounds(box);
    EXPECT_EQ(box[0], 1e20);
    EXPECT_EQ(box[1], -1e20);
    EXPECT_EQ(box[2], 1e20);
    EXPECT_EQ(box[3], -1e20);

    // Anchors on one horizontal line: the markers stand 2 outside the flat box.
    p->getProfilePort()->setOutline(outlineOf({polyline({{0, 5}, {4, 5}, {10, 5}}, false)}));
    g = p->getFlattenedProfile(kQualityPreview2D);
    IntArray loose;
    g->getLoosePoints(loose);
    ASSERT_EQ(loose.count(), 2);
    EXPECT_EQ(*g->getPoint(loose[0]), (Vector2{-2, 3}));
    EXPECT_EQ(*g->getPoint(loose[1]), (Vector2{12, 7}));
    EXPECT_EQ(looseCount(*p->getFlattenedProfile(kQualityPreview)), 0);
    // The bounds ignore the markers.
    const auto* b = static_cast<const Bounds2D*>(p->getBoundsPort(kQualityPreview2D)->getOutput());
    EXPECT_EQ(*b, Bounds2D(0, 10, 5, 5));

    // Handles above the curve widen neither the markers (anchors only) nor the bounds (the
    // flattened curve reaches y = 15 only).
    Curve2 arch(Curve2::Bezier);
    for (const Vector2& v : {Vector2{0, 0}, Vector2{0, 20}, Vector2{10, 20}, Vector2{10, 0}})
        arch.addPoint(v[0], v[1]);
    CompositeCurve2 archPath;
    archPath.appendCurve(arch);
    InputProfile2 archOutline = outlineOf({archPath});
    archOutline.normalizeBezierPoints();  // the handles become handles
    p->getProfilePort()->setOutline(archOutline);
    g = p->getFlattenedProfile(kQualityPreview2D);
    loose = IntArray();
    g->getLoosePoints(loose);
    ASSERT_EQ(loose.count(), 2);
    EXPECT_EQ(*g->getPoint(loose[0]), (Vector2{-2, -2}));
    EXPECT_EQ(*g->getPoint(loose[1]), (Vector2{12, 2}));
    b = static_cast<const Bounds2D*>(p->getBoundsPort(kQualityPreview2D)->getOutput());
    EXPECT_NEAR(b->maxY, 15.0, 1e-9);
}

TEST_F(ProfilePortsTest, SmallContoursAreDroppedByArea) {
    ProfileI* p = makeProfile("P", outlineOf({polyline({{0, 0}, {2, 0}, {0, 4.999}}, true),
                                              polyline({{10, 0}, {12, 0}, {10, 5}}, true),
                                              polyline({{20, 0}, {20.001, 0}}, false)}));
    Profile::FlattenedProfileSettings s;
    s.minContourArea = 5.0;
    const auto* g =
        static_cast<ProfileGeometry*>(p->getFlattenedPort(kQualityRender)->getOutputFor(&s));
    ASSERT_NE(g, nullptr);
    const std::vector<FlatContour> cs = contoursOf(g);
    ASSERT_EQ(cs.size(), 2u);
    EXPECT_EQ(cs[0].tag, 2);  // the area-5 triangle stays
    EXPECT_EQ(cs[1].tag, 3);  // a two-point contour always stays
    // Not in fixed-segment mode.
    s.fixedSegmentMode = 1;
    s.segmentCount = 4;
    g = static_cast<ProfileGeometry*>(p->getFlattenedPort(kQualityRender)->getOutputFor(&s));
    EXPECT_EQ(g->getContourCount(), 3);
}

// A parameter changed through the member rebuilds the shape, and the flattenings follow.
TEST_F(ProfilePortsTest, ParametricShapesRebuildAfterAParameterChange) {
    ProfileI* p = makeProfile("P", InputProfile2());
    EXPECT_EQ(p->makeStandardShape(9, 40, 40), 0);  // a five-point star
    EXPECT_EQ(p->getFamilyCode(), 2);
    CompositeCurve2 star;
    star.shapeType = CompositeCurve2::STAR;
    star.shapeWidth = star.shapeHeight = 40.0;
    star.shapeParams[0] = 5;
    star.shapeParams[1] = 0.5;
    star.buildShape();
    p->getProfilePort()->setOutline(outlineOf({star}));

    const FlatContour before = readContour(*p->getFlattenedProfile(kQualityRender), 0);
    const uint64_t stamp = p->getStamp();
    CompositeCurve2::ShapeHandle handles[5];
    p->getOutline()->getComposite(0)->getShapeHandles(handles);
    double values[5] = {-1, -1, -1, -1, -1};
    values[0] = handles[0].value + 0.1;  // more points
    ASSERT_EQ(p->setShapeHandles(0, values), 0);
    EXPECT_GT(p->getOutline()->getComposite(0)->shapeParams[0], 5.0);
    const FlatContour after = readContour(*p->getFlattenedProfile(kQualityRender), 0);
    EXPECT_GT(p->getStamp(), stamp);
    EXPECT_EQ(computes(p, kQualityRender), 2);
    EXPECT_GT(after.points.size(), before.points.size());
    EXPECT_GT(after.signedArea(), 0.0);

    // Not a shape, or no such composite.
    p->getProfilePort()->setOutline(outlineOf({makeRectangleShape(4, 4)}));
    EXPECT_EQ(p->setShapeHandles(0, values), -1);
    EXPECT_EQ(p->setShapeHandles(3, values), -1);

    // Standard shapes through the member, and the family codes.
    p->makeStandardShape(2, 10, 100);
    EXPECT_EQ(p->getFamilyCode(), 0);
    p->makeStandardShape(11, 10, 100);
    EXPECT_EQ(p->getFamilyCode(), 2);
    ASSERT_EQ(p->getOutline()->getCompositeCount(), 1);
    EXPECT_EQ(p->getOutline()->getComposite(0)->getCurveCount(), 0);
    EXPECT_EQ(p->getFlattenedProfile(kQualityRender)->getContourCount(), 0);
}

// Ports link to the member by its name: a rename keeps them working, a copy flattens its own
// outline, and a copy that does not own its name yields nothing rather than another's outline.
TEST_F(ProfilePortsTest, PortsFollowTheMembersOwnName) {
    ProfileI* p = makeProfile("P", outlineOf({makeRectangleShape(10, 10)}));
    ASSERT_NE(p->getFlattenedProfile(kQualityRender), nullptr);
    p->setName("Renamed");
    p->getProfilePort()->setOutline(
        outlineOf({makeRectangleShape(10, 10), makeEllipseShape(3, 3)}));
    ASSERT_NE(p->getFlattenedProfile(kQualityRender), nullptr);
    EXPECT_EQ(p->getFlattenedProfile(kQualityRender)->getContourCount(), 2);

    const uint64_t sourceStamp = p->getStamp();
    auto* copy = new ProfileI(&scene, "Copy", *p);
    EXPECT_GT(copy->getStamp(), sourceStamp);
    EXPECT_TRUE(*copy->getOutline() == *p->getOutline());
    p->getProfilePort()->setOutline(InputProfile2());
    EXPECT_EQ(copy->getFlattenedProfile(kQualityRender)->getContourCount(), 2);
    EXPECT_EQ(p->getFlattenedProfile(kQualityRender)->getContourCount(), 0);

    // A mode-0 copy into a scene where the name is held by another member does not own it.
    SceneX other;
    auto* holder = new ProfileI(&other, "Copy");
    holder->getProfilePort()->setOutline(outlineOf({makeRectangleShape(1, 1)}));
    ProfileI stray(&other, *copy, 0);
    EXPECT_FALSE(stray.ownsName());
    EXPECT_EQ(stray.getFlattenedProfile(kQualityRender), nullptr);
    double box[4];
    EXPECT_EQ(stray.get2DBounds(box)[0], 1e20);
    // Once it takes a name of its own, it flattens its own outline.
    stray.setName("Stray");
    ASSERT_NE(stray.getFlattenedProfile(kQualityRender), nullptr);
    EXPECT_EQ(stray.getFlattenedProfile(kQualityRender)->getContourCount(), 2);

    // A member read over the holder of a name takes the name; the holder's ports, still linked
    // by that name, must not serve the newcomer's outline.
    ASSERT_NE(holder->getFlattenedProfile(kQualityRender), nullptr);
    ProfileI newcomer(&other, nullptr);
    const LoadResult r = readBlockInto(
        "begin ProfileI\n name \"Copy\"\n begin InputProfile2\n  begin CompositeCurve2\n"
        "   shapeType CIRCLE\n   shapeWidth 5\n   shapeHeight 5\n  end CompositeCurve2\n"
        " end InputProfile2\nend ProfileI\n",
        newcomer);
    EXPECT_EQ(r.failures, 0);
    EXPECT_TRUE(newcomer.ownsName());
    EXPECT_FALSE(holder->ownsName());
    EXPECT_EQ(holder->getFlattenedProfile(kQualityRender), nullptr);
    EXPECT_EQ(newcomer.getFlattenedProfile(kQualityRender)->getContourCount(), 1);
}

// The Render port's flattening of a glyph-sized outline, point by point as it was recorded: a
// change that reorders the arithmetic may move a value by rounding (1e-12 of its size), not more.
TEST_F(ProfilePortsTest, TheRenderPortFlattensAGlyphToItsRecordedPoints) {
    struct RecordedPoint {
        double x, y, nx, ny, along;
    };
    struct RecordedContour {
        int kind, tag;
        double length;
        std::vector<RecordedPoint> points;
    };
    // clang-format off
    const RecordedContour recorded[] = {
        {0, 1, 2267.2924177009509, {
            {80, 700, 1, 0, 0},
            {80, 0, 1, 0, 0.30873829706968481},
            {80, 0, -0, 1, 0.30873829706968481},
            {300, 0, -0, 1, 0.40577033329158574},
            {340.2978515625, 1.7333984375, -0.087189962887124578, 0.99619170362523191, 0.42356032579194364},
            {378.6328125, 6.8359375, -0.17766175111575136, 0.98409161270203138, 0.44061725857952599},
            {414.9169921875, 15.1611328125, -0.27022383804524891, 0.96279752666492391, 0.45703640845445342},
            {449.0625, 26.5625, -0.36340262603735313, 0.93163218675030535, 0.47291380756182533},
            {480.9814453125, 40.8935546875, -0.45549923317810703, 0.89023617572763059, 0.48834566961110876},
            {510.5859375, 58.0078125, -0.54468442079230572, 0.83864109233101047, 0.50342770150699057},
            {537.7880859375, 77.7587890625, -0.62912255441315768, 0.77730612472092575, 0.51825434423729311},
            {562.5, 100, -0.70710678118654757, 0.70710678118654757, 0.53291800496027819},
            {584.6337890625, 124.5849609375, -0.77718299077141417, 0.62927466090380602, 0.54750835157822697},
            {604.1015625, 151.3671875, -0.83824196527402073, 0.54529845740983662, 0.5621117380504731},
            {620.8154296875, 180.2001953125, -0.88956701814353822, 0.45680468499262777, 0.57681081315084537},
            {634.6875, 210.9375, -0.93083527654799292, 0.36543903449661946, 0.59168434095802525},
            {645.6298828125, 243.4326171875, -0.96208049769773674, 0.27276567956705067, 0.60680723411073023},
            {653.5546875, 277.5390625, -0.98363098367930413, 0.18019458356478008, 0.62225077685318109},
            {658.3740234375, 313.1103515625, -0.99603706871947417, 0.088939067550304562, 0.63808299829692217},
            {660, 350, -1, 0, 0.6543691485348424},
            {658.3740234375, 386.8896484375, -0.99603706871947417, -0.088939067550304562, 0.67065529877276264},
            {653.5546875, 422.4609375, -0.98363098367930413, -0.18019458356478008, 0.68648752021650361},
            {645.6298828125, 456.5673828125, -0.96208049769773674, -0.27276567956705067, 0.70193106295895458},
            {634.6875, 489.0625, -0.93083527654799292, -0.36543903449661946, 0.71705395611165945},
            {620.8154296875, 519.7998046875, -0.88956701814353822, -0.45680468499262777, 0.73192748391883944},
            {604.1015625, 548.6328125, -0.83824196527402073, -0.54529845740983662, 0.74662655901921171},
            {584.6337890625, 575.4150390625, -0.77718299077141417, -0.62927466090380602, 0.76122994549145784},
            {562.5, 600, -0.70710678118654757, -0.70710678118654757, 0.77582029210940662},
            {537.7880859375, 622.2412109375, -0.62912255441315768, -0.77730612472092575, 0.7904839528323917},
            {510.5859375, 641.9921875, -0.54468442079230572, -0.83864109233101047, 0.80531059556269424},
            {480.9814453125, 659.1064453125, -0.45549923317810703, -0.89023617572763059, 0.820392627458576},
            {449.0625, 673.4375, -0.36340262603735313, -0.93163218675030535, 0.83582448950785948},
            {414.9169921875, 684.8388671875, -0.27022383804524891, -0.96279752666492391, 0.85170188861523133},
            {378.6328125, 693.1640625, -0.17766175111575136, -0.98409161270203138, 0.86812103849015876},
            {340.2978515625, 698.2666015625, -0.087189962887124578, -0.99619170362523191, 0.88517797127774123},
            {300, 700, -0, -1, 0.90296796377809918},
            {80, 700, -0, -1, 1},
        }},
        {0, 2, 1479.4539703059963, {
            {300, 100, -0, -1, 0},
            {180, 100, -0, -1, 0.078014388990708949},
            {180, 100, -1, 0, 0.078014388990708949},
            {180, 600, -1, 0, 0.40307434311866291},
            {180, 600, -0, 1, 0.40307434311866291},
            {300, 600, -0, 1, 0.48108873210937186},
            {353.80859375, 594.58984375, 0.20256859620377704, 0.97926807557074536, 0.51624714553273299},
            {402.34375, 579.21875, 0.39958542051392815, 0.91669596470842341, 0.54934541291517969},
            {445.01953125, 555.17578125, 0.57711062662338108, 0.81666598107082222, 0.58118992024947314},
            {481.25, 523.75, 0.72646841695471587, 0.68719985387608251, 0.61237011155147147},
            {510.44921875, 486.23046875, 0.84416855441154104, 0.53607784112265744, 0.64327857604853245},
            {532.03125, 443.90625, 0.92949071116963355, 0.36884552030541018, 0.67416524924305532},
            {545.41015625, 398.06640625, 0.98196291772541666, 0.18907360527632247, 0.70520999908353932},
            {550, 350, 1, 0, 0.7366010715073531},
            {546.09375, 291.40625, 0.98994949366116658, -0.14142135623730959, 0.77477859206318},
            {534.375, 240.625, 0.94868329805051377, -0.316227766016838, 0.8086601600997072},
            {514.84375, 197.65625, 0.85749292571254399, -0.51449575542752657, 0.8393454286145714},
            {487.5, 162.5, 0.70710678118654746, -0.70710678118654757, 0.86830053575367661},
            {452.34375, 135.15625, 0.51449575542752646, -0.85749292571254421, 0.89725564289278181},
            {409.375, 115.625, 0.31622776601683794, -0.94868329805051377, 0.92794091140764601},
            {358.59375, 103.90625, 0.14142135623730956, -0.98994949366116658, 0.9618224794441731},
        }},
        {0, 3, 1297.8653861759451, {
            {1100, 350, -0.99985410928577245, -0.017080987803831552, 0},
            {1103.4509765624998, 381.47324218750003, -0.99957007008581189, 0.029320214675972404, 0.023902833205195033},
            {1101.8828125, 411.36093750000003, -0.9905478512290653, -0.13716761434639529, 0.046497304171988295},
            {1095.5263671875, 439.05253906249999, -0.95000377545490877, -0.31223841310994915, 0.067946509471788749},
            {1084.6125, 463.9375, -0.87122860648130196, -0.49087749515398305, 0.088460535797450751},
            {1069.3720703125, 485.4052734375, -0.74847367855424463, -0.66316449883228601, 0.10833621606577608},
            {1050.0359375, 502.84531250000003, -0.58132285569983344, -0.81367299171165242, 0.12799428040494504},
            {1026.8349609375, 515.64707031249998, -0.37954163666156926, -0.92517465704603985, 0.14799907097449125},
            {1000, 523.20000000000005, -0.33109001626315726, -0.94359917397741633, 0.16904502027259027},
            {976.61601562499993, 534.25781250000011, -0.36529322234807754, -0.93089250813751745, 0.1885728387198044},
            {951.84687500000007, 542.15625, -0.24223963235115642, -0.97021645034413662, 0.2081997789171782},
            {926.154296875, 546.89531250000005, -0.12062532543453906, -0.99269810660835434, 0.22792334821047455},
            {900, 548.47499999999991, -0, -1, 0.24770427061949291},
            {873.845703125, 546.89531250000005, 0.12062532543453906, -0.99269810660835434, 0.26748519302851126},
            {848.15312500000005, 542.15625, 0.24223963235115642, -0.97021645034413662, 0.28720876232180753},
            {823.38398437499995, 534.2578125, 0.36529322234807754, -0.93089250813751745, 0.30683570251918152},
            {800, 523.20000000000005, 0.33109001626315726, -0.94359917397741633, 0.32636352096639554},
            {773.1650390625, 515.64707031249998, 0.37954163666156915, -0.92517465704603985, 0.34740947026449454},
            {749.96406249999995, 502.84531250000003, 0.58132285569983311, -0.81367299171165253, 0.36741426083404072},
            {730.6279296875, 485.4052734375, 0.74847367855424451, -0.66316449883228634, 0.38707232517320972},
            {715.38749999999993, 463.9375, 0.87122860648130174, -0.49087749515398332, 0.40694800544153509},
            {704.4736328125, 439.05253906249999, 0.95000377545490877, -0.31223841310994926, 0.4274620317671971},
            {698.1171875, 411.36093749999998, 0.99054785122906541, -0.13716761434639504, 0.44891123706699765},
            {696.54902343749995, 381.47324218749998, 0.99957007008581189, 0.02932021467597317, 0.47150570803379094},
            {700, 350, 0.99985410928577245, -0.017080987803831642, 0.49540854123898592},
            {696.54902343749995, 323.4814453125, 0.99939951929038151, -0.034649687475566231, 0.51559728130868576},
            {698.1171875, 297.9765625, 0.98737162059171191, 0.15842121969640471, 0.53488831330637554},
            {704.4736328125, 273.67402343750001, 0.93879681603431775, 0.34447138952869144, 0.55385247203760035},
            {715.38749999999993, 250.76250000000002, 0.86049849503425202, 0.50945298119040128, 0.57301146616166199},
            {730.6279296875, 229.4306640625, 0.76341776781264292, 0.64590503310313485, 0.59280355401541651},
            {749.96406249999995, 209.8671875, 0.65795904291543439, 0.75305371511320862, 0.61356943857034774},
            {773.1650390625, 192.2607421875, 0.55148639401793143, 0.83418388692967393, 0.63555716884691327},
            {800, 176.80000000000001, 0.62335037005361627, 0.78194265528491258, 0.65893778589071761},
            {823.38398437500007, 152.87968749999999, 0.64714687130627468, 0.7623653500510762, 0.68419155941749976},
            {848.15312499999993, 135.79374999999999, 0.47521704830346911, 0.87986860212291818, 0.70690811675894871},
            {873.845703125, 125.5421875, 0.25422079102063166, 0.9671462089119951, 0.72779151342243331},
            {900, 122.125, -0, 1, 0.74770427061949285},
            {926.154296875, 125.5421875, -0.25422079102063166, 0.9671462089119951, 0.7676170278165525},
            {951.84687499999995, 135.79375000000002, -0.47521704830346911, 0.87986860212291818, 0.78850042448003699},
            {976.61601562500005, 152.87968749999999, -0.64714687130627468, 0.7623653500510762, 0.81121698182148594},
            {1000, 176.80000000000001, -0.62335037005361627, 0.78194265528491258, 0.83647075534826809},
            {1026.8349609375, 192.2607421875, -0.55148639401793143, 0.83418388692967382, 0.85985137239207254},
            {1050.0359375, 209.8671875, -0.65795904291543461, 0.75305371511320851, 0.88183910266863819},
            {1069.3720703125, 229.4306640625, -0.76341776781264314, 0.64590503310313452, 0.9026049872235693},
            {1084.6125, 250.76249999999999, -0.86049849503425224, 0.50945298119040094, 0.92239707507732382},
            {1095.5263671875, 273.67402343750001, -0.93879681603431775, 0.34447138952869127, 0.94155606920138557},
            {1101.8828125, 297.9765625, -0.9873716205917118, 0.15842121969640499, 0.96052022793261027},
            {1103.4509765625, 323.4814453125, -0.99939951929038151, -0.034649687475565329, 0.97981125993030005},
        }},
    };
    // clang-format on
    auto near = [](double got, double want) {
        return std::fabs(got - want) <= 1e-12 * std::max(1.0, std::fabs(want));
    };
    ProfileI* p = makeProfile("P", recordedGlyph());
    const ProfileGeometry* g = p->getFlattenedProfile(kQualityRender);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->getContourCount(), int(std::size(recorded)));
    for (int i = 0; i < g->getContourCount(); ++i) {
        SCOPED_TRACE(i);
        const RecordedContour& want = recorded[i];
        const FlatContour got = readContour(*g, i);
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.tag, want.tag);
        EXPECT_PRED2(near, g->getContourLength(i), want.length);
        ASSERT_EQ(got.points.size(), want.points.size());
        ASSERT_EQ(got.normals.size(), want.points.size());
        ASSERT_EQ(got.thirds.size(), want.points.size());
        for (size_t k = 0; k < want.points.size(); ++k) {
            SCOPED_TRACE(k);
            const RecordedPoint& w = want.points[k];
            EXPECT_PRED2(near, got.points[k][0], w.x);
            EXPECT_PRED2(near, got.points[k][1], w.y);
            EXPECT_PRED2(near, got.normals[k][0], w.nx);
            EXPECT_PRED2(near, got.normals[k][1], w.ny);
            EXPECT_PRED2(near, got.thirds[k][0], w.along);
            EXPECT_EQ(got.thirds[k][1], 0.0);
        }
    }
}
