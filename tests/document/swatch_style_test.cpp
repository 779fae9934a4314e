#include "document/swatch_library_services.h"
#include "document/swatch_style.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "core/services.h"
#include "document/default_lights.h"
#include "document/member_copier.h"
#include "materials/material_x.h"
#include "objects/cameras/light.h"
#include "tests/document/document_program.h"
#include "tests/support/keyword_blocks.h"
#include "tests/support/test_pictures.h"
#include "toolkit/graphics/vq_picture.h"

namespace swatch_style_test {

// The libraries of a program: each kind's list owns what it takes.
class SwatchLists : public SwatchLibraryServices {
  public:
    bool addSwatch(SwatchKind kind, OrvikStyle* swatch, int, int) override {
        lists[kind].emplace_back(swatch);
        return true;
    }
    OrvikStyle* findSwatch(SwatchKind kind, const char* name) override {
        for (auto& s : lists[kind])
            if (std::strcmp(s->getName(), name) == 0) return s.get();
        return nullptr;
    }
    void removeSwatch(SwatchKind kind, OrvikStyle* swatch) override {
        std::erase_if(lists[kind], [&](auto& s) { return s.get() == swatch; });
    }
    std::map<SwatchKind, std::vector<std::unique_ptr<OrvikStyle>>> lists;
};

using picturetest::rampPicture;

// The largest channel difference of the picture's pixel from the other's pixel at (x + dx, y).
int pixelDistance(const vqPicture& a, int x, int y, const vqPicture& b, int dx) {
    const int64_t p = a.pixel(x, y), q = b.pixel(x + dx, y);
    int worst = 0;
    for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
    return worst;
}

// Reads keyword text into the record as a tolerant loader does.
LoadResult readInto(OrvikStyle& record, const std::string& text) {
    return readBlockInto(text, record);
}

class SwatchStyleTest : public ::testing::Test {
  protected:
    MaterialX& material(SceneX& scene, const char* name, float red) {
        auto* m = new MaterialX(&scene, name);
        const float color[4] = {red, 0.25f, 0.75f, 1};
        m->setColor(color);
        return *m;
    }

    DocumentProgram program_;
    SceneX library_{"library"};
    SceneX document_{"document"};
    // Declared after the scenes: the swatches go before the scenes they name members of.
    SwatchLists lists_;
    ScopedService<SwatchLibraryServices> installed_{lists_};
};

TEST_F(SwatchStyleTest, AMaterialSwatchRoundTripsIntoAFreshScene) {
    OrvikMaterialStyle swatch(&library_, material(library_, "Gold", 0.9f), kCopyShare);
    swatch.setThumbnail(rampPicture(50, 50));
    const std::string text = blockText(swatch);
    EXPECT_EQ(text.find("Name"), std::string::npos) << "the name travels with the member";

    // An older file's bin position is read and changes nothing.
    std::string withBinPosition = text;
    withBinPosition.insert(withBinPosition.find('\n') + 1, "BinPosition 7 -3\n");
    for (const std::string& block : {text, withBinPosition}) {
        SceneX fresh("fresh");
        {
            OrvikMaterialStyle read(&fresh);
            const LoadResult result = readInto(read, block);
            EXPECT_EQ(result.failures, 0) << result.errors;
            auto* copy = dynamic_cast<MaterialX*>(fresh.findMember(kMemberTypeMaterial, "Gold"));
            ASSERT_NE(copy, nullptr) << block;
            float color[4];
            copy->getColor(color);
            EXPECT_FLOAT_EQ(color[0], 0.9f);
            EXPECT_STREQ(read.getName(), "Gold");
            EXPECT_EQ(read.getMember(), copy);
            EXPECT_EQ(read.getBinRow(), OrvikStyle::kUnplaced);

            vqPicture* thumbnail = read.getThumbnail(-1, -1, nullptr);
            ASSERT_NE(thumbnail, nullptr);
            EXPECT_EQ(thumbnail->getWidth(), 50);
            EXPECT_EQ(thumbnail->getHeight(), 50);
            EXPECT_FALSE(read.isThumbnailStale());
            for (int xy : {0, 17, 49})
                EXPECT_LE(pixelDistance(*thumbnail, xy, xy, *swatch.thumbnail(), 0), 12) << xy;
            // The record read joined the material library; it is the list's now.
            ASSERT_EQ(lists_.lists[SwatchKind::material].size(), 1u);
            EXPECT_TRUE(read.isListed());
            lists_.lists[SwatchKind::material].front().release();
            lists_.lists.clear();
        }
    }
}

TEST_F(SwatchStyleTest, ASwatchWithoutItsMemberWritesNothing) {
    OrvikMaterialStyle reader(&library_);
    OrvikLightingStyle lighting(&library_, nullptr);
    for (OrvikStyle* record : std::vector<OrvikStyle*>{&reader, &lighting}) {
        GlobalMemBlock block;
        MemCmdIO io(nullptr);
        io.setOutputBlock(&block);
        EXPECT_EQ(record->writeCommands(io), -1) << record->getClassName();
        EXPECT_EQ(io.outputEnd(), 0) << record->getClassName();
    }
}

TEST_F(SwatchStyleTest, AThumbnailThatCannotBeDecodedIsDroppedAndStale) {
    OrvikMaterialStyle read(&document_);
    const LoadResult result =
        readInto(read,
                 "begin OrvikMaterialStyle\nThumbnailSize 8 8\nJPEGThumbnail 8 0badf00d\n"
                 "end OrvikMaterialStyle\n");
    EXPECT_NE(result.firstError, "") << "the reason is reported";
    EXPECT_EQ(read.getThumbnail(-1, -1, nullptr), nullptr);
    EXPECT_TRUE(read.isThumbnailStale());
}

TEST_F(SwatchStyleTest, AWideObjectStyleThumbnailKeepsItsMiddleColumns) {
    std::unique_ptr<vqPicture> wide = rampPicture(110, 73);
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    ASSERT_EQ(wide->writeThumbnail(io, true), 0);
    const std::string lines(static_cast<const char*>(block.data()), size_t(io.outputEnd()));

    OrvikObjectStyle read(&document_);
    const LoadResult result =
        readInto(read, "begin OrvikObjectStyle\n" + lines +
                           "Description \"Brushed\"\nUseDefaultScene 0\nend OrvikObjectStyle\n");
    EXPECT_EQ(result.failures, 0) << result.errors;
    vqPicture* thumbnail = read.getThumbnail(-1, -1, nullptr);
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->getWidth(), 64);
    EXPECT_EQ(thumbnail->getHeight(), 73);
    for (int x : {0, 31, 63})
        EXPECT_LE(pixelDistance(*thumbnail, x, 36, *wide, 23), 12) << x;
    EXPECT_STREQ(read.getDescription(), "Brushed");
    EXPECT_FALSE(read.getUseDefaultScene());
}

