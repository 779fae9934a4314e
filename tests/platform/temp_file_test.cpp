#include "platform/temp_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/test_folders.h"

namespace {

TEST(TempFile, PrivateFileRemovedWithItsOwner) {
    TestFolders folders;
    std::string path;
    {
        platform::TempFile temp(folders.root(), "pixels-");
        ASSERT_TRUE(temp.isValid());
        path = temp.path();
        EXPECT_EQ(path.rfind(folders.path("pixels-"), 0), 0u);
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(write(temp.fd(), "abc", 3), 3);
        EXPECT_EQ(temp.closeFile(), 0);
        EXPECT_EQ(temp.fd(), -1);
        EXPECT_TRUE(TestFolders::exists(path));  // closing keeps the file
    }
    EXPECT_FALSE(TestFolders::exists(path));

    // Two files made at once never share a name.
    platform::TempFile a(folders.root()), b(folders.root());
    EXPECT_NE(a.path(), b.path());
}

TEST(TempFile, RenamedOrKeptFilesStay) {
    TestFolders folders;
    TestFolders::writeFile(folders.path("target"), "old");
    {
        platform::TempFile temp(folders.root());
        ASSERT_EQ(write(temp.fd(), "new", 3), 3);
        EXPECT_EQ(temp.renameTo(folders.path("target")), 0);
        EXPECT_EQ(temp.path(), folders.path("target"));
    }
    EXPECT_EQ(TestFolders::readFile(folders.path("target")), "new");

    std::string kept;
    {
        platform::TempFile temp(folders.root());
        kept = temp.path();
        temp.keep();
    }
    EXPECT_TRUE(TestFolders::exists(kept));

    std::string failed;
    {
        platform::TempFile temp(folders.root());
        failed = temp.path();
        EXPECT_EQ(temp.renameTo(folders.path("no/such/folder/x")), -1);
    }
    EXPECT_FALSE(TestFolders::exists(failed));
}

TEST(TempFile, MissingFolderAndTmpdir) {
    TestFolders folders;
    platform::TempFile nowhere(folders.path("missing"));
    EXPECT_FALSE(nowhere.isValid());
    EXPECT_EQ(nowhere.fd(), -1);

    EXPECT_EQ(platform::TempFile::tempFolder(), "/tmp");
    folders.redirect("TMPDIR", folders.root() + "/");
    EXPECT_EQ(platform::TempFile::tempFolder(), folders.root());
    platform::TempFile inTmpdir;
    EXPECT_EQ(inTmpdir.path().rfind(folders.path("tolbrent-"), 0), 0u);
    folders.redirect("TMPDIR", folders.path("missing"));
    EXPECT_EQ(platform::TempFile::tempFolder(), "/tmp");
}

}  // namespace
