#include "core/folders.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/test_folders.h"

namespace {

std::string folderText(const APath& path) {
    return path.c_str();
}

// The names in a folder, without "." and "..".
std::vector<std::string> listing(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Folders, AppDataFolderIsCreatedBelowXdgDataHome) {
    TestFolders folders;
    APath path;
    getAppDataFolder(&path);
    EXPECT_EQ(folderText(path), folders.path("home/.local/share/tolbrent"));
    EXPECT_TRUE(path.exists());
    getAppDataFolder(&path, makeVersionedFolderName(kProductName, "Prefs").c_str());
    EXPECT_EQ(folderText(path),
              folders.path("home/.local/share/tolbrent/Tolbrent Dravolenter 6 Prefs"));
    EXPECT_FALSE(path.exists());  // only the folder is made
}

TEST(Folders, DocumentsFolderFollowsUserDirsAndCreatesOnRequest) {
    TestFolders folders;
    APath path;
    getDocumentsFolder(&path, "Dravolenter", "Animator Presets", false);
    EXPECT_EQ(folderText(path),
              folders.path("home/Documents/Tolbrent/Dravolenter 6/Animator Presets"));
    EXPECT_FALSE(path.exists());

    TestFolders::writeFile(
        folders.path("home/.config/user-dirs.dirs"),
        "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    getDocumentsFolder(&path, "Libraries", nullptr, true);
    EXPECT_EQ(folderText(path), folders.path("home/Papers/Tolbrent/Libraries"));
    EXPECT_TRUE(path.exists());
    getDocumentsFolder(&path, nullptr, nullptr, false);
    EXPECT_EQ(folderText(path), folders.path("home/Papers"));
}

TEST(Folders, ProgramDataPathAndItsLengthLimit) {
    TestFolders folders;
    APath path;
    getProgramDataPath(&path, "Prefs", "Support Files - Do not edit");
    EXPECT_EQ(folderText(path), folders.path("resources/Support Files - Do not edit/Prefs"));
    getProgramDataPath(&path, "name");
    EXPECT_EQ(folderText(path), folders.path("resources/name"));
    getProgramDataPath(&path, std::string(APath::kMaxLength, 'n').c_str());
    EXPECT_TRUE(path.isEmpty());
}

TEST(Folders, VersionedNames) {
    EXPECT_TRUE(makeVersionedFolderName("Dravolenter", "Batch Render List") ==
                "Tolbrent Dravolenter 6 Batch Render List");
    EXPECT_TRUE(makeVersionedFolderName(kProductName, "Prefs") == "Tolbrent Dravolenter 6 Prefs");
}

TEST(Folders, FolderEntriesInSystemOrderWithDotEntries) {
    TestFolders folders;
    for (const char* name : {"b.vqm", "a.vqm", "sub"}) {
        TestFolders::writeFile(
            folders.path(std::string("lib/") + name + (name[0] == 's' ? "/x" : "")), "x");
    }
    // The order is the system's: compare with readdir on the same folder.
    std::vector<std::string> expected;
    DIR* dir = opendir(folders.path("lib").c_str());
    ASSERT_NE(dir, nullptr);
    while (const dirent* entry = readdir(dir))
        expected.push_back(folders.path("lib/") + entry->d_name);
    closedir(dir);
    ASSERT_EQ(expected.size(), 5u);

    APath lib(folders.path("lib").c_str());
    std::vector<std::string> entries;
    for (int n = 1;; ++n) {
        std::unique_ptr<APath> entry = getFolderEntry(lib, n, 0);
        if (!entry) break;
        entries.push_back(entry->c_str());
    }
    EXPECT_EQ(entries, expected);
    EXPECT_NE(std::find(entries.begin(), entries.end(), folders.path("lib/.")), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), folders.path("lib/..")), entries.end());
    EXPECT_EQ(getFolderEntry(lib, 0), nullptr);
    EXPECT_EQ(getFolderEntry(APath(folders.path("missing").c_str()), 1), nullptr);

    // One listing gives the same entries in the same order.
    std::vector<std::string> listed;
    for (const std::string& name : listFolderEntryNames(lib))
        listed.push_back(folders.path("lib/") + name);
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(listFolderEntryNames(APath(folders.path("missing").c_str())).empty());
}

