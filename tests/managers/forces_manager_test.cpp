// The forces manager: its keyword block written and read back, the gust series of the presets
// (the generator's draws, ramps and spacing), the wind speed looked up along a series, and values
// that are no numbers or far out of range.

#include "managers/orvik_forces_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/current_scene_animation.h"
#include "core/seeded_random.h"
#include "tests/managers/manager_fixture.h"
#include "tests/support/keyword_blocks.h"

namespace forces_manager_test {

using manager_fixture::ManagerTest;

// The document's frame range and rate, which a preset read from a block generates over.
class ForcesManagerTest : public ManagerTest {
  protected:
    void setFrames(int frameEnd, float fps) {
        AnimGlobals* globals = getSceneAnimGlobals();
        ASSERT_NE(globals, nullptr);
        globals->setFrameEnd(frameEnd);
        globals->setFramesPerSecond(fps);
    }
    OrvikForcesManager forces;
};

struct Series {
    std::vector<int32_t> frames;
    std::vector<double> speeds;
    bool operator==(const Series&) const = default;
};

Series seriesOf(const OrvikForcesManager& forces) {
    return {forces.gustFrames, forces.gustSpeeds};
}

// ------------------------------------------------------------------------------ keyword block

TEST_F(ForcesManagerTest, TheBlockIsWrittenInItsOrderAndReadBackUnchanged) {
    setFrames(400, 25.0f);
    forces.WindSpeed = 12.25;
    forces.WindDirAngle = -30.5;
    forces.WindDirElevation = 0.1;
    forces.Gravity = 9.81;
    forces.WindGeneratorSeed = 4000000000u;
    forces.regenerateGusts(7, 400, 25.0);
    ASSERT_FALSE(forces.gustFrames.empty());

    const std::string text = blockText(forces);
    EXPECT_EQ(text,
              "begin OrvikForcesManager\n"
              " WindSpeed 12.25\n"
              " WindDirAngle -30.5\n"
              " WindDirElevation 0.1\n"
              " Gravity 9.81\n"
              " WindGeneratorSeed 4000000000\n"
              " CurrentWindSpeedPreset 7\n"
              "end OrvikForcesManager\n");

    // The preset read regenerates over the current scene's range and rate with the block's own
    // seed: the same series as the writer's.
    OrvikForcesManager read;
    const LoadResult result = readBlockInto(text, read);
    EXPECT_EQ(result.failures, 0) << result.errors;
    EXPECT_EQ(result.finalDepth, 1);
    EXPECT_EQ(blockText(read), text);
    EXPECT_EQ(seriesOf(read), seriesOf(forces));
}

TEST_F(ForcesManagerTest, APresetReadUsesTheFrameRangeOfTheSceneCurrentThen) {
    setFrames(90, 30.0f);
    const std::string text =
        "begin OrvikForcesManager\n WindGeneratorSeed 77\n CurrentWindSpeedPreset 2\n"
        "end OrvikForcesManager\n";
    OrvikForcesManager read;
    ASSERT_EQ(readBlockInto(text, read).failures, 0);
    forces.WindGeneratorSeed = 77;
    forces.regenerateGusts(2, 90, 30.0);
    EXPECT_EQ(seriesOf(read), seriesOf(forces));

    setFrames(900, 30.0f);
    OrvikForcesManager longer;
    ASSERT_EQ(readBlockInto(text, longer).failures, 0);
    EXPECT_GT(longer.gustFrames.size(), read.gustFrames.size());
    EXPECT_GE(longer.gustFrames.back(), 900);
}

// A value that cannot be read fails its line and leaves the field; an "end" of another class
// fails. The preset "on" is 1: no series.
TEST_F(ForcesManagerTest, UnreadableValuesLeaveTheFieldsAsTheyWere) {
    struct Case {
        const char* line;
        bool fails;
        double windSpeed;
        uint32_t seed;
        int preset;
    };
    const Case cases[] = {
        {"WindSpeed windy", true, 11.0, 0, 1},
        {"WindSpeed 1e999", true, 11.0, 0, 1},
        {"WindGeneratorSeed -1", false, 11.0, 4294967295u, 1},
        {"WindGeneratorSeed many", true, 11.0, 0, 1},
        {"CurrentWindSpeedPreset lots", true, 11.0, 0, 1},
        {"CurrentWindSpeedPreset on", false, 11.0, 0, 1},
        {"CurrentWindSpeedPreset 12", false, 11.0, 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        OrvikForcesManager read;
        const LoadResult result = readBlockInto(
            std::string("begin OrvikForcesManager\n") + c.line + "\nend OrvikForcesManager\n",
            read);
        EXPECT_EQ(result.failures > 0, c.fails) << result.errors;
        EXPECT_EQ(read.WindSpeed, c.windSpeed);
        EXPECT_EQ(read.WindGeneratorSeed, c.seed);
        EXPECT_EQ(read.CurrentWindSpeedPreset, c.preset);
        EXPECT_TRUE(read.gustFrames.empty());
    }
    OrvikForcesManager read;
    EXPECT_GT(readBlockInto("begin OrvikForcesManager\nend OrvikFrameManager\n", read).failures,
              0);
}

// Values that are no numbers or far out of range are kept and travel as they are; the flags
// hold them within what a cloth can take (dynamics/vq_flag.h).
TEST_F(ForcesManagerTest, NotANumberAndHugeValuesAreKeptAndWrittenBack) {
    forces.WindSpeed = std::numeric_limits<double>::quiet_NaN();
    forces.WindDirAngle = 1e300;
    forces.WindDirElevation = -std::numeric_limits<double>::infinity();
    forces.Gravity = 1e308;
    const std::string text = blockText(forces);
    OrvikForcesManager read;
    EXPECT_EQ(readBlockInto(text, read).failures, 0);
    EXPECT_TRUE(std::isnan(read.WindSpeed));
    EXPECT_EQ(read.WindDirAngle, 1e300);
    EXPECT_EQ(read.WindDirElevation, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(read.Gravity, 1e308);
    EXPECT_TRUE(std::isnan(read.windSpeedAtFrame(10)));
}

// ------------------------------------------------------------------------------ gust series

// The gusts' end frames as the generator's draws make them, drawn again here: the first draw
// chooses the first state, each calm draws once (and with no calm duration lasts no frame), each
// gust draws its direction and then its duration; after a gust ends the next one starts two
// frames later.
struct DrawnGust {
    int start;
    int end;
    bool rising;
};

std::vector<DrawnGust> drawnGusts(const OrvikForcesManager::GustPreset& p, uint32_t seed,
                                  int frameEnd, double fps) {
    seededRandom(int32_t(0u - seed));
    std::vector<DrawnGust> gusts;
    int frame = 0;
    bool gust = seededRandom(0) <= 0.5f;
    while (frame <= frameEnd) {
        if (gust) {
            const bool rising = seededRandom(0) >= 0.5f;
            const int n = int((double(seededRandom(0)) * (p.gustMax - p.gustMin) + p.gustMin) * fps);
            gusts.push_back({frame, frame + n, rising});
            frame += n;
        } else {
            seededRandom(0);
        }
        gust = !gust;
        ++frame;
    }
    return gusts;
}

TEST_F(ForcesManagerTest, EveryPresetRampsWithinItsBandAndEndsItsGustsWhereItsDrawsSay) {
    const int frameEnd = 300;
    const double fps = 30.0;
    const uint32_t seed = 1234567;
    for (int preset = OrvikForcesManager::kFirstGustPreset;
         preset <= OrvikForcesManager::kLastGustPreset; ++preset) {
        const OrvikForcesManager::GustPreset& p = *OrvikForcesManager::gustPreset(preset);
        SCOPED_TRACE(p.label);
        forces.WindGeneratorSeed = seed;
        forces.regenerateGusts(preset, frameEnd, fps);
        ASSERT_EQ(forces.CurrentWindSpeedPreset, preset);
        ASSERT_EQ(forces.gustFrames.size(), forces.gustSpeeds.size());
        ASSERT_FALSE(forces.gustFrames.empty());
        EXPECT_EQ(forces.gustFrames[0], 0);
        EXPECT_EQ(forces.gustSpeeds[0], p.base);
        for (size_t i = 1; i < forces.gustFrames.size(); ++i)
            ASSERT_LE(forces.gustFrames[i - 1], forces.gustFrames[i]) << i;

        const std::vector<DrawnGust> gusts = drawnGusts(p, seed, frameEnd, fps);
        ASSERT_FALSE(gusts.empty());
        EXPECT_GE(forces.gustFrames.back(), frameEnd);
        EXPECT_EQ(forces.gustFrames.back(), gusts.back().end);
        const double r = p.rampRate / fps;
        for (const DrawnGust& g : gusts) {
            SCOPED_TRACE(g.start);
            // Each gust keeps to its side of the base, within the amplitude, and at its first
            // frame, two after the last gust ended at the base, the wind moved from the base by
            // at most two steps of the ramp.
            for (int f = g.start; f <= g.end; ++f) {
                const double s = forces.windSpeedAtFrame(f);
                if (g.rising) {
                    ASSERT_GE(s, p.base - 1e-9);
                    ASSERT_LE(s, p.base + p.amplitude + 1e-9);
                } else {
                    ASSERT_LE(s, p.base + 1e-9);
                    ASSERT_GE(s, p.base - p.amplitude - 1e-9);
                }
            }
            EXPECT_LE(std::fabs(forces.windSpeedAtFrame(g.start) - p.base), 2 * r + 1e-9);
            // Its end is a key.
            bool endIsKey = false;
            for (int32_t f : forces.gustFrames)
                endIsKey = endIsKey || f == g.end;
            EXPECT_TRUE(endIsKey);
        }
    }
}

TEST_F(ForcesManagerTest, TheSeriesDependsOnTheSeedAndNothingElse) {
    forces.WindGeneratorSeed = 99;
    forces.regenerateGusts(8, 600, 24.0);
    const Series first = seriesOf(forces);
    forces.regenerateGusts(1, 600, 24.0);
    EXPECT_TRUE(forces.gustFrames.empty());
    seededRandom(5);  // the stream moved on meanwhile
    forces.regenerateGusts(8, 600, 24.0);
    EXPECT_EQ(seriesOf(forces), first);
    forces.WindGeneratorSeed = 100;
    forces.regenerateGusts(8, 600, 24.0);
    EXPECT_NE(seriesOf(forces), first);
}

// Ranges and rates a damaged project may give: a range below 0 keeps the single first key, a
// rate that is no positive number counts as 30, and a range or rate far too large stops at the
// series' last frame instead of running on.
TEST_F(ForcesManagerTest, DamagedFrameRangesAndRatesGiveASeriesThatEnds) {
    forces.WindGeneratorSeed = 31;
    forces.regenerateGusts(3, -5, 30.0);
    EXPECT_EQ(seriesOf(forces), (Series{{0}, {5.0}}));

    forces.regenerateGusts(3, 200, 30.0);
    const Series atThirty = seriesOf(forces);
    for (double rate : {0.0, -24.0, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(rate);
        forces.regenerateGusts(3, 200, rate);
        EXPECT_EQ(seriesOf(forces), atThirty);
    }
    forces.regenerateGusts(6, 200, 1e30);
    EXPECT_LE(forces.gustFrames.back(), OrvikForcesManager::kMaxGustFrame);
    forces.regenerateGusts(9, std::numeric_limits<int>::max(), 30.0);
    EXPECT_LE(forces.gustFrames.back(), OrvikForcesManager::kMaxGustFrame + 1000);
    EXPECT_GE(forces.gustFrames.back(), OrvikForcesManager::kMaxGustFrame - 2);
}

// ------------------------------------------------------------------------------ lookup

TEST_F(ForcesManagerTest, TheWindSpeedFollowsTheKeysWithStraightRamps) {
    forces.WindSpeed = 3.5;
    EXPECT_EQ(forces.windSpeedAtFrame(-7), 3.5);
    EXPECT_EQ(forces.windSpeedAtFrame(0), 3.5);
    EXPECT_EQ(forces.windSpeedAtFrame(1000), 3.5);

    forces.gustFrames = {0, 10, 14, 14, 20};
    forces.gustSpeeds = {6.0, 10.0, 2.0, 8.0, 6.0};
    const struct {
        int frame;
        double speed;
    } cases[] = {
        {-1, 3.5}, {0, 6.0},  {5, 8.0},  {10, 10.0}, {12, 6.0},
        {14, 2.0}, {17, 7.0}, {20, 6.0}, {45, 6.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(forces.windSpeedAtFrame(c.frame), c.speed) << c.frame;
}

TEST(ForcesManagerPresets, LabelsAndNumbersOfTheMenu) {
    EXPECT_STREQ(OrvikForcesManager::presetLabel(1), "Use Wind Speed Slider");
    EXPECT_STREQ(OrvikForcesManager::presetLabel(2), "Lazy - Variable");
    EXPECT_STREQ(OrvikForcesManager::presetLabel(9), "Gusty - Steady");
    EXPECT_EQ(OrvikForcesManager::presetLabel(0), nullptr);
    EXPECT_EQ(OrvikForcesManager::presetLabel(10), nullptr);
    EXPECT_EQ(OrvikForcesManager::gustPreset(1), nullptr);
    EXPECT_EQ(OrvikForcesManager::gustPreset(8)->amplitude, 15.0);
}

}  // namespace forces_manager_test
