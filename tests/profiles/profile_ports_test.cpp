// Profile members: the seven ports, their flattenings at each quality, and when they recompute.

#include <gtest/gtest.h>

#include <cmath>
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
