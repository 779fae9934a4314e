// The bevel profile made ready for the sweep: sweep units, subdivision, shoulder points at flat
// ends, material splits, lathe mirroring, and the failures.

#include "objects/extrusion_geometry/sweep_profile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/diagnostics.h"
#include "profiles/profile_property.h"
#include "tests/objects/side_wall_fixtures.h"
#include "tests/profiles/profile_test_util.h"

namespace {

SweepProfileSource sourceOf(const ProfileGeometry& g, double depth = 10.0) {
    SweepProfileSource s;
    s.flattened = &g;
    s.depth = depth;
    return s;
}

void expectPoint(const SweepRecord& r, int i, double x, double y, double v, int part) {
    SCOPED_TRACE(i);
    ASSERT_LT(i, r.count());
    EXPECT_NEAR(r.points[i][0], x, 1e-12);
    EXPECT_NEAR(r.points[i][1], y, 1e-12);
    EXPECT_NEAR(r.params[i], v, 1e-12);
    EXPECT_EQ(r.partIds[i], part);
}

}  // namespace

TEST(SweepProfile, StraightProfileInSweepUnits) {
    const ProfileGeometry g = sidewalls::profileOf({{{0, 0}, {0, 100}}});
    SweepRecord r;
    ASSERT_EQ(prepareSweepProfile(sourceOf(g), 0, r), 0);
    ASSERT_EQ(r.count(), 2);
    expectPoint(r, 0, 0, 0, 1, 0);
    expectPoint(r, 1, 0, 1, 0, 0);
}

TEST(SweepProfile, EdgeMeshingSubdividesInObjectUnits) {
    const ProfileGeometry g = sidewalls::profileOf({{{0, 0}, {0, 100}}});
    SweepProfileSource s = sourceOf(g, 10.0);
    s.meshingOn = true;
    s.edgeMeshing = 3.0;
    SweepRecord r;
    ASSERT_EQ(prepareSweepProfile(s, 0, r), 0);
    ASSERT_EQ(r.count(), 5);
    for (int i = 0; i < 5; ++i)
        expectPoint(r, i, 0, 0.25 * i, 1.0 - 0.25 * i, 0);
    // Meshing off, or a length that is not positive, subdivides nothing.
    s.meshingOn = false;
    ASSERT_EQ(prepareSweepProfile(s, 0, r), 0);
    EXPECT_EQ(r.count(), 2);
    s.meshingOn = true;
    s.edgeMeshing = NAN;
    ASSERT_EQ(prepareSweepProfile(s, 0, r), 0);
    EXPECT_EQ(r.count(), 2);
    // A tiny meshing length stops at the contour size limit instead of running away.
    s.edgeMeshing = 1e-9;
    ASSERT_EQ(prepareSweepProfile(s, 0, r), 0);
    EXPECT_EQ(r.count(), Geo2Interface::kMaxContourIndices);
}

TEST(SweepProfile, FlatEndsGetShoulderPoints) {
    const ProfileGeometry g = sidewalls::profileOf({{{0, 0}, {10, 0}, {10, 100}, {0, 100}}});
    const InputProfile2 outline =
        outlineOf({polyline({{0, 0}, {10, 0}, {10, 100}, {0, 100}})});
    SweepProfileSource s = sourceOf(g);
    s.outline = &outline;
    SweepRecord r;
    ASSERT_EQ(prepareSweepProfile(s, 0, r), 0);
    ASSERT_EQ(r.count(), 6);
    // One tenth along the first segment at the first point's height; likewise before the end.
    EXPECT_NEAR(r.points[1][0], 0.01, 1e-12);
    EXPECT_NEAR(r.points[1][1], 0.0, 1e-12);
    EXPECT_NEAR(r.points[4][0], 0.01, 1e-12);
    EXPECT_NEAR(r.points[4][1], 1.0, 1e-12);
    // An outline that leaves upward gets none.
    const InputProfile2 upward = outlineOf({polyline({{0, 0}, {0, 100}})});
    s.outline = &upward;
    ASSERT_EQ(prepareSweepProfile(s, 0, r), 0);
    EXPECT_EQ(r.count(), 4);
}

