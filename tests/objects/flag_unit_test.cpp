// The flag settings record: its default block, the readers' rules for stored files, copies and
// the per-frame arrays.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/matrix_ops.h"
#include "objects/flags/flag_unit.h"
#include "tests/support/keyword_blocks.h"

namespace {

const char* const kClusterDefaultBlock =
    "begin FlagUnit\n"
    " Name \"FlagCluster\"\n"
    " Width 64\n"
    " Height 48\n"
    " ScaleX 10\n"
    " ScaleY 10\n"
    " Nu 21\n"
    " Nv 21\n"
    " MeshType 1\n"
    " LockEdge Left\n"
    " LockPoints Corners_One_Center\n"
    " Mass 1\n"
    " EdgeMassPercent 90\n"
    " Stretch 1\n"
    " Bend 1\n"
    " Shear 1\n"
    " AirFriction 5\n"
    " AccuracySteps 7\n"
    " MotionBlurPasses 8\n"
    " SloMo 1\n"
    " WindVariation 0\n"
    " UseLocalForces 0\n"
    " FlagpoleName \"\"\n"
    " FlagpoleNameIndex -1\n"
    " ShowFlagpole 1\n"
    " FlagpoleType Cylinder\n"
    " FlagpoleLength 96\n"
    " FlagpoleRadius 0.96\n"
    " ShowFlagpoleCap 1\n"
    " FlagpoleTopCapStyle Ball\n"
    " FlagpoleTopCapScale 2\n"
    " FlagpoleBottomCapStyle None\n"
    " FlagpoleBottomCapScale 2\n"
    " SpeedGeneratorSeed 0\n"
    " SpeedGeneratorType 0\n"
    " PreRollTime 4\n"
    " PreRollFrames 120\n"
    " SelfCollision None\n"
    " FlagNudge 0 21.6 0\n"
    " LoopOn 0\n"
    " LoopAnchor 30\n"
    " LoopRepeat 60\n"
    " LoopBlend 10\n"
    " Flatten 0\n"
    "end FlagUnit\n";

FlagUnit clusterUnit() {
    return FlagUnit("FlagCluster", 64, 48, 10);
}

}  // namespace

TEST(FlagUnitTest, ClusterDefaultsWriteTheStoredBlock) {
    FlagUnit unit = clusterUnit();
    EXPECT_EQ(blockText(unit), kClusterDefaultBlock);
    // The working values that are never written.
    EXPECT_EQ(unit.gravity, (Vector3{0.0, -9.8, 0.0}));
    EXPECT_EQ(unit.windSpeed, 11.0);
    EXPECT_DOUBLE_EQ(unit.timeStep, 1.0 / 30.0);
    EXPECT_EQ(unit.perFrameOn, 1);
    EXPECT_EQ(unit.perFramePoleOn, 1);
    EXPECT_TRUE(unit.placement.getMatrix().isIdentity());
    // The default constructor is a 640 x 480 unit named "FlagUnit".
    FlagUnit plain;
    EXPECT_EQ(plain.Name, "FlagUnit");
    EXPECT_EQ(plain.Width, 640.0);
    EXPECT_EQ(plain.FlagpoleLength, 960.0);
}

TEST(FlagUnitTest, WindDirectionFromAnglesTurnsMinusZ) {
    // No turn: straight along -z; a heading of 90 turns it about y by -90 degrees onto +x; an
    // elevation of 30 lifts it by 30 degrees.
    const Vector3 ahead = windDirectionFromAngles(0, 0);
    EXPECT_NEAR(ahead[0], 0.0, 1e-6);
    EXPECT_NEAR(ahead[2], -1.0, 1e-6);
    const Vector3 side = windDirectionFromAngles(90, 0);
    EXPECT_NEAR(side[0], 1.0, 1e-6);
    EXPECT_NEAR(side[1], 0.0, 1e-6);
    EXPECT_NEAR(side[2], 0.0, 1e-6);
    const Vector3 up = windDirectionFromAngles(0, 30);
    EXPECT_NEAR(up[1], 0.5, 1e-6);
    EXPECT_NEAR(up[2], -std::sqrt(0.75), 1e-6);
    const Vector3 d = windDirectionFromAngles(85, 5);
    EXPECT_NEAR(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 1.0, 1e-9);
    EXPECT_EQ(clusterUnit().windDirection, d);
}

