// The gradient preset manager: presets saved as files with an index and loaded back in the
// index's order, files that are missing or name no preset, names too long for a file, a preset
// folder that cannot be made, the manager's own block with its version line, and the progress
// reports with their stop request.

#include "managers/orvik_gradient_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/a_path.h"
#include "document/library_paths.h"
#include "document/preset_style.h"
#include "document/scene_manager.h"
#include "document/swatch_library.h"
#include "materials/gradient_unit.h"
#include "tests/support/keyword_blocks.h"
#include "tests/support/test_folders.h"
#include "tests/support/test_pictures.h"
#include "tests/support/user_messages_recorder.h"
#include "toolkit/graphics/vq_picture.h"

namespace {

constexpr const char* kGradientFolder = OrvikGradientManager::kPresetFolder;

std::unique_ptr<OrvikPresetStyle> gradientPreset(const char* name, int type, uint16_t red) {
    auto g = std::make_unique<Gradient>();
    g->Type = type;
    g->addStop(g->colorStops(), ColorStop(0.25, red, 0, 0));
    g->addStop(g->opacityStops(), ColorStop(0.5, 1000, 1000, 1000));
    auto preset = std::make_unique<OrvikPresetStyle>(name, std::move(g));
    preset->setThumbnail(picturetest::rampPicture(8, 6));
    return preset;
}

class GradientManagerTest : public ::testing::Test {
  protected:
    std::string presetPath(const std::string& file) {
        APath path;
        makeLibraryPath(kGradientFolder, nullptr, file.c_str(), &path);
        return path.c_str();
    }
    std::string fileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A fresh record to load into: the name and an empty gradient.
    static std::unique_ptr<OrvikPresetStyle> emptyRecord(const char* name) {
        return std::make_unique<OrvikPresetStyle>(name, std::make_unique<Gradient>());
    }

    TestFolders folders;
    SceneManagerServices sceneServices;
    ScopedService<SceneManagerServices> installedScene{sceneServices};
    UserMessagesRecorder messages;
    OrvikGradientManager manager;
};

}  // namespace

TEST_F(GradientManagerTest, PresetsAndTheirIndexRoundTrip) {
    std::vector<std::unique_ptr<OrvikPresetStyle>> owned;
    owned.push_back(gradientPreset("Zebra", Gradient::kCircle, 60000));
    owned.push_back(gradientPreset("Apple", Gradient::kSquare, 20000));
    std::vector<OrvikPresetStyle*> list = {owned[0].get(), owned[1].get()};
    for (OrvikPresetStyle* p : list)
        EXPECT_EQ(manager.savePreset(kGradientFolder, p->getName(), p, true, &list), 0);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(fileText(presetPath(OrvikGradientManager::kIndexFileName)), "Zebra\nApple\n");
    EXPECT_NE(fileText(presetPath("Zebra.vgr")).find("JPEGBinaryThumbnail"), std::string::npos);

    // A stray preset file the index does not list comes after the listed ones.
    auto stray = gradientPreset("Middle", Gradient::kRadial, 5);
    EXPECT_EQ(manager.savePreset(kGradientFolder, "Middle", stray.get(), false, &list), 0);
    EXPECT_EQ(fileText(presetPath(OrvikGradientManager::kIndexFileName)), "Zebra\nApple\n");
    APath folder;
    makeLibraryPath(kGradientFolder, nullptr, nullptr, &folder);
    std::vector<AString> names;
    readSwatchIndex(kGradientFolder, nullptr, OrvikGradientManager::kIndexFileName, ".vgr", names);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_STREQ(names[0].c_str(), "Zebra");
    EXPECT_STREQ(names[2].c_str(), "Middle");

    for (size_t i = 0; i < 2; ++i) {
        auto loaded = emptyRecord("fresh");
        ASSERT_EQ(manager.loadPreset(kGradientFolder, names[i].c_str(), loaded.get()), 0);
        EXPECT_STREQ(loaded->getName(), list[i]->getName());
        EXPECT_NE(loaded->getThumbnail(), nullptr);
        auto& back = static_cast<Gradient&>(*loaded->getValue());
        auto& original = static_cast<Gradient&>(*list[i]->getValue());
        EXPECT_EQ(blockText(back), blockText(original));
    }
}

