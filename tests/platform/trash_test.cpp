#include "platform/trash.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
