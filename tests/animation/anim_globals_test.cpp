// The scene's animation globals: the block written once they changed, the keyword readers, the
// start-frame coupling, and the conversions between frames and timecode.

#include "animation/anim_globals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/animation/anim_fixture.h"

namespace {

using AnimGlobalsTest = AnimSceneTest;

std::string format(const AnimGlobals& g, int frame, bool full = false) {
    char buffer[AnimGlobals::kTimecodeBufferSize];
    g.formatTimecode(frame, buffer, full);
    return buffer;
}

}  // namespace

TEST_F(AnimGlobalsTest, SceneWritesTheBlockOnlyOnceTheGlobalsChanged) {
    AnimGlobals* globals = getAnimGlobals(&scene);
    ASSERT_NE(globals, nullptr);
    EXPECT_STREQ(globals->getName(), "Animation Globals");
    EXPECT_EQ(scene.getMemberCount(kMemberTypeAnimGlobals), 1);
    EXPECT_EQ(writeSceneText(scene).find("AnimGlobals"), std::string::npos);

    globals->setFrameEnd(300);  // any value marks them
    EXPECT_TRUE(globals->isModified());
    EXPECT_EQ(blockText(*globals),
              "begin AnimGlobals\n"
              " frameStart 0\n"
              " frameEnd 300\n"
              " currFrame 0\n"
              " workFrameStart 0\n"
              " workFrameEnd 0\n"
              " visibleFrameStart 0\n"
              " visibleFrameEnd 300\n"
              " framesPerSecond 30\n"
              " displayAsFrames 0\n"
              "end AnimGlobals\n");
    EXPECT_NE(writeSceneText(scene).find("begin AnimGlobals"), std::string::npos);
}

TEST_F(AnimGlobalsTest, SavedAndReloadedEqualIntoTheScenesOwnGlobals) {
    AnimGlobals* globals = getAnimGlobals(&scene);
    globals->setFrameStart(-12);
    globals->setFrameEnd(-40);  // reversed: kept as given, nothing orders the fields
    globals->setCurrFrame(17.25);
    globals->setWorkFrameEnd(99);
    globals->setVisibleFrameStart(5);
    globals->setVisibleFrameEnd(5);  // an empty shown range
    globals->setFramesPerSecond(29.97f);
    globals->setDisplayAsFrames(true);
    const std::string text = writeSceneText(scene);

    SceneX copy;
    AnimGlobals* before = getAnimGlobals(&copy);
    std::string error;
    ASSERT_EQ(loadSceneText(text, copy, &error), 0) << error;
    EXPECT_EQ(getAnimGlobals(&copy), before);  // read into the globals the scene has
    EXPECT_EQ(copy.getMemberCount(kMemberTypeAnimGlobals), 1);
    const AnimGlobals& g = *before;
    EXPECT_EQ(g.getFrameStart(), -12);
    EXPECT_EQ(g.getFrameEnd(), -40);
    EXPECT_EQ(g.getCurrFrame(), 17.25);
    EXPECT_EQ(g.getWorkFrameStart(), -12);
    EXPECT_EQ(g.getWorkFrameEnd(), 99);
    EXPECT_EQ(g.getVisibleFrameStart(), 5);
    EXPECT_EQ(g.getVisibleFrameEnd(), 5);
    EXPECT_EQ(g.getFramesPerSecond(), 29.97f);
    EXPECT_TRUE(g.getDisplayAsFrames());
    EXPECT_TRUE(g.isModified());
    EXPECT_EQ(writeSceneText(copy), text);
}

TEST_F(AnimGlobalsTest, StartFrameMovesTheWorkAreaOnlyWhenItStartedThere) {
    AnimGlobals g(nullptr, "g");
    g.setFrameStart(10);
    EXPECT_EQ(g.getWorkFrameStart(), 10);
    g.setWorkFrameStart(20);
    g.setFrameStart(15);
    EXPECT_EQ(g.getWorkFrameStart(), 20);
    // frameEnd has no such coupling.
    g.setFrameEnd(50);
    EXPECT_EQ(g.getWorkFrameEnd(), 0);
    // The keyword couples the same way.
    AnimGlobals h(nullptr, "h");
    ASSERT_EQ(readBlockInto("begin AnimGlobals\nframeStart 7.9\nend AnimGlobals\n", h).failures, 0);
    EXPECT_EQ(h.getFrameStart(), 7);
    EXPECT_EQ(h.getWorkFrameStart(), 7);
}

TEST_F(AnimGlobalsTest, KeywordValuesReadAsStored) {
    AnimGlobals g(nullptr, "g");
    const LoadResult load = readBlockInto(
        "begin AnimGlobals\n"
        "frameEnd 99.9\n"
        "currFrame -3.5\n"
        "displayAsFrames 2\n"
        "motionBlurPasses on\n"
        "motionBlurShutter 90\n"
        "workFrameEnd 1e300\n"
        "visibleFrameEnd nan\n"
        "framesPerSecond 0\n"
        "end AnimGlobals\n",
        g);
    EXPECT_EQ(load.failures, 0);
    EXPECT_EQ(g.getFrameEnd(), 99);
    EXPECT_EQ(g.getCurrFrame(), -3.5);
    EXPECT_TRUE(g.getDisplayAsFrames());
    EXPECT_EQ(g.getMotionBlurPasses(), 1);
    EXPECT_EQ(g.getMotionBlurShutter(), 90.0);
    EXPECT_EQ(g.getWorkFrameEnd(), INT32_MAX);  // held to the frame range, never undefined
    EXPECT_EQ(g.getVisibleFrameEnd(), 0);
    EXPECT_EQ(g.getFramesPerSecond(), 0.0f);
    EXPECT_TRUE(g.isModified());
    // The motion-blur settings are read here but travel with the scene settings.
    EXPECT_EQ(blockText(g).find("motionBlur"), std::string::npos);
    // A wrong end name fails.
    AnimGlobals h(nullptr, "h");
    EXPECT_EQ(readBlockInto("begin AnimGlobals\nend AnimTrack\n", h).failures, 1);
}

