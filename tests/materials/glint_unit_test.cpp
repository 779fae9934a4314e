// The glint effect's settings record: every field and both gradients through its keyword block,
// the names of its option lists, the bloom colour's 16-bit channels, and what assignment copies
// and shares.

#include "materials/glint_unit.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/keyword_blocks.h"

namespace glint_unit_test {

// A unit whose every field and both gradients differ from the defaults.
GlintUnit changedUnit() {
    GlintUnit unit("Sparkle");
    unit.TargetType = glint::kTargetCircle;
    unit.TargetProcessing = glint::kProcessingOuterGlow;
    unit.TargetFeather = 3.5;
    unit.TargetPosition = {0.25, 0.75};
    unit.TargetShowTarget = true;
    unit.Glint1Position = {0.1, 0.2};
    unit.Glint1Size = 60.0;
    unit.Glint1Angle = 45.0;
    unit.Glint1Frame0Angle = 12.0;
    unit.Glint2Size = 30.0;
    unit.Glint3Frame0Angle = -7.25;
    unit.GlintWipeType = glint::kWipeOnOff;
    unit.GlintWipeFeather = 0.3;
    unit.ApplyGradient = GlintUnit::kGlintsOneTwoThree;
    unit.GlintGradientFlip = true;
    unit.GlintGradientOversampling = 4;
    unit.GradientBoost = 0.6;
    unit.ReactImageName = "react \"map\".png";
    unit.ReactImageCenter = {0.4, 0.6};
    unit.ReactImageInvertMap = true;
    unit.ReactImageSensitivity = 0.9;
    unit.DisplaceImageName = "/maps/displace.tif";
    unit.DisplaceHDepth = 2.0;
    unit.DisplaceVDepth = -3.0;
    unit.GradientTransferMode = glint::kBlendScreen;
    unit.ApplyBloom = GlintUnit::kGlintsOneTwo;
    unit.BloomColorFrom = GlintUnit::kBloomFromGradient;
    unit.BloomColor.setRGB(65535, 32767, 0);
    unit.BloomGradientFlip = true;
    unit.BloomGradientOversampling = 2;
    unit.BloomSize = 40.0;
    unit.BloomSoftness = 0.5;
    unit.BloomBoost = 0.1;
    unit.BloomTransferMode = glint::kBlendAdd;
    unit.ShowEffectOnly = true;
    unit.glintGradient().makeBlackWhiteBlack();
    unit.bloomGradient().makeWhiteToBlack();
    return unit;
}

// Written and read back into a fresh unit, every written field and both gradients come back: the
// fresh unit writes the same block.
TEST(GlintUnitBlock, EveryFieldAndBothGradientsReadBack) {
    GlintUnit written = changedUnit();
    const std::string text = blockText(written);
    EXPECT_NE(text.find("begin BloomGradient\n"), std::string::npos) << text;
    EXPECT_EQ(text.rfind("begin Glint\n", 0), 0u) << text;

    GlintUnit read("Sparkle");
    const LoadResult r = readBlockInto(text, read);
    EXPECT_EQ(r.failures, 0) << r.errors;
    EXPECT_EQ(r.finalDepth, 1);  // back at the loader: every block closed
    EXPECT_EQ(blockText(read), text);
    EXPECT_EQ(read.bloomGradient().colorStops().size(), written.bloomGradient().colorStops().size());
    EXPECT_EQ(read.ApplyBloom, GlintUnit::kGlintsOneTwo);
    EXPECT_EQ(std::string(read.ReactImageName.c_str()), "react \"map\".png");

    // A fresh unit's defaults read back as themselves too.
    GlintUnit plain;
    GlintUnit again;
    ASSERT_EQ(readBlockInto(blockText(plain), again).failures, 0);
    EXPECT_EQ(blockText(again), blockText(plain));
}

// The option lists: listed names both ways, unlisted ones to each list's own fallback (which is
// not always the field's default).
TEST(GlintUnitBlock, OptionNamesAndTheirFallbacks) {
    GlintUnit unit;
    ASSERT_EQ(unit.ApplyGradient, GlintUnit::kGlintOne);
    const LoadResult r = readBlockInto(
        "begin Glint\nApplyBloom \"OneTwoThree\"\nBloomColorFrom \"Sky\"\nApplyGradient \"Two\"\n"
        "GlintWipeType \"WipeOffOn\"\nend Glint\n",
        unit);
    EXPECT_EQ(r.failures, 0) << r.errors;
    EXPECT_EQ(unit.ApplyBloom, GlintUnit::kGlintsOneTwoThree);
    EXPECT_EQ(unit.BloomColorFrom, GlintUnit::kBloomFromColor);
    EXPECT_EQ(unit.ApplyGradient, GlintUnit::kGlintsNone);
    EXPECT_EQ(unit.GlintWipeType, glint::kWipeOffOn);
    EXPECT_STREQ(GlintUnit::glintListName(0), "None");
    EXPECT_STREQ(GlintUnit::glintListName(3), "OneTwo");
    EXPECT_STREQ(GlintUnit::bloomColorSourceName(9), "Color");
    EXPECT_STREQ(GlintUnit::bloomColorSourceName(1), "GlintGradient");

    // A nested block of another kind, or an end naming another class, fails its line.
    GlintUnit bad;
    EXPECT_GE(readBlockInto("begin Glint\nbegin Swatch\nend Glint\n", bad).failures, 1);
}

// The bloom colour's channels are its fractions times 65535, truncated toward zero.
TEST(GlintUnitBlock, BloomColourChannelsAreTruncated) {
    const struct {
        const char* line;
        uint16_t red, green, blue;
    } cases[] = {
        {"BloomColor 1 0.5 0", 65535, 32767, 0},
        {"BloomColor 0.99999 0.00001 0.25", 65534, 0, 16383},
    };
    for (const auto& c : cases) {
        GlintUnit unit;
        const LoadResult r = readBlockInto(std::string("begin Glint\n") + c.line + "\nend Glint\n", unit);
        EXPECT_EQ(r.failures, 0) << c.line;
        EXPECT_EQ(unit.BloomColor.getRed(), c.red) << c.line;
        EXPECT_EQ(unit.BloomColor.getGreen(), c.green) << c.line;
        EXPECT_EQ(unit.BloomColor.getBlue(), c.blue) << c.line;
    }
    // Written as the stored fraction, which reads back to the same channel.
    GlintUnit unit;
    unit.BloomColor.setRGB(65535, 32767, 0);
    GlintUnit again;
    ASSERT_EQ(readBlockInto(blockText(unit), again).failures, 0);
    EXPECT_EQ(again.BloomColor.getGreen(), 32767);
}

// Assignment copies every setting but the name, the gradients stop by stop, and shares the two
// pictures with the source.
TEST(GlintUnitBlock, AssignmentSharesPicturesButNotGradients) {
    GlintUnit source = changedUnit();
    auto* react = reinterpret_cast<ImageFile*>(&source);  // any address: never dereferenced
    auto* displace = reinterpret_cast<ImageFile*>(&source.BloomColor);
    source.reactImage = react;
    source.displaceImage = displace;
    GlintUnit copy("Copy");
    copy = source;
    EXPECT_EQ(std::string(copy.Name.c_str()), "Copy");
    EXPECT_EQ(copy.reactImage, react);
    EXPECT_EQ(copy.displaceImage, displace);
    copy.Name = source.Name;
    EXPECT_EQ(blockText(copy), blockText(source));
    copy.glintGradient().colorStops().clear();
    EXPECT_FALSE(source.glintGradient().colorStops().empty());
}

}  // namespace glint_unit_test
