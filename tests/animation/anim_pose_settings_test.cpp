// The pose layout settings: the block as written, read back equal and rewritten byte for byte,
// the fallbacks of names the reader does not know, the completed end angle, the refused newer
// versions, and the seeds an assignment takes.

#include "animation/anim_pose_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "animation/anim_track_segment.h"
#include "platform/clock.h"
#include "tests/animation/anim_fixture.h"

namespace {

using AnimPoseSettingsTest = AnimSceneTest;
using S = AnimPoseSettings;

// A block of the settings holding only the given lines.
std::string blockWith(const std::string& lines) {
    return "begin AnimPoseSettings\n" + lines + "end AnimPoseSettings\n";
}

}  // namespace

TEST_F(AnimPoseSettingsTest, DefaultsAreWrittenOneLinePerFieldInOrder) {
    S settings;
    EXPECT_EQ(blockText(settings),
              "begin AnimPoseSettings\n"
              " moveToCenter \"false\"\n"
              " spread 0\n"
              " spreadXYZ 1 0 0\n"
              " shuffleSeed 0\n"
              " shuffleType 0\n"
              " distributeSeed 0\n"
              " distributeType \"None\"\n"
              " distributeSize 50\n"
              " distributeParam1 50\n"
              " distributeParam2 0\n"
              " distributeParam2b -10000\n"
              " distributeMenu1 \"XAxis\"\n"
              " distributeMenu2 \"Front\"\n"
              " distributeCheck1 1\n"
              " randomizeSeed 0\n"
              " randomizeDistance 0\n"
              " randomizeXYZ 1 1 1\n"
              " moveXYZ 0\n"
              " moveDistance 0\n"
              " moveDirection 0 0 0\n"
              " moveDirectionVector 0 0 -1\n"
              " localScale 100 100 100\n"
              " globalScale 100 100 100\n"
              " globalCenterRotation 0 0 0\n"
              " localCenterRotation 0 0 0\n"
              "end AnimPoseSettings\n");
}

TEST_F(AnimPoseSettingsTest, SavedAndReloadedEqualAndTheSecondWriteIsByteIdentical) {
    S settings;
    settings.moveToCenter = true;
    settings.spread = 12.5;
    settings.spreadXYZ = {false, true, true};
    settings.shuffleSeed = -77;
    settings.shuffleType = 3;
    settings.distributeSeed = 2147483647;
    settings.distributeType = S::kFilledSquareY;
    settings.distributeSize = 250.25;
    settings.distributeParam1 = -3.5;
    settings.distributeParam2 = 45;
    settings.distributeParam2b = -90;
    settings.distributeMenu1 = S::kYAxis;
    settings.distributeMenu2 = S::kSideLeftConstrained;
    settings.distributeCheck1 = false;
    settings.randomizeSeed = 9;
    settings.randomizeDistance = 0.75;
    settings.randomizeXYZ = {true, false, true};
    settings.moveXYZ = true;
    settings.moveDistance = 4;
    settings.moveDirection = {1, 2, 3};
    settings.moveDirectionVector = {0, 1, 0};
    settings.localScale = {50, 60, 70};
    settings.globalScale = {200, 0, 100};
    settings.globalCenterRotation = {10, -20, 30};
    settings.localCenterRotation = {-1, 0.5, 359};
    const std::string first = blockText(settings);

    S read;
    const LoadResult load = readBlockInto(first, read);
    EXPECT_EQ(load.failures, 0) << load.errors;
    EXPECT_EQ(load.finalDepth, 1);
    EXPECT_TRUE(read == settings);
    EXPECT_EQ(blockText(read), first);
}

TEST_F(AnimPoseSettingsTest, DefaultSettingsComeBackAsTheyWereSaved) {
    // The default end angle is "not set"; read back as 360 it was set, and the next save differed.
    S settings;
    const std::string first = blockText(settings);
    S read;
    const LoadResult load = readBlockInto(first, read);
    EXPECT_EQ(load.failures, 0) << load.errors;
    EXPECT_EQ(read.distributeParam2b, S::kEndAngleUnset);
    EXPECT_TRUE(read == settings);
    EXPECT_EQ(blockText(read), first);
}

