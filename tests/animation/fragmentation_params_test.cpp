// The fragmentation settings records: their keyword blocks, names, copies and the active test.

#include <gtest/gtest.h>

#include <string>

#include "animation/fragmentation_params.h"
#include "tests/support/keyword_blocks.h"

namespace {

const char* const kDefaultBlock =
    "begin FragmentationParams\n"
    " Enabled 0\n"
    " Style Linear\n"
    " GlobLoc Local\n"
    " ShellSolid Solid\n"
    " SolidMtlIdx 1\n"
    " DivisionType Normal\n"
    " TrackFrame 0\n"
    " SliceIncrease 0\n"
    " CenterOffset 0 0 0\n"
    " begin ChopParams\n"
    "  Enabled 1\n"
    "  NumSlices 3\n"
    "  CenterOffset 0 0 0\n"
    "  PositionOffsetStyle None\n"
    "  PositionOffset 0\n"
    "  PositionOffset2 0.25\n"
    "  PositionOffsetSeed 123\n"
    "  RotationOffsetStyle None\n"
    "  RotationOffset 0\n"
    "  RotationOffset2 45\n"
    "  RotationOffsetSeed 321\n"
    "  SliceSkip 0\n"
    "  SliceSkipSeed 231\n"
    "  Direction 0 0 0\n"
    " end ChopParams\n"
    " begin ChopParams\n"
    "  Enabled 1\n"
    "  NumSlices 3\n"
    "  CenterOffset 0 0 0\n"
    "  PositionOffsetStyle None\n"
    "  PositionOffset 0\n"
    "  PositionOffset2 0.25\n"
    "  PositionOffsetSeed 123\n"
    "  RotationOffsetStyle None\n"
    "  RotationOffset 0\n"
    "  RotationOffset2 45\n"
    "  RotationOffsetSeed 321\n"
    "  SliceSkip 0\n"
    "  SliceSkipSeed 231\n"
    "  Direction 0 0 90\n"
    " end ChopParams\n"
    " begin ChopParams\n"
    "  Enabled 0\n"
    "  NumSlices 3\n"
    "  CenterOffset 0 0 0\n"
    "  PositionOffsetStyle None\n"
    "  PositionOffset 0\n"
    "  PositionOffset2 0.25\n"
    "  PositionOffsetSeed 123\n"
    "  RotationOffsetStyle None\n"
    "  RotationOffset 0\n"
    "  RotationOffset2 45\n"
    "  RotationOffsetSeed 321\n"
    "  SliceSkip 0\n"
    "  SliceSkipSeed 231\n"
    "  Direction 0 90 0\n"
    " end ChopParams\n"
    "end FragmentationParams\n";

}  // namespace

TEST(FragmentationParamsTest, DefaultRecordWritesItsSettingsAndThreeChops) {
    FragmentationParams params;
    EXPECT_EQ(blockText(params), kDefaultBlock);
}

TEST(FragmentationParamsTest, HandWrittenBlockReadsBackAndRoundTrips) {
    FragmentationParams params;
    const LoadResult load = readBlockInto(
        "begin FragmentationParams\n"
        "  Enabled on\n"
        "  Style Radial\n"
        "  GlobLoc Global\n"
        "  ShellSolid Shell\n"
        "  SolidMtlIdx 4\n"
        "  DivisionType Brick\n"
        "  TrackFrame 12.5\n"
        "  SliceIncrease -2\n"
        "  CenterOffset 1 -2 3.5\n"
        "  begin ChopParams\n"
        "    NumSlices 7\n"
        "    PositionOffsetStyle Alternating\n"
        "    PositionOffset 0.1\n"
        "    RotationOffsetStyle Random\n"
        "    RotationOffsetSeed 4000000000\n"
        "    SliceSkip 0.3\n"
        "    SliceSkipSeed 3000000000\n"
        "    Direction 10 20 30\n"
        "  end ChopParams\n"
        "  begin ChopParams\n"
        "    Enabled off\n"
        "  end ChopParams\n"
        "end FragmentationParams\n",
        params);
    EXPECT_EQ(load.failures, 0) << load.errors;
    EXPECT_EQ(load.finalDepth, 1);
    EXPECT_EQ(params.Enabled, 1);
    EXPECT_EQ(params.Style, kFragmentRadial);
    EXPECT_EQ(params.GlobLoc, kFragmentGlobal);
    EXPECT_EQ(params.ShellSolid, kFragmentShell);
    EXPECT_EQ(params.SolidMtlIdx, 4);
    EXPECT_EQ(params.DivisionType, kDivisionBrick);
    EXPECT_EQ(params.TrackFrame, 12.5);
    EXPECT_EQ(params.SliceIncrease, -2);
    EXPECT_EQ(params.CenterOffset, (Vector3{1, -2, 3.5}));
    // "Style" started a new list: exactly the two chops of the block.
    ASSERT_EQ(params.chops.count(), 2);
    const ChopParams& chop = params.chops[0];
    EXPECT_EQ(chop.NumSlices, 7);
    EXPECT_EQ(chop.PositionOffsetStyle, kOffsetAlternating);
    EXPECT_EQ(chop.PositionOffset, 0.1);
    EXPECT_EQ(chop.RotationOffsetStyle, kOffsetRandom);
    EXPECT_EQ(chop.RotationOffsetSeed, 4000000000u);
    EXPECT_EQ(chop.SliceSkip, 0.3);
    // Written unsigned, so read unsigned: a large seed survives the round trip.
    EXPECT_EQ(chop.SliceSkipSeed, 3000000000u);
    EXPECT_EQ(chop.Direction, (Vector3{10, 20, 30}));
    EXPECT_EQ(params.chops[1].Enabled, 0);
    EXPECT_EQ(params.chops[1].NumSlices, 3);

    const std::string first = blockText(params);
    FragmentationParams again;
    EXPECT_EQ(readBlockInto(first, again).failures, 0);
    EXPECT_TRUE(again == params);
    EXPECT_EQ(blockText(again), first);
}

