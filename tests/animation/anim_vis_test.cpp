// The visibility ramp of a segment: its values along the ramp, its block written and read back,
// and the version check of its block.

#include "animation/anim_vis.h"

#include <gtest/gtest.h>

#include <string>

#include "animation/anim_track_segment.h"
#include "tests/animation/anim_fixture.h"

namespace {

using AnimVisTest = AnimSceneTest;

std::string visBlock(const char* lines) {
    return std::string("begin AnimVis\n") + lines + "end AnimVis\n";
}

}  // namespace

TEST(AnimVisRamp, ValuesAtTheEndsAndMidpointOfEachType) {
    struct Case {
        int type;
        double at0, atHalf, atQuarter, at1;
    };
    const Case cases[] = {
        {AnimVis::kOn, 1.0, 1.0, 1.0, 1.0},
        {AnimVis::kOff, 0.0, 0.0, 0.0, 0.0},
        {AnimVis::kFadeOn, 0.0, 0.5, 0.25, 1.0},
        {AnimVis::kFadeOff, 1.0, 0.5, 0.75, 0.0},
        {7, 1.0, 1.0, 1.0, 1.0},  // an unknown type shows the elements
        {-1, 1.0, 1.0, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        AnimVis vis;
        vis.setVisType(c.type);
        EXPECT_DOUBLE_EQ(vis.valueAt(0.0), c.at0);
        EXPECT_DOUBLE_EQ(vis.valueAt(0.5), c.atHalf);
        EXPECT_DOUBLE_EQ(vis.valueAt(0.25), c.atQuarter);
        EXPECT_DOUBLE_EQ(vis.valueAt(1.0), c.at1);
    }
    // The caller places the fraction: the ramp does not clamp it.
    AnimVis fade;
    fade.setVisType(AnimVis::kFadeOn);
    EXPECT_DOUBLE_EQ(fade.valueAt(1.5), 1.5);
    EXPECT_DOUBLE_EQ(fade.valueAt(-0.5), -0.5);
}

TEST(AnimVisRamp, DefaultsResetAndCopies) {
    AnimVis vis;
    EXPECT_EQ(vis.getVisType(), AnimVis::kOn);
    EXPECT_EQ(vis.getStartTime(), 0.0);
    EXPECT_EQ(vis.getEndTime(), 100.0);
    vis.setVisType(AnimVis::kFadeOff);
    vis.setStartTime(20.0);
    vis.setEndTime(80.0);
    AnimVis copy(vis);
    EXPECT_EQ(copy, vis);
    AnimVis assigned;
    assigned.assign(vis);
    EXPECT_EQ(assigned, vis);
    vis.reset();
    EXPECT_EQ(vis, AnimVis());
    EXPECT_FALSE(copy == vis);
}

TEST_F(AnimVisTest, WritesItsBlockAndReadsItBackEqual) {
    AnimVis vis;
    vis.setVisType(AnimVis::kFadeOn);
    vis.setStartTime(12.5);
    vis.setEndTime(87.25);
    const std::string text = blockText(vis);
    EXPECT_EQ(text,
              "begin AnimVis\n"
              " visType FadeOn\n"
              " startTime 12.5\n"
              " endTime 87.25\n"
              "end AnimVis\n");
    AnimVis back;
    const LoadResult r = readBlockInto(text, back);
    EXPECT_EQ(r.failures, 0);
    EXPECT_EQ(back, vis);
    EXPECT_EQ(blockText(back), text);

    // A code outside the four is written as "On" and so reads back as On.
    vis.setVisType(7);
    EXPECT_NE(blockText(vis).find(" visType On\n"), std::string::npos);
}

TEST_F(AnimVisTest, ReadsNamesTimesToSinglePrecisionAndUnknownNamesAsOn) {
    struct Case {
        const char* visType;
        int expected;
    };
    const Case cases[] = {{"On", 0}, {"Off", 1}, {"FadeOn", 2}, {"FadeOff", 3},
                          {"fadeon", 0}, {"Sparkle", 0}, {"\"FadeOff\"", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visType);
        AnimVis vis;
        vis.setVisType(AnimVis::kOff);
        const LoadResult r =
            readBlockInto(visBlock((std::string("visType ") + c.visType + "\n").c_str()), vis);
        EXPECT_EQ(r.failures, 0);
        EXPECT_EQ(vis.getVisType(), c.expected);
    }
    AnimVis vis;
    EXPECT_EQ(readBlockInto(visBlock("startTime 33.3\nendTime 66.6\n"), vis).failures, 0);
    EXPECT_DOUBLE_EQ(vis.getStartTime(), 33.29999923706055);
    EXPECT_EQ(vis.getStartTime(), double(33.3f));
    EXPECT_EQ(vis.getEndTime(), double(66.6f));
}

TEST_F(AnimVisTest, RefusesBlocksNewerThanItReads) {
    struct Case {
        const char* version;
        bool accepted;
        size_t messages;
    };
    // The tenths count to the nearest tenth, as in every animation block: 5.6, read just below
    // 5.6, is still 5.6. A version that is no number fails without a message.
    const Case cases[] = {{"4.9", true, 0},  {"5.0", true, 0},  {"5.5", true, 0},
                          {"5.6", false, 1}, {"5.7", false, 1}, {"6", false, 1},
                          {"6.0", false, 1}, {"nan", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        fake.messages.clear();
        AnimVis vis;
        const LoadResult r = readBlockInto(
            visBlock((std::string("animVersion ") + c.version + "\nvisType Off\n").c_str()), vis);
        EXPECT_EQ(r.failures, c.accepted ? 0 : 1);
        ASSERT_EQ(fake.messages.size(), c.messages);
        if (c.messages > 0) {
            EXPECT_EQ(fake.messages[0], AnimTrackSegment::kIncompatibleMessage);
        }
        EXPECT_EQ(vis.getVisType(), AnimVis::kOff);  // the stream goes on after a refusal
    }
}

TEST_F(AnimVisTest, AnEndNamingAnotherClassFails) {
    AnimVis vis;
    const LoadResult r = readBlockInto("begin AnimVis\nvisType Off\nend AnimPose\n", vis);
    EXPECT_GE(r.failures, 1);
    EXPECT_EQ(r.finalDepth, 2);  // the block is still open
}