TEST_F(SwatchStyleTest, RenamingMakesALegalNameAndRefusesOneTakenInAnyCase) {
    material(document_, "Chrome", 0.5f);
    OrvikMaterialStyle swatch(&document_, material(document_, "Gold", 0.9f), kCopyShare);
    struct Case {
        const char* typed;
        bool renamed;
        const char* name;  // the swatch's name afterwards
    };
    const Case cases[] = {
        {"chrome", false, "Gold"},          {"CHROME", false, "Gold"},
        {"Old/Gold:2", true, "Old_Gold_2"}, {"defaultMtl", true, "Pick_A_Different_Name"},
        {".hidden*", true, "_hidden_"},
    };
    for (const Case& c : cases) {
        char buffer[256] = {};
        std::strncpy(buffer, c.typed, sizeof buffer - 1);
        EXPECT_EQ(swatch.setName(buffer, sizeof buffer), c.renamed) << c.typed;
        EXPECT_STREQ(swatch.getName(), c.name) << c.typed;
        EXPECT_NE(document_.findMember(kMemberTypeMaterial, c.name), nullptr) << c.typed;
    }
}

TEST_F(SwatchStyleTest, APlacedSwatchKeepsItsMemberThroughAPurge) {
    MaterialX& kept = material(document_, "Kept", 0.1f);
    material(document_, "Loose", 0.2f);
    {
        OrvikMaterialStyle swatch(&document_, kept, kCopyShare);
        swatch.setBinPosition(-1, 2);
        EXPECT_FALSE(kept.isPermanent());
        swatch.setBinPosition(0, 2);
        document_.purgeUnusedMembers(1, true);
        EXPECT_EQ(document_.findMember(kMemberTypeMaterial, "Kept"), &kept);
        EXPECT_EQ(document_.findMember(kMemberTypeMaterial, "Loose"), nullptr);
    }
    // The swatch is gone: the next purge takes its material.
    EXPECT_FALSE(kept.isPermanent());
    document_.purgeUnusedMembers(1, true);
    EXPECT_EQ(document_.findMember(kMemberTypeMaterial, "Kept"), nullptr);
}

