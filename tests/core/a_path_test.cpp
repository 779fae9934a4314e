#include "core/a_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/file_kind.h"
#include "tests/support/test_folders.h"

namespace {

std::string text(const APath& path) {
    return path.c_str();
}

TEST(APath, ConstructionAssignmentEqualityAndCopyTo) {
    APath empty;
    EXPECT_TRUE(empty.isEmpty());
    APath fromText("C:\\keep\\as:is");
    EXPECT_EQ(text(fromText), "C:\\keep\\as:is");  // assignment takes text unchanged
    APath copy(fromText);
    EXPECT_TRUE(copy == fromText);
    EXPECT_TRUE(copy == "C:\\keep\\as:is");
    EXPECT_FALSE(copy == "c:\\keep\\as:is");  // exact bytes, case counts
    EXPECT_FALSE(copy == nullptr);
    copy = nullptr;
    EXPECT_TRUE(copy.isEmpty());

    APath path("/home/user/file.txt");
    char small[6];
    std::memset(small, 'x', sizeof small);
    path.copyTo(small, sizeof small);
    EXPECT_STREQ(small, "/home");
    char one[1] = {'x'};
    path.copyTo(one, 1);
    EXPECT_EQ(one[0], '\0');
}

// Every way of setting or growing a path stops at the longest path the system opens.
TEST(APath, OverLongInputIsCutAtTheLongestPathEverywhere) {
    constexpr int M = APath::kMaxLength;
    static_assert(M >= 4095, "every path the system opens fits");
    const std::string longText(M + 141, 'a');
    APath assigned(longText.c_str());
    EXPECT_EQ(assigned.length(), M);

    APath viaSetPath;
    viaSetPath.setPath(longText.c_str(), true);
    EXPECT_EQ(viaSetPath.length(), M);
    APath viaPlain;
    viaPlain.setPlain(longText.c_str());
    EXPECT_EQ(viaPlain.length(), M);
    APath viaText;
    viaText.setFromText(("Disk:" + longText).c_str());  // also gets "/Volumes/" in front
    EXPECT_EQ(viaText.length(), M);
    EXPECT_EQ(std::string(viaText.c_str()).rfind("/Volumes/Disk/", 0), 0u);

    APath appended(std::string(M - 9, 'b').c_str());
    appended.append("component-that-does-not-fit");
    EXPECT_EQ(appended.length(), M);
    EXPECT_EQ(std::string(appended.c_str()).substr(M - 9), "/componen");
    appended.append("more");  // a full path stays full
    EXPECT_EQ(appended.length(), M);

    APath named(("/dir/" + std::string(M - 9, 'c')).c_str());
    named.setFileName(longText.c_str());
    EXPECT_EQ(named.length(), M);
    EXPECT_EQ(std::string(named.c_str()).substr(0, 6), "/dir/a");

    APath withExtension(std::string(M - 1, 'd').c_str());
    withExtension.setExtension("png");
    EXPECT_EQ(withExtension.length(), M);
    EXPECT_EQ(text(withExtension).back(), '.');
    APath withKind(std::string(M - 2, 'e').c_str());
    withKind.setKindExtension(kFileKindTiff);
    EXPECT_EQ(text(withKind).substr(M - 4), "ee.t");
}

TEST(APath, PathsLongerThanOldPathLimitsAreKeptWhole) {
    // Paths were once cut at 259 bytes, so a picture read from a deeper folder could not be
    // opened again from its stored path.
    std::string deep = "/home/user";
    while (deep.size() < 1000)
        deep += "/a folder with a long name";
    deep += "/picture.png";
    APath path(deep.c_str());
    EXPECT_EQ(text(path), deep);
    APath joined("/home/user");
    joined.append((deep.substr(11)).c_str());
    EXPECT_EQ(text(joined), deep);
    APath copy = path;
    EXPECT_TRUE(copy == deep.c_str());
}

TEST(APath, CutNeverSplitsAUtf8Character) {
    // All but one byte of ASCII and a 2-byte character: the character does not fit and goes
    // whole.
    const std::string ascii(APath::kMaxLength - 1, 'a');
    APath path((ascii + "\xC3\xA9").c_str());
    EXPECT_EQ(path.length(), APath::kMaxLength - 1);
    char buf[4];
    APath("\xE2\x82\xAC\xE2\x82\xAC").copyTo(buf, sizeof buf);  // two 3-byte euro signs
    EXPECT_STREQ(buf, "\xE2\x82\xAC");
}

TEST(APath, SetFromTextRules) {
    struct Case {
        const char* stored;
        const char* expected;
    };
    const Case cases[] = {
        {"", ""},
        {",12,34", ""},
        {"/home/user/pic.png", "/home/user/pic.png"},
        {"/home/user/pic.png,12,34", "/home/user/pic.png"},
        {"/home/user/pic.png,-3,+4", "/home/user/pic.png"},
        {"/home/user/pic.png,12", "/home/user/pic.png,12"},  // only a pair is cut
        {"/home/user/pic.png,12,x4", "/home/user/pic.png,12,x4"},
        {"C:\\Images\\pic.png", "C:/Images/pic.png"},
        {"C:\\Images\\pic.png,1,2", "C:/Images/pic.png"},
        {"Macintosh HD:Images:pic.png", "/Volumes/Macintosh HD/Images/pic.png"},
        {":Images:pic.png", "/Images/pic.png"},
        // A native path keeps its colons: they are part of its names.
        {"/home/user/12:30.png", "/home/user/12:30.png"},
        // And its backslashes: a profile's file named so is found again after a reload.
        {"/home/user/a\\b.png", "/home/user/a\\b.png"},
    };
    for (const Case& c : cases) {
        APath path("stale");
        path.setFromText(c.stored);
        EXPECT_EQ(text(path), c.expected) << "stored: " << c.stored;
    }
    APath path("stale");
    path.setFromText(nullptr);
    EXPECT_TRUE(path.isEmpty());
}

TEST(APath, SetPathConvertsForeignSeparatorsOnlyWhenAsked) {
    APath path;
    path.setPath("C:\\a\\b:c", false);
    EXPECT_EQ(text(path), "C:\\a\\b:c");
    path.setPath("C:\\a\\b", true);
    EXPECT_EQ(text(path), "C:/a/b");
    path.setPath("Disk:Folder:file", true);
    EXPECT_EQ(text(path), "Disk/Folder/file");
    path.setPath("/native/10:15", true);
    EXPECT_EQ(text(path), "/native/10:15");
    // A backslash is a character of a native name: the picture read from it is found again.
    path.setPath("/native/a\\b.png", true);
    EXPECT_EQ(text(path), "/native/a\\b.png");
    path.setPlain("a\\b:c");
    EXPECT_EQ(text(path), "a/b:c");
}

TEST(APath, AppendAddsOneSeparator) {
    struct Case {
        const char* path;
        const char* component;
        const char* expected;
    };
    const Case cases[] = {
        {"/a", "b", "/a/b"}, {"/a/", "b", "/a/b"},     {"/a/", "/b", "/a/b"}, {"/", "b", "/b"},
        {"", "b", "b"},      {"/a", "x\\y", "/a/x/y"}, {"/a", nullptr, "/a"},
    };
    for (const Case& c : cases) {
        APath path(c.path);
        path.append(c.component);
        EXPECT_EQ(text(path), c.expected)
            << c.path << " + " << (c.component ? c.component : "null");
    }
    // A name appended as it is keeps its backslashes.
    APath named("/a/");
    named.appendName("/x\\y");
    EXPECT_EQ(text(named), "/a/x\\y");
    named.appendName(nullptr);
    EXPECT_EQ(text(named), "/a/x\\y");

    APath base("/lib");
    APath out("stale");
    base.copyAndAppend(&out, "Swatches");
    EXPECT_EQ(text(out), "/lib/Swatches");
    EXPECT_EQ(text(base), "/lib");
}

TEST(APath, FileNameComponents) {
    char name[8];
    APath("/a/b/picture.png").getFileName(name, sizeof name);
    EXPECT_STREQ(name, "picture");
    APath("plain").getFileName(name, sizeof name);
    EXPECT_STREQ(name, "plain");
    APath("/a/").getFileName(name, sizeof name);
    EXPECT_STREQ(name, "");
    APath().getFileName(name, sizeof name);
    EXPECT_STREQ(name, "");

    APath path("/a/b/old.txt");
    path.setFileName("new.txt");
    EXPECT_EQ(text(path), "/a/b/new.txt");
    APath bare("old.txt");
    bare.setFileName("new.txt");
    EXPECT_EQ(text(bare), "new.txt");

    APath cut("/a/b/c");
    cut.removeLastComponent(true);
    EXPECT_EQ(text(cut), "/a/b/");
    cut.removeLastComponent(false);
    EXPECT_EQ(text(cut), "/a/b");
    APath noSlash("name");
    noSlash.removeLastComponent(false);
    EXPECT_EQ(text(noSlash), "name");
}

TEST(APath, SetExtensionTable) {
    struct Case {
        const char* path;
        const char* extension;
        const char* expected;
    };
    const Case cases[] = {
        {"/x/photo.jpeg", "png", "/x/photo.png"},  // dot at the fifth position from the end
        {"/x/photo.jpg", "png", "/x/photo.png"},
        {"/x/photo.", "png", "/x/photo.png"},             // dot at the last position
        {"/x/photo", "png", "/x/photo.png"},              // no dot: appended
        {"/x/photo.tiff2", "png", "/x/photo.tiff2.png"},  // dot six from the end: not an extension
        {"/x/a.b.c", "png", "/x/a.b.png"},                // the dot nearest the end wins
        {"/x/.hidden", "png", "/x/.hidden.png"},
        {"/x.y/abcd", "png", "/x.y/abcd"},  // 4 characters or fewer: unchanged
        {"/x/a.b", "png", "/x/a.b"},
        {"/x/photo", ".png", "/x/photo.png"},  // a given dot is not doubled
        {"photo.jpg", "tga", "photo.tga"},
    };
    for (const Case& c : cases) {
        APath path(c.path);
        path.setExtension(c.extension);
        EXPECT_EQ(text(path), c.expected) << c.path;
    }
}

TEST(APath, SetKindExtensionTable) {
    struct Case {
        const char* path;
        int kind;
        const char* expected;
    };
    const Case cases[] = {
        {"/out/frame.png", kFileKindJpeg, "/out/frame.jpg"},
        {"/out/frame", kFileKindPng, "/out/frame.png"},
        {"/out/frame.tiff", kFileKindTarga, "/out/frame.tiff.tga"},  // 4-letter extension stays
        {"/out/frame.x", kFileKindQuickTime, "/out/frame.mov"},
        {"/out/.abc", kFileKindBmp, "/out/.abc.bmp"},        // a dot in first place is no extension
        {"/out.d/frame", kFileKindGif, "/out.d/frame.gif"},  // dots of folders do not count
        {"/out/frame.png", kFileKindAvi, "/out/frame.avi"},
        {"/out/frame.png", kFileKindPhotoshop, "/out/frame.psd"},
        {"/out/frame.png", kFileKindPict, "/out/frame.pct"},
        {"/out/frame.png", kFileKindJpeg2000, "/out/frame.jp2"},
        {"/out/frame.png", kFileKindTiff, "/out/frame.tif"},
        {"/out/frame.png", kFileKindText, "/out/frame.png"},  // no extension: unchanged
        {"/out/frame.png", 99, "/out/frame.png"},
    };
    for (const Case& c : cases) {
        APath path(c.path);
        path.setKindExtension(c.kind);
        EXPECT_EQ(text(path), c.expected) << c.path << " kind " << c.kind;
        APath same(c.path);
        same.setKindExtension(c.kind);
        EXPECT_TRUE(same == path);
    }
}

TEST(APath, OverwriteBeforeExtensionTable) {
    struct Case {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"/out/Render.png", "/out/Re####.png"},
        {"/out/Rend.png", "/out/####.png"},
        {"/out/Ren.png", "/out/Ren.png"},      // fewer than four characters before the dot
        {"/out/Render", "/out/Render"},        // no extension
        {"/out/a.b", "/out/a.b"},              // 4 characters or fewer
        {"/o.utput/x.png", "/o.utput/x.png"},  // only the file name counts
    };
    for (const Case& c : cases) {
        APath path(c.path);
        path.overwriteBeforeExtension("####");
        EXPECT_EQ(text(path), c.expected) << c.path;
    }
}

