#include "platform/trash.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/folders.h"
#include "tests/support/test_folders.h"

namespace {

TEST(Trash, FilesAndFoldersGoWithTheirRecords) {
    TestFolders folders;
    const std::string trash = folders.path("home/.local/share/Trash/");
    EXPECT_EQ(platform::trashFolder() + "/", trash);

    TestFolders::writeFile(folders.path("work/Tolbrent Swatches/Metals/Gold.vqm"), "gold");
    ASSERT_EQ(platform::moveToTrash(folders.path("work/Tolbrent Swatches")), 0);
    EXPECT_FALSE(TestFolders::exists(folders.path("work/Tolbrent Swatches")));
    EXPECT_EQ(TestFolders::readFile(trash + "files/Tolbrent Swatches/Metals/Gold.vqm"), "gold");
    std::string info = TestFolders::readFile(trash + "info/Tolbrent Swatches.trashinfo");
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + folders.path("work/Tolbrent%20Swatches") +
                             "\nDeletionDate=",
                         0),
              0u)
        << info;
    EXPECT_EQ(info.size(), info.find("DeletionDate=") + 13 + 19 + 1);  // YYYY-MM-DDThh:mm:ss\n

    // The same name again gets a number.
    TestFolders::writeFile(folders.path("work/Tolbrent Swatches"), "now a file");
    ASSERT_EQ(platform::moveToTrash(folders.path("work/Tolbrent Swatches")), 0);
    EXPECT_EQ(TestFolders::readFile(trash + "files/Tolbrent Swatches.2"), "now a file");
    EXPECT_TRUE(TestFolders::exists(trash + "info/Tolbrent Swatches.2.trashinfo"));
}

TEST(Trash, MissingPathsFailAndLeaveNoRecord) {
    TestFolders folders;
    EXPECT_EQ(platform::moveToTrash(folders.path("missing")), -1);
    EXPECT_EQ(platform::moveToTrash(""), -1);
    EXPECT_FALSE(
        TestFolders::exists(folders.path("home/.local/share/Trash/info/missing.trashinfo")));
}

// A path ending in "." or ".." stands for another folder. On another file system than the trash
// the move is a copy and a removal, which must not empty the folder it names.
TEST(Trash, DotNamesAreRefusedAndLeaveTheFolderWhole) {
    TestFolders folders;
    struct stat trashDevice {
    }, shmDevice{};
    ASSERT_EQ(stat(folders.root().c_str(), &trashDevice), 0);
    std::string shmRoot;
    if (stat("/dev/shm", &shmDevice) == 0 && shmDevice.st_dev != trashDevice.st_dev) {
        std::string pattern = "/dev/shm/tolbrent-trash-XXXXXX";
        if (mkdtemp(pattern.data())) shmRoot = pattern;
    }
    // Both on the trash's own file system and, where there is one, on another.
    std::vector<std::string> roots = {folders.path("work")};
    if (!shmRoot.empty()) roots.push_back(shmRoot + "/work");
    for (const std::string& root : roots) {
        TestFolders::writeFile(root + "/keep/sub/file.txt", "kept");
        for (const char* path : {"/keep/sub/..", "/keep/sub/.", "/keep/sub/../"}) {
            EXPECT_EQ(platform::moveToTrash(root + path), -1) << root + path;
            EXPECT_EQ(TestFolders::readFile(root + "/keep/sub/file.txt"), "kept") << root + path;
        }
    }
    if (!shmRoot.empty()) {
        std::error_code error;
        std::filesystem::remove_all(shmRoot, error);
    }
}

}  // namespace
