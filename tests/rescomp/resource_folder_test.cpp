#include "tools/rescomp/resource_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/dib.h"
#include "tools/rescomp/code_writer.h"
#include "tools/rescomp/dib.h"
#include "tools/rescomp/png_image.h"

namespace {

using namespace rescomp;
namespace fs = std::filesystem;

Image solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    Image img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; ++i)
        img.rgba.insert(img.rgba.end(), {r, g, b, a});
    return img;
}

// A fresh folder of its own under the temporary folder, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "rescomp-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    void write(const std::string& name, const std::string& text) const {
        fs::create_directories((path_ / name).parent_path());
        std::ofstream(path_ / name, std::ios::binary) << text;
    }

  private:
    fs::path path_;
};

TEST(Dib, RowsBottomFirstInBlueGreenRedPaddedToFourBytes) {
    // 2 by 2, top row red then green, bottom row blue then white.
    Image img;
    img.width = 2;
    img.height = 2;
    img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    std::vector<uint8_t> dib = packDib(img, "x");
    ASSERT_EQ(dib.size(), 40u + 2 * 8);
    EXPECT_EQ(platform::dibStride(2, 24), 8);
    EXPECT_EQ(platform::dibStride(4, 24), 12);
    EXPECT_EQ(platform::dibStride(1, 24), 4);
    const std::vector<uint8_t> pixels(dib.begin() + 40, dib.end());
    EXPECT_EQ(pixels, (std::vector<uint8_t>{255, 0, 0, 255, 255, 255, 0, 0,  // bottom: blue, white
                                            0, 0, 255, 0, 255, 0, 0, 0}));   // top: red, green
    const std::vector<uint8_t> header(dib.begin(), dib.begin() + 24);
    EXPECT_EQ(header, (std::vector<uint8_t>{40, 0, 0,  0, 2, 0, 0, 0, 2,  0, 0, 0,
                                            1,  0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0}));
    // The layer's reader of bitmap resources takes it as the same picture.
    platform::DibView view;
    ASSERT_EQ(platform::readPackedDib(dib, view), 0);
    EXPECT_FALSE(view.topDown());
    EXPECT_EQ(view.pixelRgb(0, 1), 0xFF0000u);  // stored row 1 is the top row: red, green
    EXPECT_EQ(view.pixelRgb(1, 1), 0x00FF00u);
    EXPECT_EQ(view.pixelRgb(0, 0), 0x0000FFu);
    EXPECT_EQ(view.pixelRgb(1, 0), 0xFFFFFFu);
    Image seeThrough = solid(1, 1, 0, 0, 0, 128);
    EXPECT_THROW(packDib(seeThrough, "x"), ResourceError);
}

TEST(Png, WrittenAndReadBackAsRgba) {
    TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    Image img = solid(3, 2, 10, 20, 30, 40);
    img.rgba[0] = 200;  // top-left red
    std::string file = (dir.path() / "a.png").string();
    ASSERT_TRUE(writePng(img, file));
    Image back = readPng(file);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, img.rgba);
    dir.write("b.png", "not a png");
    EXPECT_THROW(readPng((dir.path() / "b.png").string()), ResourceError);
}