class CopyFileTest : public ::testing::Test {
  protected:
    APath at(const std::string& relative) { return APath(folders_.path(relative).c_str()); }
    TestFolders folders_;
};

TEST_F(CopyFileTest, CopiesReplacesAndTreatsTheSameFileAsDone) {
    std::string bytes;
    for (int i = 0; i < 700000; ++i)
        bytes += char(i * 7);
    TestFolders::writeFile(folders_.path("src/data.bin"), bytes);
    TestFolders::writeFile(folders_.path("dst/data.bin"), "old and longer than nothing");
    chmod(folders_.path("src/data.bin").c_str(), 0640);

    EXPECT_TRUE(copyFile(at("src/data.bin"), at("dst/data.bin")));
    EXPECT_EQ(TestFolders::readFile(folders_.path("dst/data.bin")), bytes);
    struct stat info {};
    stat(folders_.path("dst/data.bin").c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    EXPECT_TRUE(copyFile(at("src/data.bin"), at("src/data.bin")));
    EXPECT_TRUE(copyFile(at("src/data.bin"), at("src/../src/data.bin")));  // same file
    EXPECT_EQ(TestFolders::readFile(folders_.path("src/data.bin")), bytes);
    EXPECT_EQ(listing(folders_.path("dst")), std::vector<std::string>{"data.bin"});
}

TEST_F(CopyFileTest, FailuresLeaveNoPartialDestination) {
    TestFolders::writeFile(folders_.path("src/data.bin"), "data");
    TestFolders::writeFile(folders_.path("dst/keep.bin"), "keep");

    EXPECT_FALSE(copyFile(at("src/missing.bin"), at("dst/new.bin")));
    EXPECT_FALSE(copyFile(at("src"), at("dst/new.bin")));  // a folder is no file
    EXPECT_FALSE(copyFile(at("src/data.bin"), at("nowhere/new.bin")));
    EXPECT_FALSE(TestFolders::exists(folders_.path("nowhere")));
    EXPECT_FALSE(copyFile(at("src/data.bin"), at("dst")));  // cannot replace a folder

    // A source that opens but fails while it is read: the old destination stays whole.
    EXPECT_FALSE(copyFile(APath("/proc/self/mem"), at("dst/keep.bin")));
    EXPECT_EQ(TestFolders::readFile(folders_.path("dst/keep.bin")), "keep");

    if (TestFolders::permissionsApply()) {
        chmod(folders_.path("src/data.bin").c_str(), 0);
        EXPECT_FALSE(copyFile(at("src/data.bin"), at("dst/new.bin")));
        chmod(folders_.path("dst").c_str(), 0500);
        chmod(folders_.path("src/data.bin").c_str(), 0600);
        EXPECT_FALSE(copyFile(at("src/data.bin"), at("dst/new.bin")));
        chmod(folders_.path("dst").c_str(), 0700);
    }
    EXPECT_EQ(listing(folders_.path("dst")), std::vector<std::string>{"keep.bin"});
}

class InstallFactoryFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string factory = folders_.path("resources/Support Files - Do not edit/");
        for (const char* folder : {"Tolbrent Swatches", "Tolbrent Environments", "Tolbrent Maps",
                                   "Animator Presets", "Custom Edges", "Tolbrent Gradients"}) {
            TestFolders::writeFile(factory + folder + "/factory.txt", "factory");
        }
        TestFolders::writeFile(factory + "Tolbrent Swatches/Metals/Gold.vqm", "gold");
        for (const char* word :
             {"System Workspaces", "User Workspaces", "Button Workspaces", "Prefs"}) {
            TestFolders::writeFile(factory + makeVersionedFolderName(kProductName, word).c_str(),
                                   "factory");
        }
    }
    std::string library(const std::string& relative) {
        return folders_.path("home/Documents/Tolbrent/Libraries/" + relative);
    }
    std::string appData(const char* word) {
        return folders_.path("home/.local/share/tolbrent/") +
               makeVersionedFolderName(kProductName, word).c_str();
    }
    TestFolders folders_;
};

