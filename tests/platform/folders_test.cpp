#include "platform/folders.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_folders.h"

namespace {

TEST(PlatformFolders, DataFoldersFollowXdgDataHome) {
    TestFolders folders;
    EXPECT_EQ(platform::homeFolder(), folders.path("home"));
    EXPECT_EQ(platform::userDataFolder(), folders.path("home/.local/share"));
    EXPECT_EQ(platform::appDataFolder(), folders.path("home/.local/share/tolbrent"));

    folders.redirect("XDG_DATA_HOME", folders.path("data/"));
    EXPECT_EQ(platform::appDataFolder(), folders.path("data/tolbrent"));
    // A relative value is invalid and ignored; so is an empty one.
    folders.redirect("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(platform::userDataFolder(), folders.path("home/.local/share"));
    folders.redirect("XDG_DATA_HOME", "");
    EXPECT_EQ(platform::userDataFolder(), folders.path("home/.local/share"));
}

TEST(PlatformFolders, DocumentsFolderAsXdgUserDirSeesIt) {
    TestFolders folders;
    EXPECT_EQ(platform::documentsFolder(), folders.path("home/Documents"));

    folders.redirect("XDG_DOCUMENTS_DIR", folders.path("env-docs"));
    EXPECT_EQ(platform::documentsFolder(), folders.path("env-docs"));

    const std::string dirs = folders.path("home/.config/user-dirs.dirs");
    struct Case {
        const char* file;
        std::string expected;
    };
    const Case cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", folders.path("home/Dokumente")},
        {"# comment\n  XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"/srv/docs/\"\n",
         "/srv/docs"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n", folders.path("home/My \"Docs\"")},
        {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", folders.path("home/b")},
        // Not valid entries: the environment's value stands.
        {"XDG_DOCUMENTS_DIR=\"relative\"\n", folders.path("env-docs")},
        {"#XDG_DOCUMENTS_DIR=\"$HOME/x\"\n", folders.path("env-docs")},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", folders.path("env-docs")},
    };
    for (const Case& c : cases) {
        TestFolders::writeFile(dirs, c.file);
        EXPECT_EQ(platform::documentsFolder(), c.expected) << c.file;
    }

    folders.redirect("XDG_CONFIG_HOME", folders.path("elsewhere"));
    TestFolders::writeFile(folders.path("elsewhere/user-dirs.dirs"),
                           "XDG_DOCUMENTS_DIR=\"$HOME/Other\"\n");
    EXPECT_EQ(platform::documentsFolder(), folders.path("home/Other"));
}

TEST(PlatformFolders, ExecutableAndProgramData) {
    std::string exe = platform::executablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe[0], '/');
    EXPECT_NE(exe.find("tests_platform"), std::string::npos);
    EXPECT_EQ(platform::executableFolder(), exe.substr(0, exe.rfind('/')));

    TestFolders folders;
    EXPECT_EQ(platform::programDataFolder(), folders.path("resources"));
    folders.redirect("TOLBRENT_RESOURCES", "");
    std::string found = platform::programDataFolder();
    EXPECT_EQ(found.substr(found.size() - 10), "/resources");
}

TEST(PlatformFolders, MakeFoldersCreatesParents) {
    TestFolders folders;
    EXPECT_TRUE(platform::makeFolders(folders.path("a/b/c/")));
    EXPECT_TRUE(platform::isFolder(folders.path("a/b/c")));
    EXPECT_TRUE(platform::makeFolders(folders.path("a/b")));  // already there
    TestFolders::writeFile(folders.path("file"), "x");
    EXPECT_FALSE(platform::makeFolders(folders.path("file/sub")));
    EXPECT_FALSE(platform::isFolder(folders.path("file")));
}

}  // namespace