TEST_F(AnimGlobalsTest, TimecodeAtThirtyFrames) {
    AnimGlobals g(nullptr, "g");
    const int hour = 3600 * 30;
    struct Format {
        int frame;
        bool full;
        const char* text;
    };
    for (const Format& c : {Format{0, false, "00:00"}, Format{45, false, "01:15"},
                            Format{1800, false, "01:00:00"}, Format{hour, false, "1:00:00:00"},
                            Format{45, true, "0:00:01:15"}, Format{hour + 1801, false, "1:01:00:01"}}) {
        EXPECT_EQ(format(g, c.frame, c.full), c.text) << c.frame;
    }
    struct Parse {
        const char* text;
        int frame;
    };
    for (const Parse& c :
         {Parse{"01:15", 45}, Parse{"1:00:00:00", hour}, Parse{"115", 45}, Parse{"1234", 394},
          Parse{"7", 7}, Parse{"2::5", 3605}, Parse{"", 0}, Parse{"123456", 12 * 1800 + 34 * 30 + 56},
          Parse{"9:1:00:00:00", hour}, Parse{"5:", 150}, Parse{"12345678901234567890", INT32_MAX}}) {
        EXPECT_EQ(g.parseTimecode(c.text), c.frame) << c.text;
    }
    char buffer[AnimGlobals::kTimecodeBufferSize];
    g.formatTimecodeSeconds(1.5, buffer, false);
    EXPECT_STREQ(buffer, "01:15");
    EXPECT_DOUBLE_EQ(g.parseTimecodeSeconds("01:15"), 1.5);
}

TEST_F(AnimGlobalsTest, WholeRatesConvertBothWays) {
    for (float fps : {24.0f, 25.0f, 30.0f, 60.0f}) {
        AnimGlobals g(nullptr, "g");
        g.setFramesPerSecond(fps);
        for (int frame = 0; frame < 3 * 3600 * 60; frame += 997) {
            EXPECT_EQ(g.parseTimecode(format(g, frame).c_str()), frame) << fps << " " << frame;
            EXPECT_EQ(g.parseTimecode(format(g, frame, true).c_str()), frame) << fps;
        }
        // One second is the rate's frames.
        EXPECT_EQ(g.parseTimecode("1:00"), int(fps)) << fps;
    }
}

TEST_F(AnimGlobalsTest, FractionalRateFollowsTheSameArithmetic) {
    // At 29.97 the fields are scaled by the fractional rate and rounded, not counted as drop
    // frames: a minute of 29.97 is 1798 frames, and the text of a frame near a whole minute
    // does not always read back as the same frame.
    AnimGlobals g(nullptr, "g");
    g.setFramesPerSecond(29.97f);
    EXPECT_EQ(g.parseTimecode("1:00:00"), 1798);
    EXPECT_EQ(g.parseTimecode("1:00:00:00"), 107892);
    EXPECT_EQ(format(g, 1798), "59:29");
    EXPECT_EQ(g.parseTimecode("59:29"), 1797);
    EXPECT_EQ(format(g, 45), "01:15");
    EXPECT_EQ(g.parseTimecode("01:15"), 45);
}

TEST_F(AnimGlobalsTest, RatesThatAreNoRateConvertAtTheDefault) {
    for (float fps : {0.0f, -25.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        AnimGlobals g(nullptr, "g");
        g.setFramesPerSecond(fps);
        EXPECT_EQ(g.conversionRate(), 30.0) << fps;
        EXPECT_EQ(format(g, 45), "01:15") << fps;
        EXPECT_EQ(g.parseTimecode("01:15"), 45) << fps;
        EXPECT_TRUE(std::isfinite(g.parseTimecodeSeconds("01:15"))) << fps;
    }
}

TEST_F(AnimGlobalsTest, AssignCopiesEverySettingAndTheMark) {
    AnimGlobals a(nullptr, "a"), b(nullptr, "b");
    a.setFrameStart(3);
    a.setFrameEnd(4);
    a.setCurrFrame(3.5);
    a.setMotionBlurPasses(8);
    a.setMotionBlurShutter(45);
    a.setFramesPerSecond(25);
    b.assign(a);
    EXPECT_EQ(blockText(b), blockText(a));
    EXPECT_EQ(b.getMotionBlurPasses(), 8);
    EXPECT_EQ(b.getMotionBlurShutter(), 45);
    EXPECT_TRUE(b.isModified());
    a.setModified(false);
    b.assign(a);
    EXPECT_FALSE(b.isModified());
}
