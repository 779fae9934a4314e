// Warp presets in a data folder of the test's own: saved and read back, listed in the index's
// order and then the folder's, and the files a list leaves out.

#include "document/warp_presets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/global_mem_block.h"
#include "core/services.h"
#include "core/user_messages.h"
#include "objects/warps/warp_unit.h"
#include "tests/support/test_folders.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesOf(const AStringArray& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i)
        out.emplace_back(list[i].c_str());
    return out;
}

class WarpPresetsTest : public ::testing::Test {
  protected:
    std::string presetFolder() const {
        return folders.path("home/.local/share/tolbrent/Warps/P Warp Presets");
    }
    int save(const char* name, WarpUnit& record, const std::vector<std::string>& index = {}) {
        AStringArray names;
        for (const std::string& n : index)
            names.append(AString(n.c_str()));
        return saveWarpPreset("Warps", "P", name, record, !index.empty(), &names);
    }
    TestFolders folders;
};

TEST_F(WarpPresetsTest, ASavedPresetReadsBackIntoADefaultRecord) {
    WarpUnit ripple;
    ripple.SizeLeft = 7.5;
    ripple.SizeBottom = 2;
    ripple.instance(1) = ripple.instance(0);
    ASSERT_EQ(save("Ripple", ripple, {"Ripple"}), 0);
    EXPECT_TRUE(fs::exists(presetFolder() + "/Ripple.vlw"));
    EXPECT_EQ(TestFolders::readFile(presetFolder() + "/P Warp Presets.idx"), "Ripple\n");
    // The file holds the record's lines, not a block of its own.
    EXPECT_EQ(TestFolders::readFile(presetFolder() + "/Ripple.vlw").rfind("begin WarpUnit", 0),
              std::string::npos);
    EXPECT_TRUE(warpPresetExists("Warps", "P", "Ripple"));
    EXPECT_FALSE(warpPresetExists("Warps", "P", "Wave"));

    WarpUnit read;
    ASSERT_EQ(loadWarpPreset("Warps", "P", "Ripple", read), 0);
    EXPECT_TRUE(read == ripple);
    EXPECT_EQ(loadWarpPreset("Warps", "P", "Wave", read), -1);
}

TEST_F(WarpPresetsTest, APresetSettingOneFieldKeepsEveryOtherDefault) {
    fs::create_directories(presetFolder());
    TestFolders::writeFile(presetFolder() + "/Left.vlw", "SizeLeft 3\n");
    WarpUnit read;
    ASSERT_EQ(loadWarpPreset("Warps", "P", "Left", read), 0);
    WarpUnit expected;
    expected.SizeLeft = 3;
    EXPECT_TRUE(read == expected);
}

TEST_F(WarpPresetsTest, ListsTheIndexFirstThenTheFolderLeavingOutWhatDoesNotLoad) {
    WarpUnit record;
    ASSERT_EQ(save("Zebra", record), 0);
    ASSERT_EQ(save("Apple", record), 0);
    ASSERT_EQ(save("Mango", record), 0);
    // The index names Mango, a preset gone from the disk, then Zebra.
    ASSERT_EQ(save("", record, {"Mango", "Gone", "Zebra"}), 0);
    TestFolders::writeFile(presetFolder() + "/Old.VLW", "SizeLeft 1\n");
    TestFolders::writeFile(presetFolder() + "/.hidden.vlw", "SizeLeft 1\n");
    // A warp block the file ends inside.
    TestFolders::writeFile(presetFolder() + "/Broken.vlw", "SizeLeft 2\nbegin WarpInstance\n");

    AStringArray names;
    names.append(AString("Earlier"));
    listWarpPresets("Warps", "P", names);
    EXPECT_EQ(namesOf(names), (std::vector<std::string>{"Earlier", "Mango", "Zebra", "Apple"}));
    EXPECT_TRUE(nameListContains(names, "Apple"));
    EXPECT_FALSE(nameListContains(names, "apple"));
}

TEST(WarpUnitBlocks, ALayerReadsBackFromItsMemoryBlock) {
    WarpUnit layer;
    layer.SizeTop = 42;
    layer.instance(2).amount = 12.5;
    GlobalMemBlock block;
    ASSERT_EQ(writeWarpUnitToBlock(block, layer), 0);
    WarpUnit read;
    ASSERT_EQ(readWarpUnitFromBlock(block, read), 0);
    EXPECT_TRUE(read == layer);
}

TEST_F(WarpPresetsTest, APresetThatCannotBeWrittenSaysSo) {
    std::vector<std::string> shown;
    struct Recorder : UserMessages {
        std::vector<std::string>* shown;
        void showMessage(const char* text, vqWindow*) override { shown->push_back(text); }
    } recorder;
    recorder.shown = &shown;
    ScopedService<UserMessages> messages(recorder);
    WarpUnit record;
    // A folder where the preset file would go cannot be created as a file.
    fs::create_directories(presetFolder() + "/Blocked.vlw");
    EXPECT_NE(save("Blocked", record, {"Blocked"}), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "\rError while saving preset. Try a different name.");
    EXPECT_FALSE(fs::exists(presetFolder() + "/P Warp Presets.idx")) << "the index stays";
}

}  // namespace