TEST_F(SwatchStyleTest, ASwatchMadeFromAMemberReplacesTheLibrarySwatchOfItsName) {
    MaterialX& gold = material(library_, "Gold", 0.9f);
    auto* older = new OrvikMaterialStyle(&library_, gold, kCopyShare);
    ASSERT_TRUE(swatchLibraryServices().addSwatch(SwatchKind::material, older, -2, -2));

    // A material of the same name from the document: copied into the library scene.
    MaterialX& documentGold = material(document_, "Gold", 0.3f);
    OrvikMaterialStyle newer(&library_, documentGold, kCopyUpdate);
    EXPECT_TRUE(lists_.lists[SwatchKind::material].empty());
    ASSERT_NE(newer.getMaterial(), nullptr);
    EXPECT_EQ(newer.getMaterial()->getScene(), &library_);
    EXPECT_TRUE(newer.getMaterial()->isPermanent());
}

TEST_F(SwatchStyleTest, AHolderCopyBringsMemberAndThumbnail) {
    OrvikMaterialStyle holder(&library_, material(library_, "Gold", 0.9f), kCopyShare);
    holder.setThumbnail(rampPicture(50, 50));
    OrvikMaterialStyle copy(&document_, holder, "", kCopyDuplicate);
    EXPECT_STREQ(copy.getName(), OrvikMaterialStyle::kDefaultName);
    ASSERT_NE(copy.getMaterial(), nullptr);
    EXPECT_EQ(copy.getMaterial()->getScene(), &document_);
    EXPECT_TRUE(copy.getMaterial()->isPermanent());
    ASSERT_NE(copy.thumbnail(), nullptr);
    EXPECT_NE(copy.thumbnail(), holder.thumbnail());
    EXPECT_EQ(copy.thumbnail()->pixel(20, 30), holder.thumbnail()->pixel(20, 30));
    EXPECT_FALSE(copy.isThumbnailStale());

    // A holder without a material gives a style holding none, not an exception.
    OrvikMaterialStyle empty(&document_);
    const int materials = document_.getMemberCount(kMemberTypeMaterial);
    OrvikMaterialStyle none(&document_, empty, "x", kCopyDuplicate);
    EXPECT_EQ(none.getMaterial(), nullptr);
    EXPECT_EQ(document_.getMemberCount(kMemberTypeMaterial), materials);
}

TEST_F(SwatchStyleTest, ALightSwatchAppliesItsSettingsButNotItsVisibility) {
    auto* source = new LightX(&library_, "Key");
    source->setIntensity(0.4);
    source->setVisible(false);
    auto* target = new LightX(&document_, "Fill");
    target->setIntensity(0.9);
    OrvikLightStyle swatch(&library_, *source, kCopyShare);
    OrvikLightStyle holder(&document_, *target, kCopyShare);
    swatch.setThumbnail(rampPicture(50, 50));
    swatch.applyTo(holder);
    EXPECT_EQ(target->getIntensity(), 0.4);
    EXPECT_TRUE(target->isVisibleInTree());
    ASSERT_NE(holder.thumbnail(), nullptr);
    EXPECT_EQ(holder.thumbnail()->pixel(5, 5), swatch.thumbnail()->pixel(5, 5));
}

TEST_F(SwatchStyleTest, ALightingStyleKeepsItsOwnLightsThroughAWriteAndARead) {
    SceneX lit("lit");
    addDefaultLights(&lit, 1);
    OrvikLightingStyle style(&library_, &lit);
    ASSERT_NE(style.getStyleScene(), nullptr);
    EXPECT_NE(style.getStyleScene(), &lit);
    EXPECT_EQ(style.getStyleScene()->getMemberCount(kMemberTypeLight), 3);
    ASSERT_NE(style.thumbnail(), nullptr);
    EXPECT_EQ(style.thumbnail()->getWidth(), 110);
    EXPECT_EQ(style.thumbnail()->getHeight(), 73);

    // Renaming: a name the owner scene holds is refused; another names scene and handle.
    new MaterialX(&library_, "Sunset");
    char taken[256] = "SUNSET";
    EXPECT_FALSE(style.setName(taken, sizeof taken));
    char free[256] = "Dusk";
    EXPECT_TRUE(style.setName(free, sizeof free));
    EXPECT_STREQ(style.getName(), "Dusk");
    EXPECT_STREQ(style.getStyleScene()->getSceneName(), "Dusk");

    // Read back: the record keeps the name it was made with (the libraries name their records).
    OrvikLightingStyle read(&document_, nullptr);
    const std::string readName = read.getName();
    const LoadResult result = readInto(read, blockText(style));
    EXPECT_EQ(result.failures, 0) << result.errors;
    ASSERT_NE(read.getStyleScene(), nullptr);
    EXPECT_NE(readName, "");
    EXPECT_EQ(read.getName(), readName);
    EXPECT_EQ(read.getStyleScene()->getSceneName(), readName);
    EXPECT_EQ(read.getStyleScene()->getMemberCount(kMemberTypeLight), 3);
    EXPECT_EQ(read.getStyleScene()->getMemberCount(kMemberTypeLight),
              style.getStyleScene()->getMemberCount(kMemberTypeLight));
    EXPECT_EQ(document_.getMemberCount(kMemberTypeLight), 0) << "the lights stay in the style";
}