TEST_F(GradientManagerTest, MissingFilesUnnamedFilesAndRefusedNames) {
    auto record = emptyRecord("fresh");
    EXPECT_EQ(manager.loadPreset(kGradientFolder, "Nowhere", record.get()), -1);
    // A file that reads but names nothing is no preset.
    auto unnamed = gradientPreset("Unnamed", Gradient::kLinear, 1);
    ASSERT_EQ(manager.savePreset(kGradientFolder, "Unnamed", unnamed.get(), false, nullptr), 0);
    const std::string path = presetPath("Unnamed.vgr");
    std::string text = fileText(path);
    text.erase(0, text.find('\n') + 1);  // the name line
    std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(manager.loadPreset(kGradientFolder, "Unnamed", record.get()), -1);
    EXPECT_STREQ(record->getName(), OrvikGradientManager::kNotLoadedName);

    // 251 characters and ".vgr" fit a file name; one more does not.
    const std::string fits(251, 'g'), tooLong(252, 'g');
    auto named = gradientPreset(fits.c_str(), Gradient::kLinear, 1);
    EXPECT_EQ(manager.savePreset(kGradientFolder, fits.c_str(), named.get(), false, nullptr), 0);
    EXPECT_EQ(manager.savePreset(kGradientFolder, tooLong.c_str(), named.get(), false, nullptr),
              -1);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0], OrvikGradientManager::kPresetSaveError);

    // No record or no name: only the index, when asked.
    std::vector<OrvikPresetStyle*> list = {named.get()};
    EXPECT_EQ(manager.savePreset(kGradientFolder, "", nullptr, true, &list), 0);
    EXPECT_EQ(fileText(presetPath(OrvikGradientManager::kIndexFileName)), fits + "\n");
}

TEST_F(GradientManagerTest, AFolderThatCannotBeMadeIsReported) {
    // A file stands where the preset folder would be made.
    APath folder;
    makeLibraryPath(kGradientFolder, nullptr, nullptr, &folder);
    std::ofstream(folder.c_str()) << "not a folder";
    auto preset = gradientPreset("Blocked", Gradient::kLinear, 1);
    std::vector<OrvikPresetStyle*> list = {preset.get()};
    EXPECT_EQ(manager.savePreset(kGradientFolder, "Blocked", preset.get(), true, &list), -1);
    EXPECT_EQ(manager.savePreset(kGradientFolder, "", nullptr, true, &list), -1);
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0], OrvikGradientManager::kPresetSaveError);
    EXPECT_EQ(messages.messages[1], OrvikGradientManager::kIndexSaveError);
}

TEST_F(GradientManagerTest, OwnBlockVersionAndProgress) {
    GradientUnit unit;
    unit.Size = 33;
    manager.setGradientUnit(&unit);
    const std::string text = blockText(manager);
    EXPECT_NE(text.find("Version \"Ombrivane Version 1.0\""), std::string::npos);
    GradientUnit readInto;
    OrvikGradientManager reader;
    reader.setGradientUnit(&readInto);
    EXPECT_EQ(readBlockInto(text, reader).failures, 0);
    EXPECT_EQ(readInto.Size, 33.0);
    EXPECT_GE(readBlockInto("begin OrvikGradientManager\nVersion \"Other 2.0\"\nbegin Gradient\n"
                            "end OrvikGradientManager\n",
                            reader)
                  .failures,
              2);
    EXPECT_EQ(messages.messages.back(), OrvikGradientManager::kVersionError);

    int code = 0;
    EXPECT_FALSE(manager.reportProgress(1, 10, &code));  // no progress function
    int calls = 0;
    manager.setProgressFunction([&calls](int done, int, int* stop) {
        ++calls;
        if (done < 3) return false;
        *stop = 7;
        return true;
    });
    EXPECT_FALSE(manager.reportProgress(2, 10, &code));
    EXPECT_TRUE(manager.reportProgress(3, 10, &code));
    EXPECT_EQ(code, 7);
    EXPECT_TRUE(manager.reportProgress(4, 10, &code));  // stays stopped, not asked again
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(manager.isCancelled());
    EXPECT_EQ(manager.cancelCode(), 7);
}