TEST(ResourceFolder, ReadsEveryKindSortedById) {
    TempFolder dir;
    dir.write("strings.txt", "2 \"two\"\n1 \"one\"\n");
    dir.write("menus/7.menu", "ITEM 1 \"x\"\n");
    dir.write("accelerators/3.acc", "Ctrl+A 1\n");
    dir.write("dialogs/9.dlg", "DIALOG 9 \"t\" 10 10 FONT \"f\" 8\n");
    fs::create_directories(dir.path() / "bitmaps");
    fs::create_directories(dir.path() / "cursors");
    fs::create_directories(dir.path() / "icons");
    ASSERT_TRUE(writePng(solid(5, 3, 1, 2, 3), (dir.path() / "bitmaps/20-b.png").string()));
    ASSERT_TRUE(writePng(solid(5, 3, 1, 2, 3), (dir.path() / "bitmaps/100.png").string()));
    ASSERT_TRUE(writePng(solid(4, 4, 0, 0, 0, 0), (dir.path() / "cursors/5-c.png").string()));
    dir.write("cursors/cursors.txt", "5 3 2\n");
    ASSERT_TRUE(writePng(solid(2, 2, 9, 9, 9), (dir.path() / "icons/1.png").string()));

    ResourceSet set = loadResourceFolder(dir.path().string());
    ASSERT_EQ(set.bitmaps.size(), 2u);
    EXPECT_EQ(set.bitmaps[0].id, 20);
    EXPECT_EQ(set.bitmaps[1].id, 100);
    EXPECT_EQ(set.bitmaps[0].dib.size(), 40u + 3 * 16);
    ASSERT_EQ(set.strings.size(), 2u);
    EXPECT_EQ(set.strings[0].id, 2);  // file order
    ASSERT_EQ(set.cursors.size(), 1u);
    EXPECT_EQ(set.cursors[0].hotX, 3);
    EXPECT_EQ(set.menus.size(), 1u);
    EXPECT_EQ(set.accels.size(), 1u);
    EXPECT_EQ(set.dialogs.size(), 1u);
    EXPECT_EQ(set.icons.size(), 1u);

    std::string code = generateTables(set);
    EXPECT_NE(
        code.find("const StringEntry stringsById[] = {\n    {1, \"one\"},\n    {2, \"two\"},"),
        std::string::npos);
    EXPECT_NE(code.find("{5, 4, 4, cursor5}, 3, 2}"), std::string::npos);
    EXPECT_NE(
        code.find(
            "const DialogResource dialogs[] = {\n    {9, \"t\", 10, 10, \"f\", 8, nullptr, 0, false, 0, 0},"),
        std::string::npos);
}

TEST(ResourceFolder, FaultsStopTheBuild) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;
        std::string error;  // a part of the message
    };
    const Case cases[] = {
        {{{"menus/7.menu", "ITEM 1 \"x\"\n"}, {"menus/7-again.menu", "ITEM 1 \"x\"\n"}},
         "id 7 is also used by"},
        {{{"menus/seven.menu", "ITEM 1 \"x\"\n"}}, "does not start with an id"},
        {{{"menus/7.txt", ""}}, "expected only <id>.menu files"},
        {{{"sounds/1.wav", ""}}, "not a kind of resource"},
        {{{"cursors/cursors.txt", "5 1 1\n"}}, "no picture for cursor 5"},
        {{{"strings.txt", "1 \"a\"\n2 b\n"}}, "strings.txt:2: expected the text in double quotes"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        for (const auto& [name, text] : c.files)
            dir.write(name, text);
        std::string error;
        try {
            loadResourceFolder(dir.path().string());
        } catch (const ResourceError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }

    TempFolder dir;
    ASSERT_TRUE(writePng(solid(4, 4, 0, 0, 0), (dir.path() / "x.png").string()));
    fs::create_directories(dir.path() / "cursors");
    fs::rename(dir.path() / "x.png", dir.path() / "cursors/5.png");
    EXPECT_THROW(loadResourceFolder(dir.path().string()), ResourceError);  // no hotspot
    dir.write("cursors/cursors.txt", "5 4 0\n");
    EXPECT_THROW(loadResourceFolder(dir.path().string()), ResourceError);  // outside the picture
}

TEST(ResourceFolder, IdsFromFileNames) {
    EXPECT_EQ(idFromFileName("22000-tab-thumb-left.png"), 22000);
    EXPECT_EQ(idFromFileName("100.menu"), 100);
    EXPECT_EQ(idFromFileName("100x.menu"), -1);
    EXPECT_EQ(idFromFileName("0.menu"), -1);
    EXPECT_EQ(idFromFileName("-3.menu"), -1);
    EXPECT_EQ(idFromFileName("menu"), -1);
}

TEST(CodeWriter, StringLiteralsHoldTheExactBytes) {
    EXPECT_EQ(cppString("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(cppString("\r\n\t"), "\"\\r\\n\\t\"");
    // Octal escapes have three digits, so a following digit cannot join them.
    EXPECT_EQ(cppString(std::string("\x01") + "7"), "\"\\0017\"");
    EXPECT_EQ(cppString("\xC3\xA9"), "\"\\303\\251\"");
    EXPECT_EQ(cppString(std::string("?") + "?="), "\"\\077\\077=\"");
}

}  // namespace