TEST(FlagUnitTest, EditedUnitReadsBackEqualAndWritesIdentically) {
    FlagUnit unit = clusterUnit();
    unit.Name = "Banner \"one\"";
    unit.Width = 12;
    unit.Nu = 33;
    unit.Nv = 9;
    unit.MeshType = 5;
    unit.LockEdge = kLockEdgeTopBottom;
    unit.LockPoints = kLockPointsTwoCenters;
    unit.Mass = 0.25;
    unit.Stretch = 3.5;
    unit.AccuracySteps = 12;
    unit.UseLocalForces = 1;
    unit.FlagpoleName = "pole 2";
    unit.FlagpoleNameIndex = 4;
    unit.ShowFlagpole = 0;
    unit.FlagpoleType = kFlagpoleCube;
    unit.FlagpoleBottomCapStyle = kCapCube;
    unit.SpeedGeneratorSeed = 4000000000u;
    unit.SpeedGeneratorType = 2;
    unit.PreRollFrames = 45;
    unit.SelfCollision = kSelfCollisionAccurate;
    unit.FlagNudge = {1.5, -2.25, 0.125};
    unit.LoopOn = 1;
    unit.LoopAnchor = -1;
    unit.LoopBlend = 0;
    unit.Flatten = 37.5;

    const std::string first = blockText(unit);
    FlagUnit again("other", 1, 1, 1);
    const LoadResult load = readBlockInto(first, again);
    EXPECT_EQ(load.failures, 0) << load.errors;
    EXPECT_EQ(load.finalDepth, 1);
    EXPECT_TRUE(again.sameSettings(unit)) << blockText(again);
    EXPECT_EQ(blockText(again), first);
}

TEST(FlagUnitTest, EveryMeshTypeReadsBackAsWritten) {
    // A 3 (the flattest split per cell) once read back as 6, which splits like 2.
    for (int32_t type : {1, 2, 3, 4, 5, 6, 0, -1}) {
        FlagUnit unit = clusterUnit();
        unit.MeshType = type;
        FlagUnit again = clusterUnit();
        EXPECT_EQ(readBlockInto(blockText(unit), again).failures, 0);
        EXPECT_EQ(again.MeshType, type);
        EXPECT_EQ(blockText(again), blockText(unit));
    }
}

TEST(FlagUnitTest, ReadersFollowTheStoredFilesRules) {
    struct Case {
        const char* line;
        std::function<bool(const FlagUnit&)> holds;
    };
    const Case cases[] = {
        {"Width 12.9", [](const FlagUnit& u) { return u.Width == 12.0; }},
        {"Height -3.7", [](const FlagUnit& u) { return u.Height == -3.0; }},
        {"MeshType 3", [](const FlagUnit& u) { return u.MeshType == 3; }},
        {"MeshType 5", [](const FlagUnit& u) { return u.MeshType == 5; }},
        {"ShearLR 0", [](const FlagUnit& u) { return u.MeshType == 2; }},
        {"ShearLR 7", [](const FlagUnit& u) { return u.MeshType == 1; }},
        {"LockEdge Middle", [](const FlagUnit& u) { return u.LockEdge == kLockEdgeLeft; }},
        {"LockEdge Top_Bottom", [](const FlagUnit& u) { return u.LockEdge == kLockEdgeTopBottom; }},
        {"LockPoints edge", [](const FlagUnit& u) { return u.LockPoints == kLockPointsCornersOneCenter; }},
        {"LockPoints Two_Centers", [](const FlagUnit& u) { return u.LockPoints == kLockPointsTwoCenters; }},
        {"SelfCollision accurate", [](const FlagUnit& u) { return u.SelfCollision == kSelfCollisionNone; }},
        {"SelfCollision Fast", [](const FlagUnit& u) { return u.SelfCollision == kSelfCollisionFast; }},
        {"FlagpoleType Cube", [](const FlagUnit& u) { return u.FlagpoleType == kFlagpoleCube; }},
        {"FlagpoleType Pole", [](const FlagUnit& u) { return u.FlagpoleType == kFlagpoleNone; }},
        {"FlagpoleTopCapStyle Cone", [](const FlagUnit& u) { return u.FlagpoleTopCapStyle == kCapBall; }},
        {"FlagpoleBottomCapStyle Cube", [](const FlagUnit& u) { return u.FlagpoleBottomCapStyle == kCapCube; }},
        {"LoopOn on", [](const FlagUnit& u) { return u.LoopOn == 1; }},
        {"ShowFlagpole 5", [](const FlagUnit& u) { return u.ShowFlagpole == 1; }},
        {"Nu off", [](const FlagUnit& u) { return u.Nu == 0; }},
        {"SpeedGeneratorSeed 4294967295", [](const FlagUnit& u) { return u.SpeedGeneratorSeed == 4294967295u; }},
        {"FlagNudge 1 2 3", [](const FlagUnit& u) { return u.FlagNudge == Vector3{1, 2, 3}; }},
        {"Name \"with blanks\"", [](const FlagUnit& u) { return u.Name == "with blanks"; }},
    };
    for (const Case& c : cases) {
        FlagUnit unit = clusterUnit();
        const LoadResult load =
            readBlockInto(std::string("begin FlagUnit\n") + c.line + "\nend FlagUnit\n", unit);
        EXPECT_EQ(load.failures, 0) << c.line << ": " << load.errors;
        EXPECT_TRUE(c.holds(unit)) << c.line;
    }
}