TEST_F(AnimPoseSettingsTest, AnEndAngleNotSetIsCompletedAWholeTurnFromTheStartAngle) {
    // Only in a block without the line (an older file).
    struct Case {
        const char* lines;
        double endAngle;
    };
    const Case cases[] = {
        {"distributeParam2 90\n", -270},
        {"distributeParam2 0\n", 360},
        {"distributeParam2 -45\n", 315},
        // A block that stores the end angle as not set keeps it so (the layout completes it).
        {"distributeParam2 90\ndistributeParam2b -10000\n", -10000},
        {"distributeParam2 90\ndistributeParam2b -20000\n", -20000},
        {"distributeParam2 90\ndistributeParam2b 45\n", 45},  // set: kept
    };
    for (const Case& c : cases) {
        S settings;
        EXPECT_EQ(readBlockInto(blockWith(c.lines), settings).failures, 0) << c.lines;
        EXPECT_EQ(settings.distributeParam2b, c.endAngle) << c.lines;
    }
}

TEST_F(AnimPoseSettingsTest, UnknownNamesFallBackAndOlderShapeNamesReadAsTheirNewNames) {
    struct Case {
        const char* lines;
        int32_t type, axis, side;
        bool moveToCenter;
        const char* writtenType;
    };
    const Case cases[] = {
        {"distributeType \"Circle\"\n", S::kCircleZ, S::kXAxis, S::kSideFront, false, "CircleZ"},
        {"distributeType Square\n", S::kSquareZ, S::kXAxis, S::kSideFront, false, "SquareZ"},
        {"distributeType \"Spiral\"\n", S::kDistributeNone, S::kXAxis, S::kSideFront, false,
         "None"},
        {"distributeType \"cylinder\"\n", S::kDistributeNone, S::kXAxis, S::kSideFront, false,
         "None"},  // names compare exactly
        {"distributeMenu1 \"YAxis\"\n", S::kDistributeNone, S::kYAxis, S::kSideFront, false,
         "None"},
        {"distributeMenu1 \"YAxis\"\ndistributeMenu1 \"ZAxis\"\n", S::kDistributeNone, S::kXAxis,
         S::kSideFront, false, "None"},
        {"distributeMenu2 \"BackConstrained\"\ndistributeMenu2 \"Sideways\"\n",
         S::kDistributeNone, S::kXAxis, S::kSideBackConstrained, false, "None"},
        {"moveToCenter \"yes\"\n", S::kDistributeNone, S::kXAxis, S::kSideFront, true, "None"},
        {"moveToCenter \"true\"\nmoveToCenter false\n", S::kDistributeNone, S::kXAxis,
         S::kSideFront, false, "None"},
    };
    for (const Case& c : cases) {
        S settings;
        EXPECT_EQ(readBlockInto(blockWith(c.lines), settings).failures, 0) << c.lines;
        EXPECT_EQ(settings.distributeType, c.type) << c.lines;
        EXPECT_EQ(settings.distributeMenu1, c.axis) << c.lines;
        EXPECT_EQ(settings.distributeMenu2, c.side) << c.lines;
        EXPECT_EQ(settings.moveToCenter, c.moveToCenter) << c.lines;
        EXPECT_NE(blockText(settings).find(std::string(" distributeType \"") + c.writtenType +
                                           "\"\n"),
                  std::string::npos)
            << c.lines;
    }
}

