// The animator preset folders walked into a menu and its lists: categories only or presets with
// their categories as sub-menus, in folder order, with what the walk passes over (hidden and
// set-aside names, entries that open neither as a file nor as a folder, a third level).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "animation/animation_presets.h"
#include "tests/support/test_folders.h"

namespace {

// The menu as text: "text=value" items, "---" separators, "name>[...]" sub-menus.
class MenuText : public AnimatorPresetMenu {
  public:
    void addItem(const std::string& text, int value) override {
        items_.push_back(text + "=" + std::to_string(value));
    }
    void addSeparator() override { items_.push_back("---"); }
    AnimatorPresetMenu& addSubmenu(const std::string& name) override {
        submenus_.push_back({name, std::make_unique<MenuText>()});
        items_.push_back("");  // filled in by text()
        places_.push_back(items_.size() - 1);
        return *submenus_.back().second;
    }
    std::string text() const {
        std::vector<std::string> items = items_;
        for (size_t i = 0; i < places_.size(); ++i)
            items[places_[i]] = submenus_[i].first + ">[" + submenus_[i].second->text() + "]";
        std::string out;
        for (const std::string& item : items)
            out += (out.empty() ? "" : ", ") + item;
        return out;
    }

  private:
    std::vector<std::string> items_;
    std::vector<std::pair<std::string, std::unique_ptr<MenuText>>> submenus_;
    std::vector<size_t> places_;
};

class AnimatorPresetFoldersTest : public testing::Test {
  protected:
    void SetUp() override {
        // Written out of name order: the walk's order is the folder's, not the writing's.
        for (const char* file :
             {"Spin/Twirl", "Drop", "Bounce/High", "Bounce/Low", "Bounce/Deeper/Lost", "(Old)/Gone",
              ".hidden/X", ".DS_Store", "(Backup)"})
            write(file, "actionType None\n");
    }
    std::string kind() const { return makeAnimatorPresetPath(kKind, nullptr).c_str(); }
    void write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = kind() + "/" + name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    static constexpr const char* kKind = "Pose Action Presets";
    TestFolders folders;
};

TEST_F(AnimatorPresetFoldersTest, ThePathIsTheDataFolderThePresetsFolderTheFolderAndTheFile) {
    const std::string data = std::string(getenv("XDG_DATA_HOME")) + "/tolbrent/Animator Presets";
    EXPECT_EQ(std::string(makeAnimatorPresetPath("Moves/Fun", "Hop").c_str()),
              data + "/Moves/Fun/Hop");
    EXPECT_EQ(std::string(makeAnimatorPresetPath(nullptr, nullptr).c_str()), data);
    EXPECT_EQ(std::string(getAnimPresetPath("Moves", "Hop").c_str()), data + "/Moves/Hop")
        << "the earlier name is the same path";
    EXPECT_FALSE(makeAnimatorPresetPath("Not Made", nullptr).exists()) << "nothing is created";
}

TEST_F(AnimatorPresetFoldersTest, CategoriesComeAfterAddCategoryWithTheKindFolderFirst) {
    MenuText menu;
    std::vector<std::string> texts{"stale"}, paths{"stale"};
    EXPECT_TRUE(fillAnimatorPresetMenu(kKind, &texts, &menu, 40, &paths, true));
    EXPECT_EQ(menu.text(), "Add Category...=40, ---, Bounce=41, Spin=42");
    EXPECT_EQ(texts, (std::vector<std::string>{kind(), "Bounce", "Spin"}));
    EXPECT_EQ(paths, (std::vector<std::string>{kind(), kind() + "/Bounce", kind() + "/Spin"}));
}

TEST_F(AnimatorPresetFoldersTest, PresetsStandInFolderOrderWithCategoriesAsSubmenus) {
    MenuText menu;
    std::vector<std::string> texts, paths;
    fillAnimatorPresetMenu(kKind, &texts, &menu, 15000, &paths, false);
    // A folder inside a category is an empty sub-menu: its file is not walked.
    EXPECT_EQ(menu.text(),
              "Bounce>[Deeper>[], High=15000, Low=15001], Drop=15002, Spin>[Twirl=15003]");
    EXPECT_EQ(texts, (std::vector<std::string>{"High", "Low", "Drop", "Twirl"}));
    EXPECT_EQ(paths, (std::vector<std::string>{kind() + "/Bounce/High", kind() + "/Bounce/Low",
                                               kind() + "/Drop", kind() + "/Spin/Twirl"}));
    // Without a menu the lists are the same.
    std::vector<std::string> bare, barePaths;
    fillAnimatorPresetMenu(kKind, &bare, nullptr, 0, &barePaths, false);
    EXPECT_EQ(bare, texts);
    EXPECT_EQ(barePaths, paths);
    // The flat listing names a category's presets after it.
    const PresetMenuEntries listed = listPresetEntries(kKind, false);
    EXPECT_EQ(listed.names,
              (std::vector<std::string>{"Bounce/High", "Bounce/Low", "Drop", "Spin/Twirl"}));
    EXPECT_EQ(listed.paths, paths);
    EXPECT_EQ(listPresetEntries(kKind, true).names, (std::vector<std::string>{"Bounce", "Spin"}));
}

TEST_F(AnimatorPresetFoldersTest, DamagedPresetsAreListedAndWhatCannotBeOpenedIsNot) {
    // A file of nonsense still opens: it is a preset (its reader reports it when it is used).
    write("Spin/Garbled", std::string("\x01\x02 not a preset \xff", 18));
    // A link to nothing opens neither as a file nor as a folder.
    std::filesystem::create_symlink(kind() + "/Nowhere", kind() + "/Broken");
    MenuText menu;
    std::vector<std::string> paths;
    fillAnimatorPresetMenu(kKind, nullptr, &menu, 1, &paths, false);
    EXPECT_EQ(menu.text(), "Bounce>[Deeper>[], High=1, Low=2], Drop=3, Spin>[Garbled=4, Twirl=5]");
    EXPECT_EQ(paths.size(), 5u);
}

TEST_F(AnimatorPresetFoldersTest, AMissingKindFolderIsMadeAndListsNothing) {
    MenuText menu;
    std::vector<std::string> texts;
    fillAnimatorPresetMenu("Transition Presets", &texts, &menu, 7, nullptr, true);
    EXPECT_EQ(menu.text(), "Add Category...=7, ---");
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_TRUE(makeAnimatorPresetPath("Transition Presets", nullptr).exists());
}

}  // namespace