TEST(FlagUnitTest, UnreadableValuesFailAndLeaveTheField) {
    for (const char* line : {"Mass heavy", "Nu many", "FlagNudge 1 x 3", "Width wide"}) {
        FlagUnit unit = clusterUnit();
        const LoadResult load =
            readBlockInto(std::string("begin FlagUnit\n") + line + "\nend FlagUnit\n", unit);
        EXPECT_EQ(load.failures, 1) << line;
        EXPECT_EQ(unit.Mass, 1.0);
        EXPECT_EQ(unit.Nu, 21);
        EXPECT_EQ(unit.Width, 64.0);
        EXPECT_EQ(unit.FlagNudge[0], 0.0) << line;
    }
}

TEST(FlagUnitTest, ReadingKeepsTheWorkingValues) {
    FlagUnit unit = clusterUnit();
    unit.windSpeed = 3.0;
    unit.gravity = {0, -1, 0};
    unit.perFramePoleOn = 0;
    unit.placement.setTranslate({1, 2, 3});
    unit.frameWindSpeed.append(7.0);
    EXPECT_EQ(readBlockInto(kClusterDefaultBlock, unit).failures, 0);
    EXPECT_EQ(unit.windSpeed, 3.0);
    EXPECT_EQ(unit.gravity, (Vector3{0, -1, 0}));
    EXPECT_EQ(unit.perFramePoleOn, 0);
    EXPECT_EQ(unit.placement.getTranslate(), (Vector3{1, 2, 3}));
    EXPECT_EQ(unit.frameWindSpeed.count(), 1);
}

TEST(FlagUnitTest, EnumerationNamesFallBackOutsideTheirTables) {
    EXPECT_STREQ(lockEdgeName(0), "Left");
    EXPECT_STREQ(lockEdgeName(9), "Center");
    EXPECT_STREQ(lockPointsName(42), "Corners_One_Center");
    EXPECT_STREQ(flagpoleTypeName(-3), "None");
    EXPECT_STREQ(capStyleName(4), "Ball");
    EXPECT_STREQ(selfCollisionName(0), "None");
    EXPECT_STREQ(selfCollisionName(3), "Accurate");
    // An out-of-range value writes a text that reads back as the fallback value.
    FlagUnit unit = clusterUnit();
    unit.LockEdge = 77;
    FlagUnit again = clusterUnit();
    again.LockEdge = kLockEdgeAll;
    readBlockInto(blockText(unit), again);
    EXPECT_EQ(again.LockEdge, kLockEdgeLeft);
}

TEST(FlagUnitTest, CopiesAndPerFrameArrays) {
    FlagUnit source = clusterUnit();
    source.Name = "source";
    source.Stretch = 9;
    source.perFrameOn = 0;
    source.currentIndex = 17;
    source.placement.setRotate({0, 45, 0});
    source.frameWindSpeed.append(1.0);

    FlagUnit target("target", 10, 10, 1);
    target.frameWindSpeed.append(2.0);
    target.frameWindSpeed.append(3.0);
    target.copySettings(source);
    EXPECT_TRUE(target.sameSettings(source));
    EXPECT_EQ(target.perFrameOn, 0);
    EXPECT_EQ(target.currentIndex, 17);
    EXPECT_EQ(target.placement.getMatrix(), source.placement.getMatrix());
    ASSERT_EQ(target.frameWindSpeed.count(), 2);  // arrays are not settings
    EXPECT_EQ(target.frameWindSpeed[1], 3.0);

    // clearFrameData empties arrays 1 to 7 and keeps their storage.
    target.frameGravity.append({0, -1, 0});
    target.frameReserved1.append(5.0);
    const int capacity = target.frameWindSpeed.capacity();
    target.clearFrameData();
    EXPECT_EQ(target.frameWindSpeed.count(), 0);
    EXPECT_EQ(target.frameWindSpeed.capacity(), capacity);
    EXPECT_EQ(target.frameGravity.count(), 0);
    EXPECT_EQ(target.frameReserved1.count(), 1);

    // applyChangedSettings tells whether a compared setting differed.
    FlagUnit a = clusterUnit(), b = clusterUnit();
    b.Flatten = 50;
    b.LoopOn = 1;
    EXPECT_FALSE(a.applyChangedSettings(b));
    EXPECT_EQ(a.Flatten, 50.0);  // copied without being compared
    b.Nu = 40;
    EXPECT_TRUE(a.applyChangedSettings(b));
    EXPECT_EQ(a.Nu, 40);
    EXPECT_FALSE(a.applyChangedSettings(b));
}

TEST(FlagUnitTest, PoleMovesWhenAnyPlacementDiffersFromTheFirst) {
    FlagUnit unit = clusterUnit();
    EXPECT_FALSE(unit.poleMoves());
    Transform still;
    unit.framePoleTransform.append(still);
    unit.framePoleTransform.append(still);
    EXPECT_FALSE(unit.poleMoves());
    Transform moved;
    moved.setTranslate({0, 1e-12, 0});
    unit.framePoleTransform.append(moved);
    EXPECT_TRUE(unit.poleMoves());
}
