// The program's file types on the desktop: their MIME types, the desktop entry's command line for
// awkward program paths, the MIME package, and writing the files into a share folder.

#include "app/shell/file_associations.h"

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_folders.h"
#include "tests/test_folders.h"

namespace {

const std::string kSourceIcons = testDataFolder() + "/../../resources/icons";

// The line of the text that begins with the prefix, without the prefix; "" when none.
std::string lineAfter(const std::string& text, const std::string& prefix) {
    size_t at = text.find("\n" + prefix);
    if (at == std::string::npos) return "";
    at += 1 + prefix.size();
    return text.substr(at, text.find('\n', at) - at);
}

TEST(FileAssociations, EveryTypeHasItsMimeTypeAndIcon) {
    struct Row {
        const char* extension;
        const char* mimeType;
        int icon;
    };
    const Row rows[] = {
        {".vqa", "application/x-tolbrent-dravolenter-project", 220},
        {".vqp", "application/x-tolbrent-kestrovane-project", 221},
        {".vqi", "application/x-tolbrent-lightingstyle-swatch", 222},
        {".vql", "application/x-tolbrent-lighting-swatch", 223},
        {".vqm", "application/x-tolbrent-material-swatch", 224},
        {".vqs", "application/x-tolbrent-objectstyle-swatch", 225},
        {".vqo", "application/x-tolbrent-object-icon", 226},
    };
    const std::vector<FileAssociation>& table = fileAssociations();
    ASSERT_EQ(table.size(), std::size(rows));
    const std::string package = mimePackageText();
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(rows[i].extension);
        EXPECT_STREQ(table[i].extension, rows[i].extension);
        EXPECT_EQ(mimeTypeOf(table[i]), rows[i].mimeType);
        EXPECT_EQ(table[i].iconResource, rows[i].icon);
        std::string icon = rows[i].mimeType;
        icon[icon.find('/')] = '-';
        EXPECT_EQ(mimeIconNameOf(table[i]), icon);
        // Declared once, with its glob and icon.
        const std::string declared = "<mime-type type=\"" + std::string(rows[i].mimeType) + "\">\n"
                                     "    <comment>" + table[i].typeName + "</comment>\n"
                                     "    <icon name=\"" + icon + "\"/>\n"
                                     "    <glob pattern=\"*" + rows[i].extension + "\"/>\n";
        EXPECT_NE(package.find(declared), std::string::npos);
        EXPECT_EQ(package.find(declared), package.rfind(declared));
    }
}

TEST(FileAssociations, TheDesktopEntryStartsTheProgramWhateverItsPathHolds) {
    struct Case {
        const char* path;
        const char* exec;  // the Exec line's value
    };
    const Case cases[] = {
        {"/usr/local/bin/tolbrent", "\"/usr/local/bin/tolbrent\" %f"},
        {"/home/a b/.local/bin/tolbrent", "\"/home/a b/.local/bin/tolbrent\" %f"},
        // Inside the quotes ", `, $ and \ are escaped; then \ and % once more as a string value.
        {"/opt/x\"y/tolbrent", "\"/opt/x\\\\\"y/tolbrent\" %f"},
        {"/opt/$HOME`id`/tolbrent", "\"/opt/\\\\$HOME\\\\`id\\\\`/tolbrent\" %f"},
        {"/opt/a\\b/tolbrent", "\"/opt/a\\\\\\\\b/tolbrent\" %f"},
        {"/opt/100%/tolbrent", "\"/opt/100%%/tolbrent\" %f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string entry = desktopEntryText(c.path);
        EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
        EXPECT_EQ(lineAfter(entry, "Exec="), c.exec);
        EXPECT_EQ(lineAfter(entry, "Icon="), kProgramIconName);
        EXPECT_EQ(lineAfter(entry, "Name="), "Tolbrent") << "the name the desktop shows";
        std::string types;
        for (const FileAssociation& a : fileAssociations())
            types += mimeTypeOf(a) + ";";
        EXPECT_EQ(lineAfter(entry, "MimeType="), types);
    }
}

TEST(FileAssociations, WritingPutsEveryFileWhereTheDesktopLooks) {
    TestFolders folders;
    const std::string share = folders.path("share");
    const IconFileWriter icons = iconFilesCopiedFrom(kSourceIcons);
    std::string why;
    std::vector<std::string> written;
    ASSERT_TRUE(writeDesktopFiles(share, "/opt/tolbrent/bin/tolbrent", icons, &why, &written))
        << why;
    // The entry, the package, the program's icon and one per type, each there.
    ASSERT_EQ(written.size(), 3 + fileAssociations().size());
    for (const std::string& file : written)
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    EXPECT_EQ(TestFolders::readFile(share + "/applications/tolbrent.desktop"),
              desktopEntryText("/opt/tolbrent/bin/tolbrent"));
    EXPECT_EQ(TestFolders::readFile(share + "/mime/packages/tolbrent.xml"), mimePackageText());
    EXPECT_EQ(TestFolders::readFile(share + "/icons/hicolor/48x48/apps/tolbrent.png"),
              TestFolders::readFile(kSourceIcons + "/209-program.png"));
    EXPECT_EQ(TestFolders::readFile(share +
                                    "/icons/hicolor/48x48/mimetypes/"
                                    "application-x-tolbrent-object-icon.png"),
              TestFolders::readFile(kSourceIcons + "/226-object.png"));
    // Written again over what is there.
    EXPECT_TRUE(writeDesktopFiles(share, "/usr/bin/tolbrent", icons, &why)) << why;
    const std::string entry = TestFolders::readFile(share + "/applications/tolbrent.desktop");
    EXPECT_EQ(lineAfter(entry, "Exec="), "\"/usr/bin/tolbrent\" %f");
}

TEST(FileAssociations, WhatCannotBeWrittenIsRefusedWithItsReason) {
    TestFolders folders;
    // A file where a folder should be stops root as well as anyone.
    TestFolders::writeFile(folders.path("file"), "not a folder");
    const IconFileWriter icons = iconFilesCopiedFrom(kSourceIcons);
    const IconFileWriter noObjectIcon = [&icons](int resource, const std::string& path) {
        return resource != 226 && icons(resource, path);
    };
    struct Case {
        const char* name;
        std::string share, program;
        IconFileWriter writeIcon;
        const char* reason;
    };
    const Case cases[] = {
        {"line break in the path", folders.path("a"), "/opt/x\n/tolbrent", icons, "line break"},
        {"no icon files", folders.path("b"), "/usr/bin/tolbrent",
         iconFilesCopiedFrom(folders.path("none")), "cannot write icon 209"},
        {"one icon missing", folders.path("c"), "/usr/bin/tolbrent", noObjectIcon,
         "cannot write icon 226"},
        {"no icon writer", folders.path("d"), "/usr/bin/tolbrent", nullptr,
         "cannot write icon 209"},
        {"share folder not writable", folders.path("file/share"), "/usr/bin/tolbrent", icons,
         "cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(writeDesktopFiles(c.share, c.program, c.writeIcon, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

}  // namespace