// Names beginning "__" are passed over by a scene that writes all its members (the program's own
// helpers), but a swatch's member may bear one, typed or read from a file: its swatch still writes
// it, or the next load finds nothing.
TEST_F(SwatchStyleTest, AMemberNamedAsTheProgramsOwnIsWrittenWithItsSwatch) {
    OrvikMaterialStyle swatch(&library_, material(library_, "__Gold", 0.9f), kCopyShare);
    EXPECT_NE(blockText(swatch).find("name \"__Gold\""), std::string::npos);

    SceneX lit("lit");
    new LightX(&lit, "__Lamp");
    new LightX(&lit, "Fill");
    OrvikLightingStyle style(&library_, &lit);
    OrvikLightingStyle read(&document_, nullptr);
    const LoadResult result = readInto(read, blockText(style));
    EXPECT_EQ(result.failures, 0) << result.errors;
    ASSERT_NE(read.getStyleScene(), nullptr);
    EXPECT_NE(read.getStyleScene()->findMember(kMemberTypeLight, "__Lamp"), nullptr);
    EXPECT_NE(read.getStyleScene()->findMember(kMemberTypeLight, "Fill"), nullptr);
}

// A renamed lighting style takes the name a copy given that name takes: its swatch file is named
// after it, and a separator or a line break in that name would lose the swatch at the next load.
TEST_F(SwatchStyleTest, ALightingStyleIsRenamedAsACopyOfItIsNamed) {
    SceneX lit("lit");
    addDefaultLights(&lit, 1);
    OrvikLightingStyle style(&library_, &lit);
    struct Case {
        const char* typed;
        const char* name;
    };
    const Case cases[] = {
        {"Old/Warm", "Old_Warm"},
        {"Two\nLines\r", "Two_Lines_"},
        {"Tab\tStop\x1f", "Tab_Stop_"},
        {"Caf\u00e9 \"Noir\" \\ *", "Caf\u00e9 \"Noir\" \\ *"},
    };
    for (const Case& c : cases) {
        char buffer[256] = {};
        std::strncpy(buffer, c.typed, sizeof buffer - 1);
        EXPECT_TRUE(style.setName(buffer, sizeof buffer)) << c.typed;
        EXPECT_STREQ(style.getName(), c.name) << c.typed;
        EXPECT_STREQ(style.getStyleScene()->getSceneName(), c.name) << c.typed;
        EXPECT_STREQ(buffer, c.name) << "the caller's buffer holds the name taken";
        SceneX owner("owner");
        OrvikLightingStyle copy(&owner, style, c.typed, kCopyDuplicate);
        EXPECT_STREQ(copy.getName(), c.name) << c.typed;
    }
}

// What a lighting style's scene holds besides its lights comes back as the file gave it: an object
// whose style line names nothing keeps no style, and is written so again.
TEST_F(SwatchStyleTest, ALightingStyleKeepsAnObjectWithoutAStyleAsWritten) {
    const std::string text =
        "begin OrvikLightingStyle\n"
        "Description \"Lit sign\"\n"
        "begin SceneX\n"
        " begin LightX\n  name \"Lamp\"\n  type POINT\n end LightX\n"
        " begin ObjectX\n  name \"Sign\"\n  style \"\"\n end ObjectX\n"
        "end SceneX\n"
        "end OrvikLightingStyle\n";
    std::string given = text;
    for (int cycle = 0; cycle < 2; ++cycle) {
        OrvikLightingStyle read(&document_, nullptr);
        const LoadResult result = readInto(read, given);
        EXPECT_EQ(result.failures, 0) << result.errors;
        ASSERT_NE(read.getStyleScene(), nullptr);
        ASSERT_NE(read.getStyleScene()->findMember(kMemberTypeObject, "Sign"), nullptr);
        const std::string written = blockText(read);
        EXPECT_NE(written.find(" style \"\"\n"), std::string::npos) << written;
        EXPECT_EQ(written.find("style \"defaultObjXStyle\""), std::string::npos) << written;
        given = written;
    }
}

}  // namespace swatch_style_test