TEST_F(AnimPoseSettingsTest, CodesWithoutANameAreWrittenAsTheDefaultsAndReadBackSo) {
    S settings;
    settings.distributeType = 10208;    // between the line and circle codes
    settings.distributeMenu1 = 10244;   // not an axis
    settings.distributeMenu2 = 10300;   // not a side
    const std::string text = blockText(settings);
    EXPECT_NE(text.find(" distributeType \"None\"\n"), std::string::npos);
    EXPECT_NE(text.find(" distributeMenu1 \"XAxis\"\n"), std::string::npos);
    EXPECT_NE(text.find(" distributeMenu2 \"Front\"\n"), std::string::npos);
    S read;
    EXPECT_EQ(readBlockInto(text, read).failures, 0);
    EXPECT_EQ(read.distributeType, S::kDistributeNone);
    EXPECT_EQ(read.distributeMenu1, S::kXAxis);
    EXPECT_EQ(read.distributeMenu2, S::kSideFront);
}

TEST_F(AnimPoseSettingsTest, OnOffAndNumbersReadIntoSeedsFlagsAndAxes) {
    S settings;
    const LoadResult load = readBlockInto(blockWith("shuffleSeed on\n"
                                                    "distributeSeed -5\n"
                                                    "randomizeSeed off\n"
                                                    "distributeCheck1 off\n"
                                                    "moveXYZ 7\n"
                                                    "spreadXYZ 0 2.5 -1\n"
                                                    "randomizeXYZ 0 0 0\n"),
                                          settings);
    EXPECT_EQ(load.failures, 0) << load.errors;
    EXPECT_EQ(settings.shuffleSeed, 1);
    EXPECT_EQ(settings.distributeSeed, -5);
    EXPECT_EQ(settings.randomizeSeed, 0);
    EXPECT_FALSE(settings.distributeCheck1);
    EXPECT_TRUE(settings.moveXYZ);
    EXPECT_EQ(settings.spreadXYZ, (std::array<bool, 3>{false, true, true}));
    EXPECT_EQ(settings.randomizeXYZ, (std::array<bool, 3>{false, false, false}));
}

TEST_F(AnimPoseSettingsTest, NewerVersionsAndAForeignEndFailTheBlock) {
    struct Case {
        const char* lines;
        bool fails;
        bool message;
    };
    const Case cases[] = {
        {"animVersion 5.5\n", false, false},
        {"animVersion 4.0\n", false, false},
        {"animVersion 5.6\n", true, true},
        {"animVersion 6\n", true, true},
        {"animVersion \"abc\"\n", true, false},
    };
    for (const Case& c : cases) {
        fake.messages.clear();
        S settings;
        const LoadResult load = readBlockInto(blockWith(c.lines), settings);
        EXPECT_EQ(load.failures > 0, c.fails) << c.lines;
        ASSERT_EQ(fake.messages.size(), c.message ? 1u : 0u) << c.lines;
        if (c.message) {
            EXPECT_EQ(fake.messages[0], AnimTrackSegment::kIncompatibleMessage);
        }
    }
    S settings;
    const LoadResult load =
        readBlockInto("begin AnimPoseSettings\nspread 5\nend AnimPathAction\n", settings);
    EXPECT_GT(load.failures, 0);
    EXPECT_EQ(load.finalDepth, 2);  // the block stays open
}

TEST_F(AnimPoseSettingsTest, AssignmentGivesZeroSeedsTheTickCountAndKeepsOthers) {
    platform::TestClock clock(86400123);
    S source;
    source.spread = 33;
    source.distributeSeed = 42;
    S copy;
    copy = source;
    EXPECT_EQ(copy.shuffleSeed, 86400123);
    EXPECT_EQ(copy.distributeSeed, 42);
    EXPECT_EQ(copy.randomizeSeed, 86400123);
    EXPECT_EQ(copy.spread, 33);
    S second;
    second = source;  // within the same tick: the same seeds
    EXPECT_TRUE(second == copy);

    clock.set(0xFFFFFFF0u);  // the tick count is taken as a signed value
    S wrapped;
    wrapped = source;
    EXPECT_EQ(wrapped.shuffleSeed, -16);

    S kept(source);  // the copy constructor copies as it stands
    EXPECT_EQ(kept.shuffleSeed, 0);
    copy.reset();
    EXPECT_TRUE(copy == S());
}
