// The catalogue built from the fonts installed on this machine, seen through the tests' own
// fontconfig configuration (fonts-dejavu-core, fonts-liberation2, fonts-urw-base35).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/fonts/screen_font.h"
#include "tests/support/installed_test_fonts.h"
#include "text/font.h"
#include "text/font_catalogue.h"
#include "text/orvik_text_manager.h"

namespace {

class InstalledCatalogue : public ::testing::Test {
  protected:
    void SetUp() override {
        getFontList().deleteAll();
        ASSERT_FALSE(Service<InstalledFontSource>::isInstalled());  // the system's fonts
    }
    void TearDown() override { getFontList().deleteAll(); }

    static const InstalledFont* record(const char* fullName) {
        bool found = false;
        const int index = findInstalledFont(fullName, found);
        return found ? getFontList()[index] : nullptr;
    }
};

// A font menu: items as "title=value", separators as "---", sub-menus as "#n".
class MenuText : public FontMenuTarget {
  public:
    std::vector<std::string> entries;
    std::vector<std::unique_ptr<MenuText>> submenus;
    std::string title;

    void addItem(const char* text, int value) override {
        entries.push_back(std::string(text) + "=" + std::to_string(value));
    }
    void addSeparator() override { entries.push_back("---"); }
    FontMenuTarget* addSubmenuItem(const char* text) override {
        submenus.push_back(std::make_unique<MenuText>());
        submenus.back()->title = text;
        entries.push_back(std::string("#") + std::to_string(submenus.size() - 1));
        return submenus.back().get();
    }
    // The entries with each sub-menu written out as its title and its items' titles.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const std::string& entry : entries) {
            if (entry[0] != '#') {
                out.push_back(entry);
                continue;
            }
            const MenuText& sub = *submenus[size_t(std::stoi(entry.substr(1)))];
            std::string items;
            for (const std::string& e : sub.entries)
                items += (items.empty() ? "" : ",") + e.substr(0, e.find('='));
            out.push_back(sub.title + "{" + items + "}");
        }
        return out;
    }
};

TEST_F(InstalledCatalogue, ListsTheTrueTypeAndOpenTypeStyles) {
    REQUIRE_TEST_FONT_PACKAGES();
    OrvikTextManager manager;
    MenuText menu;
    manager.buildFontList(&menu, false);
    const InstalledFontList& list = getFontList();
    // 6 DejaVu and 12 Liberation TrueType styles, 35 URW OpenType ones; the URW fonts' Type 1
    // files are not listed.
    ASSERT_EQ(list.count(), 53);
    int openType = 0;
    for (int i = 0; i < list.count(); ++i) {
        const InstalledFont& r = *list[i];
        EXPECT_TRUE(r.fileKind == tolbrent::kFontFileTrueType ||
                    r.fileKind == tolbrent::kFontFileOpenType);
        EXPECT_TRUE(tolbrent::Font::isTrueTypeFile(r.filePath.c_str())) << r.filePath.c_str();
        openType += r.fileKind == tolbrent::kFontFileOpenType;
        if (i > 0) {
            EXPECT_LE(std::strcmp(list[i - 1]->familyName.c_str(), r.familyName.c_str()), 0);
        }
    }
    EXPECT_EQ(openType, 35);

    struct Case {
        const char* fullName;
        const char* faceName;
        int weight;
        int italic;
        const char* file;
    } cases[] = {
        {"Liberation Sans", "Liberation Sans", 400, 0, "LiberationSans-Regular.ttf"},
        {"Liberation Serif Bold Italic", "Liberation Serif", 700, 1,
         "LiberationSerif-BoldItalic.ttf"},
        {"DejaVu Sans Bold", "DejaVu Sans", 700, 0, "DejaVuSans-Bold.ttf"},
        {"DejaVu Sans Mono Bold", "DejaVu Sans Mono", 700, 0, "DejaVuSansMono-Bold.ttf"},
        {"Nimbus Sans Bold Italic", "Nimbus Sans", 700, 1, "NimbusSans-BoldItalic.otf"},
        {"URW Bookman Light Italic", "URW Bookman Light", 400, 1, "URWBookman-LightItalic.otf"},
        // The family's screen face is "C059 Roman": the bold style matches no screen face and
        // is shown through its own full name.
        {"C059 Bold", "C059 Bold", 400, 0, "C059-Bold.otf"},
    };
    for (const Case& c : cases) {
        const InstalledFont* r = record(c.fullName);
        ASSERT_TRUE(r) << c.fullName;
        EXPECT_EQ(r->faceName, c.faceName) << c.fullName;
        EXPECT_EQ(r->weight, c.weight) << c.fullName;
        EXPECT_EQ(r->italic, c.italic) << c.fullName;
        const std::string path = r->filePath.c_str();
        EXPECT_EQ(path.substr(path.rfind('/') + 1), c.file) << c.fullName;
        // The screen font made from the record draws the record's own face.
        auto screen = platform::fonts::ScreenFont::create(r->faceName.c_str(), -72, r->weight,
                                                          r->italic != 0);
        ASSERT_TRUE(screen) << c.fullName;
        EXPECT_EQ(screen->file(), path) << c.fullName;
    }

    // Family keys drop every trailing style word: "Mono" gathers the Liberation fonts into one
    // family, and the display names "C059 " and "Nimbus " (from "C059 Roman" and "Nimbus Roman")
    // keep the blank before the plain word they lost.
    const std::vector<std::string> expected = {
        "C059 {Plain,Bold,Bold Italic,Italic}",
        "D050000L=5",
        "DejaVu Sans{Plain,Bold,Mono,Mono Bold}",
        "DejaVu Serif{Plain,Bold}",
        "Liberation{Mono,Mono Bold,Mono Bold Italic,Mono Italic,Sans,Sans Bold,Sans Bold Italic,"
        "Sans Italic,Serif,Serif Bold,Serif Bold Italic,Serif Italic}",
        "Nimbus {Plain,Mono PS,Mono PS Bold,Mono PS Bold Italic,Mono PS Italic,Roman Bold,"
        "Roman Bold Italic,Roman Italic,Sans,Sans Bold,Sans Bold Italic,Sans Italic,Sans Narrow,"
        "Sans Narrow Bold,Sans Narrow Bold Oblique,Sans Narrow Oblique}",
        "P052 {Plain,Bold,Bold Italic,Italic}",
        "Standard Symbols PS=44",
        "URW Bookman{Demi,Demi Italic,Light,Light Italic}",
        "URW{Gothic Book,Gothic Book Oblique,Gothic Demi,Gothic Demi Oblique}",
        "Z003 Medium Italic=53",
    };
    EXPECT_EQ(menu.lines(), expected);
    EXPECT_EQ(manager.getMenuFonts().count(), 53);
}