TEST(FragmentationParamsTest, DefaultBlockReadsBackEqual) {
    FragmentationParams params;
    params.Enabled = 1;  // anything but the defaults must be overwritten by the read
    params.chops[0].NumSlices = 9;
    EXPECT_EQ(readBlockInto(kDefaultBlock, params).failures, 0);
    EXPECT_TRUE(params == FragmentationParams());
}

TEST(FragmentationParamsTest, ChopBlocksWithoutStyleFollowTheDefaultChops) {
    FragmentationParams params;
    EXPECT_EQ(readBlockInto("begin FragmentationParams\n"
                            " begin ChopParams\n  NumSlices 5\n end ChopParams\n"
                            "end FragmentationParams\n",
                            params)
                  .failures,
              0);
    ASSERT_EQ(params.chops.count(), 4);
    EXPECT_EQ(params.chops[3].NumSlices, 5);
    // The writer addresses three chops.
    EXPECT_EQ(blockText(params), blockText(*std::make_unique<FragmentationParams>()));
}

TEST(FragmentationParamsTest, EnumerationTextsReadAsTheRecordSays) {
    struct Case {
        const char* line;
        int FragmentationParams::*field;
        int expected;
    };
    const Case cases[] = {
        {"ShellSolid Shell", &FragmentationParams::ShellSolid, kFragmentShell},
        {"ShellSolid shell", &FragmentationParams::ShellSolid, kFragmentSolid},
        {"ShellSolid Open", &FragmentationParams::ShellSolid, kFragmentSolid},
        {"Style Random", &FragmentationParams::Style, kFragmentRandom},
        {"Style radial", &FragmentationParams::Style, kFragmentLinear},
        {"GlobLoc Global", &FragmentationParams::GlobLoc, kFragmentGlobal},
        {"GlobLoc World", &FragmentationParams::GlobLoc, kFragmentLocal},
        {"DivisionType Recursive", &FragmentationParams::DivisionType, kDivisionRecursive},
        {"DivisionType brick", &FragmentationParams::DivisionType, kDivisionNormal},
    };
    for (const Case& c : cases) {
        FragmentationParams params;
        params.ShellSolid = 0;
        params.Style = params.GlobLoc = params.DivisionType = 0;
        readBlockInto(std::string("begin FragmentationParams\n") + c.line +
                          "\nend FragmentationParams\n",
                      params);
        EXPECT_EQ(params.*c.field, c.expected) << c.line;
    }
    EXPECT_EQ(offsetStyleFromName("random"), kOffsetNone);
    EXPECT_EQ(offsetStyleFromName("Random"), kOffsetRandom);
    EXPECT_STREQ(offsetStyleName(7), "None");
    EXPECT_STREQ(shellSolidName(0), "Shell");
    EXPECT_STREQ(fragmentStyleName(-1), "Linear");
}

TEST(FragmentationParamsTest, ForeignBlockInsideFails) {
    FragmentationParams params;
    const LoadResult load = readBlockInto("begin FragmentationParams\n"
                                          " begin WarpInstance\n"
                                          " end WarpInstance\n"
                                          " SolidMtlIdx 3\n"
                                          "end FragmentationParams\n",
                                          params);
    EXPECT_GE(load.failures, 1);
    EXPECT_NE(load.errors.find("WarpInstance"), std::string::npos);
    EXPECT_EQ(params.chops.count(), 3);
}

TEST(FragmentationParamsTest, ActiveNeedsTheSwitchAndACuttingChop) {
    FragmentationParams params;
    EXPECT_FALSE(params.isActive());
    params.Enabled = 1;
    EXPECT_TRUE(params.isActive());
    params.chops[0].NumSlices = 0;
    EXPECT_TRUE(params.isActive());  // the second chop still cuts
    params.chops[1].Enabled = 0;
    EXPECT_FALSE(params.isActive());  // the third is disabled by default
    params.chops[2].Enabled = 1;
    EXPECT_TRUE(params.isActive());
    params.chops[2].NumSlices = -4;
    EXPECT_FALSE(params.isActive());
    params.chops.setCount(0);
    EXPECT_FALSE(params.isActive());
}

TEST(FragmentationParamsTest, CopiesCarryChopsAndFrames) {
    FragmentationParams source;
    source.Style = kFragmentRandom;
    source.chops[2].Enabled = 1;
    source.chops[1].chopFrame[12] = 7.0;
    source.objectFrameInverse[13] = -3.0;
    source.chops.append(ChopParams());
    FragmentationParams copy;
    copy = source;
    EXPECT_TRUE(copy == source);
    EXPECT_EQ(copy.chops.count(), 4);
    EXPECT_EQ(copy.chops[1].chopFrame[12], 7.0);
    EXPECT_EQ(copy.objectFrameInverse[13], -3.0);
}