TEST_F(InstallFactoryFilesTest, MissingItemsAreCopiedAndUserCopiesKept) {
    installFactoryFiles("Libraries", false, false, false, false, false);
    EXPECT_EQ(TestFolders::readFile(library("Tolbrent Swatches/Metals/Gold.vqm")), "gold");
    EXPECT_EQ(TestFolders::readFile(library("Custom Edges/factory.txt")), "factory");
    EXPECT_EQ(TestFolders::readFile(library("Tolbrent Gradients/factory.txt")), "factory");
    EXPECT_EQ(TestFolders::readFile(appData("Button Workspaces")), "factory");
    EXPECT_EQ(TestFolders::readFile(appData("Prefs")), "factory");

    TestFolders::writeFile(library("Tolbrent Maps/mine.png"), "mine");
    TestFolders::writeFile(appData("Prefs"), "my prefs");
    installFactoryFiles("Libraries", false, false, false, false, false);
    EXPECT_TRUE(TestFolders::exists(library("Tolbrent Maps/mine.png")));
    EXPECT_EQ(TestFolders::readFile(appData("Prefs")), "my prefs");
    EXPECT_FALSE(TestFolders::exists(folders_.path("home/.local/share/Trash")));
}

TEST_F(InstallFactoryFilesTest, ForcedItemsAreReplacedAndOldFoldersGoToTheTrash) {
    installFactoryFiles("Libraries", false, false, false, false, false);
    TestFolders::writeFile(library("Tolbrent Swatches/mine.vqm"), "mine");
    TestFolders::writeFile(library("Custom Edges/mine.ai"), "mine");
    TestFolders::writeFile(library("Tolbrent Gradients/mine.vgr"), "mine");
    TestFolders::writeFile(appData("User Workspaces"), "mine");
    TestFolders::writeFile(appData("Prefs"), "mine");

    installFactoryFiles("Libraries", true, true, true, false, false);
    EXPECT_FALSE(TestFolders::exists(library("Tolbrent Swatches/mine.vqm")));
    EXPECT_EQ(TestFolders::readFile(library("Tolbrent Swatches/Metals/Gold.vqm")), "gold");
    const std::string trash = folders_.path("home/.local/share/Trash/");
    EXPECT_EQ(TestFolders::readFile(trash + "files/Tolbrent Swatches/mine.vqm"), "mine");
    EXPECT_TRUE(TestFolders::exists(trash + "info/Tolbrent Swatches.trashinfo"));
    // Never forced, or not asked for: the user's files stay.
    EXPECT_TRUE(TestFolders::exists(library("Custom Edges/mine.ai")));
    EXPECT_TRUE(TestFolders::exists(library("Tolbrent Gradients/mine.vgr")));
    EXPECT_EQ(TestFolders::readFile(appData("User Workspaces")), "factory");
    EXPECT_EQ(TestFolders::readFile(appData("Prefs")), "mine");
}

TEST_F(InstallFactoryFilesTest, LinksToFilesAreCopiedAndLinkedFoldersNotEntered) {
    const std::string edges = folders_.path("resources/Support Files - Do not edit/Custom Edges/");
    ASSERT_EQ(symlink(".", (edges + "loop").c_str()), 0);  // a folder linked into itself
    ASSERT_EQ(symlink("factory.txt", (edges + "linked.txt").c_str()), 0);
    installFactoryFiles("Libraries", false, false, false, false, false);
    EXPECT_EQ(TestFolders::readFile(library("Custom Edges/factory.txt")), "factory");
    EXPECT_EQ(TestFolders::readFile(library("Custom Edges/linked.txt")), "factory");
    EXPECT_FALSE(TestFolders::exists(library("Custom Edges/loop")));
}

TEST_F(InstallFactoryFilesTest, WithoutFactoryCopiesNothingIsTouched) {
    TestFolders::writeFile(library("Tolbrent Swatches/mine.vqm"), "mine");
    TestFolders::writeFile(appData("Prefs"), "mine");
    folders_.redirect("TOLBRENT_RESOURCES", folders_.path("no-resources"));
    installFactoryFiles("Libraries", true, true, true, true, true);
    EXPECT_EQ(TestFolders::readFile(library("Tolbrent Swatches/mine.vqm")), "mine");
    EXPECT_EQ(TestFolders::readFile(appData("Prefs")), "mine");
}

}  // namespace