TEST_F(InstalledCatalogue, EveryListedFontReads) {
    REQUIRE_TEST_FONT_PACKAGES();
    OrvikTextManager manager;
    manager.buildFontList(nullptr, false);
    ASSERT_FALSE(getFontList().isEmpty());
    for (const InstalledFont* r : getFontList()) {
        tolbrent::Font font(false, r->fileKind, r->fullName.c_str(), r->filePath.c_str(), nullptr);
        EXPECT_FALSE(font.parseFailed) << r->fullName.c_str() << ": " << font.getErrorMessage();
        float widest = 0;
        for (int code = 32; code < 256; ++code)
            widest = std::max(widest, font.getAdvanceWidth(code));
        EXPECT_GT(widest, 0.0f) << r->fullName.c_str();
    }
}

TEST_F(InstalledCatalogue, CollectionFacesBecomeOneRecordEach) {
    REQUIRE_TEST_FONT_PACKAGES();
    testfonts::TemporaryFontConfiguration config;
    const std::string dejavu = testfonts::kDejaVu;
    const std::string file = config.fontFolder() + "/dejavu.ttc";
    testfonts::writeFile(
        file, testfonts::fontCollection({testfonts::readFile(dejavu + "/DejaVuSans.ttf"),
                                         testfonts::readFile(dejavu + "/DejaVuSans-Bold.ttf"),
                                         testfonts::readFile(dejavu + "/DejaVuSansMono.ttf")}));
    config.use({});
    OrvikTextManager manager;
    manager.buildFontList(nullptr, true);
    ASSERT_EQ(getFontList().count(), 3);
    const std::pair<const char*, const char*> faces[] = {
        {"DejaVu Sans", "DejaVuSans.ttf"},
        {"DejaVu Sans Bold", "DejaVuSans-Bold.ttf"},
        {"DejaVu Sans Mono", "DejaVuSansMono.ttf"},
    };
    for (const auto& [fullName, single] : faces) {
        const InstalledFont* r = record(fullName);
        ASSERT_TRUE(r) << fullName;
        EXPECT_EQ(std::string(r->filePath.c_str()), file);
        // The reader picks the collection member by the record's full name.
        tolbrent::Font member(false, r->fileKind, fullName, file.c_str(), nullptr);
        tolbrent::Font alone(false, r->fileKind, fullName, (dejavu + "/" + single).c_str(),
                             nullptr);
        ASSERT_FALSE(member.parseFailed) << fullName << ": " << member.getErrorMessage();
        for (int code : {'A', 'i', 'M', 'W'})
            EXPECT_EQ(member.getAdvanceWidth(code), alone.getAdvanceWidth(code)) << fullName;
    }
    EXPECT_EQ(record("DejaVu Sans Bold")->weight, 700);
}

}  // namespace