TEST(SweepProfile, MaterialIntervalsSplitTheContour) {
    const ProfileGeometry g = sidewalls::profileOf({{{0, 0}, {0, 100}}});
    MtlIntervalArray intervals;
    intervals.append(MtlInterval(0.0, 0.5, 1));
    intervals.append(MtlInterval(0.5, 1.0, 2));
    ProfilePropertyPart part(0, intervals);
    SweepProfileSource s = sourceOf(g);
    s.property = &part;
    SweepRecord r;
    ASSERT_EQ(prepareSweepProfile(s, 0, r), 0);
    ASSERT_EQ(r.count(), 3);
    expectPoint(r, 0, 0, 0, 1, 1);
    expectPoint(r, 1, 0, 0.5, 0.5, 2);
    expectPoint(r, 2, 0, 1, 0, 2);

    // Merging interval 0 with the next makes one material from the start.
    s.mergeIndex = 0;
    ASSERT_EQ(prepareSweepProfile(s, 0, r), 0);
    ASSERT_EQ(r.count(), 2);
    EXPECT_EQ(r.partIds[0], 2);
    EXPECT_EQ(r.partIds[1], 2);

    // Intervals that stop short of the contour's end fail, keeping what was emitted.
    MtlIntervalArray shortList;
    shortList.append(MtlInterval(0.0, 0.4, 3));
    ProfilePropertyPart shortPart(0, shortList);
    s.property = &shortPart;
    s.mergeIndex = -1;
    EXPECT_EQ(prepareSweepProfile(s, 0, r), -1);
    EXPECT_EQ(r.count(), 1);
}

TEST(SweepProfile, LatheMirrorsAndKeepsProfileUnits) {
    const ProfileGeometry g = sidewalls::profileOf({{{-20, 0}, {-30, 50}}});
    SweepProfileSource s = sourceOf(g);
    s.lathe = true;
    SweepRecord r;
    ASSERT_EQ(prepareSweepProfile(s, 0, r), 0);
    ASSERT_EQ(r.count(), 2);
    EXPECT_DOUBLE_EQ(r.points[0][0], 20.0);
    EXPECT_DOUBLE_EQ(r.points[1][0], 30.0);
    EXPECT_DOUBLE_EQ(r.points[1][1], 50.0);
}

TEST(SweepProfile, ClosedContoursCloseAndFailuresReport) {
    const ProfileGeometry closed =
        sidewalls::profileOf({{{0, 0}, {10, 0}, {10, 100}, {0, 100}}}, kContourClosed);
    SweepRecord r;
    ASSERT_EQ(prepareSweepProfile(sourceOf(closed), 0, r), 0);
    ASSERT_EQ(r.count(), 5);
    EXPECT_EQ(r.points[4], r.points[0]);

    EXPECT_EQ(prepareSweepProfile(sourceOf(closed), 1, r), -1);
    EXPECT_EQ(prepareSweepProfile(sourceOf(closed), -1, r), -1);
    DiagnosticsRecorder said;
    SweepProfileSource none;
    EXPECT_EQ(prepareSweepProfile(none, 0, r), -1);
    EXPECT_EQ(said.text(), "bad sweep profile (1)!\n");
    EXPECT_EQ(r.count(), 0);

    // Points that are not finite are left out; a contour without length keeps v at 1.
    const ProfileGeometry broken = sidewalls::profileOf({{{0, 0}, {NAN, 50}, {0, 0}}});
    ASSERT_EQ(prepareSweepProfile(sourceOf(broken), 0, r), 0);
    ASSERT_EQ(r.count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(std::isfinite(r.points[i][0]) && std::isfinite(r.points[i][1]));
        EXPECT_EQ(r.params[i], 1.0);
    }
}