TEST(APath, CreateExistsRemoveAndMove) {
    TestFolders folders;
    APath root(folders.root().c_str());
    EXPECT_TRUE(root.exists());
    EXPECT_TRUE(root.createFolder("made"));
    EXPECT_FALSE(root.createFolder("made"));  // exists already
    APath missingParent;
    root.copyAndAppend(&missingParent, "no/such");
    EXPECT_FALSE(missingParent.createFolder("child"));

    // A tree with a link to a folder outside it: the link goes, its target stays.
    TestFolders::writeFile(folders.path("made/sub/deep/file.txt"), "data");
    TestFolders::writeFile(folders.path("outside/keep.txt"), "keep");
    ASSERT_EQ(symlink(folders.path("outside").c_str(), folders.path("made/link").c_str()), 0);
    APath tree;
    root.copyAndAppend(&tree, "made");
    EXPECT_EQ(tree.remove(), 0);
    EXPECT_FALSE(tree.exists());
    EXPECT_TRUE(TestFolders::exists(folders.path("outside/keep.txt")));
    EXPECT_EQ(tree.remove(), 0);  // missing: nothing to do

    APath file;
    root.copyAndAppend(&file, "outside/keep.txt");
    EXPECT_EQ(file.remove(), 0);
    EXPECT_FALSE(file.exists());

    // Moving refuses to replace an existing destination.
    TestFolders::writeFile(folders.path("a.txt"), "A");
    TestFolders::writeFile(folders.path("b.txt"), "B");
    APath a, b, c;
    root.copyAndAppend(&a, "a.txt");
    root.copyAndAppend(&b, "b.txt");
    root.copyAndAppend(&c, "c.txt");
    EXPECT_EQ(a.moveTo(b), -1);
    EXPECT_EQ(TestFolders::readFile(b.c_str()), "B");
    EXPECT_EQ(a.moveTo(c), 0);
    EXPECT_FALSE(a.exists());
    EXPECT_EQ(TestFolders::readFile(c.c_str()), "A");
    EXPECT_EQ(a.moveTo(c.c_str()), -1);  // the source is gone
}

}  // namespace
