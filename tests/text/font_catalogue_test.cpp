// The catalogue's rules on installed-font lists made by the tests.

#include "text/font_catalogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/busy_cursor.h"
#include "tests/support/busy_cursor_recorder.h"
#include "text/font.h"
#include "text/font_families.h"
#include "text/orvik_text_manager.h"

namespace {

using tolbrent::kFontFileOpenType;
using tolbrent::kFontFileTrueType;

class FakeFontSource : public InstalledFontSource {
  public:
    std::vector<std::pair<std::string, bool>> faces;
    std::vector<std::pair<std::string, std::string>> values;
    bool readable = true;
    std::string folder = "/fonts";
    int listReads = 0;
    int refreshes = 0;

    void screenFaces(PtrArray<ScreenFace>& out) override {
        out.removeAll();
        for (const auto& [name, trueType] : faces)
            out.append({AString(name.c_str()), trueType});
    }
    bool listValues(PtrArray<ListValue>& out) override {
        ++listReads;
        out.removeAll();
        if (!readable) return false;
        for (const auto& [name, data] : values)
            out.append({AString(name.c_str()), AString(data.c_str())});
        return true;
    }
    AString fontsFolder() override { return AString(folder.c_str()); }
    void refresh() override { ++refreshes; }
};

// Each test builds the global list from its own source and leaves it empty.
class Catalogue : public ::testing::Test {
  protected:
    void SetUp() override {
        getFontList().deleteAll();
        installed_ = std::make_unique<ScopedService<InstalledFontSource>>(source);
    }
    void TearDown() override {
        installed_.reset();
        getFontList().deleteAll();
    }

    // The global list as "full name|kind|file" lines.
    std::vector<std::string> records() const {
        std::vector<std::string> out;
        for (const InstalledFont* r : getFontList()) {
            out.push_back(std::string(r->fullName.c_str()) + "|" + std::to_string(r->fileKind) +
                          "|" + r->filePath.c_str());
        }
        return out;
    }

    FakeFontSource source;

  private:
    std::unique_ptr<ScopedService<InstalledFontSource>> installed_;
};

TEST_F(Catalogue, ListValuesNeedAKindMarker) {
    source.values = {
        {"Alpha (TrueType)", "/f/alpha.ttf"},
        {"Beta   (True Type)", "/f/beta.ttf"},
        {"Gamma (OpenType)", "/f/gamma.ttf"},
        {"Delta (Open Type)", "/f/delta.ttf"},
        {"Epsilon (TrueType)", "/f/epsilon.otf"},  // an ".otf" file is OpenType whatever it says
        {"Zeta (TrueType)", "/f/zeta.OTF"},        // ... in exactly that case
        {"Eta", "/f/eta.ttf"},
        {"Theta (Type 1)", "/f/theta.pfb"},
        {"Iota & Kappa (TrueType)", "/f/collection.ttc"},
        {std::string(250, 'x') + " (TrueType)", "/f/long.ttf"},  // longer than a list name
        {"Lambda (TrueType)", ""},
    };
    enumerateInstalledFonts(source, getFontList());
    const std::vector<std::string> expected = {
        "Alpha|1|/f/alpha.ttf",     "Beta|1|/f/beta.ttf",        "Gamma|2|/f/gamma.ttf",
        "Delta|2|/f/delta.ttf",     "Epsilon|2|/f/epsilon.otf",  "Zeta|1|/f/zeta.OTF",
        "Iota|1|/f/collection.ttc", "Kappa|1|/f/collection.ttc",
    };
    EXPECT_EQ(records(), expected);

    // Enumerating again starts from an empty list; an unreadable list leaves it empty.
    enumerateInstalledFonts(source, getFontList());
    EXPECT_EQ(records().size(), expected.size());
    source.readable = false;
    enumerateInstalledFonts(source, getFontList());
    EXPECT_TRUE(getFontList().isEmpty());
}

TEST_F(Catalogue, FileNamesWithoutAFolderAreLookedForInTheFontsFolder) {
    const std::string folder = std::filesystem::temp_directory_path().string() +
                               "/tolbrent-catalogue-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    {
        std::FILE* f = std::fopen((folder + "/present.ttf").c_str(), "wb");
        std::fclose(f);
    }
    source.folder = folder;
    source.values = {{"Present (TrueType)", "present.ttf"}, {"Missing (TrueType)", "missing.ttf"}};
    enumerateInstalledFonts(source, getFontList());
    const std::vector<std::string> expected = {"Present|1|" + folder + "/present.ttf",
                                               "Missing|1|missing.ttf"};
    EXPECT_EQ(records(), expected);
    std::filesystem::remove_all(folder);
}

TEST_F(Catalogue, ScreenFacesAreTrueTypeFacesListedOnce) {
    source.faces = {{"Foo", true},  {"Foo Narrow", true}, {"Bar Regular", true}, {"@Foo", true},
                    {"Baz", false}, {"Foo", true},        {"Ab Regular", true}};
    GdiFaceArray faces;
    collectGdiFaces(source, faces);
    ASSERT_EQ(faces.count(), 4);
    EXPECT_EQ(faces[0].fullName, "Foo");
    EXPECT_EQ(faces[1].fullName, "Foo Narrow");
    EXPECT_EQ(faces[2].fullName, "Bar Regular");
    EXPECT_EQ(faces[2].length, 11);
    EXPECT_EQ(faces[2].shortLength, 3);
    EXPECT_TRUE(faces[2].hasRegularSuffix);
    // " Regular" counts only on names longer than 10 characters.
    EXPECT_EQ(faces[3].fullName, "Ab Regular");
    EXPECT_FALSE(faces[3].hasRegularSuffix);
    EXPECT_EQ(faces[3].shortLength, 10);
}

TEST_F(Catalogue, FaceAndStyleComeFromTheMatchedScreenFace) {
    source.faces = {{"Foo", true}, {"Foo Narrow", true}, {"Bar Regular", true}, {"Baz", false}};
    GdiFaceArray faces;
    collectGdiFaces(source, faces);
    struct Case {
        const char* fullName;
        const char* faceName;
        int weight;
        int italic;
    } cases[] = {
        {"Foo", "Foo", 400, 0},
        {"FOO", "Foo", 400, 0},
        {"Foo Bold Italic", "Foo", 700, 1},
        {"Foo Italic Light", "Foo", 300, 1},
        {"Foo Narrow Bold", "Foo Narrow", 700, 0},
        {"Foo Demibold", "Foo", 600, 0},
        {"Foo Thin", "Foo", 100, 0},
        {"Foo UltraLight", "Foo", 200, 0},
        {"Foo Medium", "Foo", 500, 0},
        {"Foo ExtraBold", "Foo", 800, 0},
        {"Foo Heavy", "Foo", 900, 0},
        {"Foo Light Roman", "Foo", 300, 0},   // "Roman" leaves the weight as it is
        {"Foo Oblique Bold", "Foo", 700, 0},  // read from the end: "Oblique" ends the reading
        {"Foo Bold Oblique", "Foo", 400, 0},
        {"Foo Italic Italic", "Foo", 400, 1},  // a second "Italic" is no style word
        {"Foobar Bold", "Foo", 700, 0},        // the face need only begin the name
        {"Foo bold", "Foo", 400, 0},           // style words are compared with case
        {"Bar Bold", "Bar Regular", 700, 0},   // through the face's name less " Regular"
        {"Bar", "Bar Regular", 400, 0},
        {"Baz Bold", "Baz Bold", 400, 0},  // not a TrueType face: no match
        {"Qux Bold", "Qux Bold", 400, 0},
    };
    for (const Case& c : cases) {
        InstalledFont record;
        record.fullName = c.fullName;
        record.weight = 123;
        record.italic = 1;
        matchFaceAndStyle(record, faces);
        EXPECT_EQ(record.faceName, c.faceName) << c.fullName;
        EXPECT_EQ(record.weight, c.weight) << c.fullName;
        EXPECT_EQ(record.italic, c.italic) << c.fullName;
    }
}

TEST(FontFamilies, DisplayNamesDropOnePlainWord) {
    const std::pair<const char*, const char*> cases[] = {
        {"Foo New Roman", "Foo New "},
        {"Foo Regular", "Foo "},
        {"Foo-Plain", "Foo-"},
        {"Foo Standard", "Foo "},
        {"FooRegular", "Foo"},
        {"Foo Bold", "Foo Bold"},
        {"Foo Regular Roman", "Foo Regular "},
        {"Regular", ""},
    };
    for (const auto& [fullName, familyName] : cases)
        EXPECT_EQ(familyNameOf(AString(fullName)), familyName) << fullName;

    InstalledFontList list;
    for (const char* name : {"Regular", "Foo Roman"}) {
        auto* record = new InstalledFont();
        record->fullName = name;
        record->familyMemberCount = 5;
        list.append(record);
    }
    setFamilyNames(list);
    EXPECT_EQ(list[0]->familyName, "[Unknown]");
    EXPECT_EQ(list[0]->fullName, "[Unknown]");
    EXPECT_EQ(list[1]->familyName, "Foo ");
    EXPECT_EQ(list[1]->fullName, "Foo Roman");
    EXPECT_EQ(list[1]->familyMemberCount, 0);
    list.deleteAll();
}

TEST(FontFamilies, FamilyKeysDropTrailingStyleWords) {
    struct Case {
        const char* name;
        int kind;
        const char* key;
    } cases[] = {
        {"Foo SemiBold", kFontFileTrueType, "Foo"},     // "Bold" cut from SemiBold, then "Semi"
        {"Foo XBold", kFontFileTrueType, "Foo XBold"},  // a partial cut alone is undone
        {"Foo Semibold", kFontFileTrueType, "Foo"},
        {"Liberation Sans Bold Italic", kFontFileTrueType, "Liberation Sans"},
        {"DejaVu Sans Mono", kFontFileOpenType, "DejaVu Sans"},
        {"Arial Black", kFontFileTrueType, "Arial"},
        {"Foo-Bold", kFontFileTrueType, "Foo"},
        {"Foo MT Condensed Light", kFontFileTrueType, "Foo"},
        {"Standard Symbols PS", kFontFileOpenType, "Standard Symbols PS"},
        {"AB", kFontFileTrueType, "AB"},
        {"-Bold", kFontFileTrueType, "-Bold"},  // a separator at the start does not count
        {"Copperplate33BC", kFontFileTrueType, "Copperplate"},
        {"Copperplate33B1", kFontFileTrueType, "Copperplate33B1"},
        {"Copperplate3BCD", kFontFileTrueType, "Copperplate3BCD"},
        {"Copperplate Gothic 33BC", kFontFileTrueType, "Copperplate Gothic 33BC"},
        // Other kinds lose what follows their last hyphen first.
        {"Foo-Wibble", tolbrent::kFontFileType1, "Foo"},
        {"Foo Bold-Wibble", tolbrent::kFontFileType1, "Foo"},
        // The undo goes back to the length before the last whole-word removal.
        {"Foo XBold Italic", kFontFileTrueType, "Foo XBold Italic"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(familyKey(c.name, c.kind), c.key) << c.name;
}

TEST(FontFamilies, MemberStyleNames) {
    EXPECT_EQ(memberStyleName(AString("Foo"), AString("Foo")), "Plain");
    EXPECT_EQ(memberStyleName(AString("Foo Bold Italic"), AString("Foo")), "Bold Italic");
    EXPECT_EQ(memberStyleName(AString("Foo-Bold"), AString("Foo")), "Bold");
    EXPECT_EQ(memberStyleName(AString("FooBold"), AString("Foo")), "Bold");
}

// A font menu written out as text: "item title=value", "---", "sub title{a=1,b=2}".
class MenuRecorder : public FontMenuTarget {
  public:
    std::vector<std::string> lines;
    std::vector<std::unique_ptr<MenuRecorder>> submenus;

    void addItem(const char* title, int value) override {
        lines.push_back(std::string("item ") + title + "=" + std::to_string(value));
    }
    void addSeparator() override { lines.push_back("---"); }
    FontMenuTarget* addSubmenuItem(const char* title) override {
        submenus.push_back(std::make_unique<MenuRecorder>());
        lines.push_back(std::string("sub ") + title);
        submenuOfLine.push_back({lines.size() - 1, submenus.back().get()});
        return submenus.back().get();
    }
    std::vector<std::string> text() const {
        std::vector<std::string> out = lines;
        for (const auto& [line, submenu] : submenuOfLine) {
            std::string items;
            for (const std::string& item : submenu->lines)
                items += (items.empty() ? "" : ",") + item.substr(5);
            out[line] += "{" + items + "}";
        }
        return out;
    }

  private:
    std::vector<std::pair<size_t, MenuRecorder*>> submenuOfLine;
};

class FakeFavourites : public TextFavourites {
  public:
    std::vector<std::pair<std::string, std::string>> favourites;  // name, font
    std::vector<int> indices;

    int getTextFavouriteCount() const override { return int(favourites.size()); }
    const char* getFavouriteName(int i) const override {
        return favourites[size_t(i)].first.c_str();
    }
    const char* getFavouriteFontName(int i) const override {
        return favourites[size_t(i)].second.c_str();
    }
    void setFavouriteFontIndex(int i, int index) override {
        indices.resize(favourites.size(), -1);
        indices[size_t(i)] = index;
    }
};

class TextManagerList : public Catalogue {
  protected:
    void SetUp() override {
        Catalogue::SetUp();
        source.faces = {{"Foo", true}, {"Bar", true}};
        source.values = {
            {"Foo Bold (OpenType)", "/f/foo-bold.otf"},
            {"Foo (TrueType)", "/f/foo.ttf"},
            {"Foo Italic (TrueType)", "/f/foo-italic.ttf"},
            {"Bar Bold (TrueType)", "/f/bb.ttf"},
            {"Bar (TrueType)", "/f/b.ttf"},
            {"Bar Italic (TrueType)", "/f/bi.ttf"},
            {"Solo Regular (TrueType)", "/f/solo.ttf"},
        };
    }

    std::vector<std::string> listed(const OrvikTextManager& manager) const {
        std::vector<std::string> out;
        for (const InstalledFont& r : manager.getMenuFonts()) {
            out.push_back(std::string(r.familyName.c_str()) + "/" + std::to_string(r.fileKind) +
                          "/" + std::to_string(r.familyMemberCount) + "/" +
                          std::to_string(r.menuCommandId));
        }
        return out;
    }

    OrvikTextManager manager;
};

TEST_F(TextManagerList, FamiliesAreSortedAndGroupedByKind) {
    MenuRecorder menu;
    manager.buildFontList(&menu, false);
    EXPECT_TRUE(manager.isListBuilt());
    // Foo Bold is the family's only OpenType member and heads a group of its own; Foo Italic,
    // sorted after it, goes back into the TrueType group.
    const std::vector<std::string> expected = {
        "Bar/1/2/1",        "Bar Bold/1/0/2", "Bar Italic/1/0/3", "Foo/1/1/4",
        "Foo Italic/1/0/5", "Foo Bold/2/0/6", "Solo /1/0/7",
    };
    EXPECT_EQ(listed(manager), expected);
    const std::vector<std::string> menuText = {"sub Bar{Plain=1,Bold=2,Italic=3}",
                                               "sub Foo{Plain=4,Italic=5}", "item Foo Bold=6",
                                               "item Solo =7"};
    EXPECT_EQ(menu.text(), menuText);

    const InstalledFontList& global = getFontList();
    ASSERT_EQ(global.count(), 7);
    EXPECT_EQ(global[5]->fullName, "Foo Bold");
    EXPECT_EQ(global[5]->faceName, "Foo");
    EXPECT_EQ(global[5]->weight, 700);
    bool found = false;
    EXPECT_EQ(findInstalledFont("Foo Italic", found), 4);
    EXPECT_TRUE(found);
    EXPECT_EQ(findInstalledFont("foo italic", found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(findInstalledFontIndex(AString("Solo Regular")), 6);
    EXPECT_EQ(findInstalledFontIndex(AString("Nothing")), -1);
}

TEST_F(TextManagerList, FavouritesComeFirstThenASeparator) {
    FakeFavourites favourites;
    favourites.favourites = {{"Headline", "Bar Bold"}, {"Gone", "Missing Font"}};
    manager.setTextFavourites(&favourites);
    MenuRecorder menu;
    manager.buildFontList(&menu, false);
    const std::vector<std::string> front = {"Headline/1/0/1", "<unknown>/0/0/2", "|/0/0/3",
                                            "Bar/1/2/4"};
    const std::vector<std::string> all = listed(manager);
    ASSERT_GE(all.size(), front.size());
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 4), front);
    EXPECT_EQ(manager.getMenuFonts()[0].fullName, "Bar Bold");
    EXPECT_EQ(favourites.indices, (std::vector<int>{1, -1}));
    const std::vector<std::string> menuFront = {"item Headline=1", "item <unknown>=2", "---",
                                                "sub Bar{Plain=4,Bold=5,Italic=6}"};
    const std::vector<std::string> menuText = menu.text();
    EXPECT_EQ(std::vector<std::string>(menuText.begin(), menuText.begin() + 4), menuFront);

    // The favourite is found first in the menu list, the catalogue's record after it.
    bool found = false;
    EXPECT_EQ(manager.findMenuFont("Bar Bold", found), 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(manager.findMenuFont(AString("Bar")), 3);
    EXPECT_EQ(manager.findMenuFont("Nothing", found), 0);
    EXPECT_FALSE(found);
}

TEST_F(TextManagerList, AnUnreadableListLeavesOnlyFavourites) {
    source.readable = false;
    FakeFavourites favourites;
    favourites.favourites = {{"Headline", "Bar Bold"}};
    manager.setTextFavourites(&favourites);
    MenuRecorder menu;
    manager.buildFontList(&menu, false);
    EXPECT_EQ(menu.text(), (std::vector<std::string>{"item <unknown>=1", "---"}));
}

TEST_F(TextManagerList, TheCatalogueIsBuiltOnceUnlessRebuilt) {
    BusyCursorRecorder cursor;
    // 60 more fonts: the cursor turns at the 25th and 50th record of the grouping walk.
    for (int i = 0; i < 60; ++i) {
        source.values.push_back(
            {"Font " + std::to_string(100 + i) + " (TrueType)", "/f/" + std::to_string(i)});
    }
    manager.buildFontList(nullptr, false);
    EXPECT_EQ(cursor.shown, (std::vector<int>{600, 601, 602}));
    EXPECT_EQ(cursor.arrows, 1);
    manager.buildFontList(nullptr, false);
    EXPECT_EQ(source.listReads, 1);
    EXPECT_EQ(source.refreshes, 0);

    // A rebuild looks at the installed fonts again.
    source.values.resize(2);
    manager.buildFontList(nullptr, true);
    EXPECT_EQ(source.listReads, 2);
    EXPECT_EQ(source.refreshes, 1);
    EXPECT_EQ(getFontList().count(), 2);
    EXPECT_EQ(manager.getMenuFonts().count(), 2);

    // An empty catalogue is looked for again at every call.
    source.values.clear();
    manager.buildFontList(nullptr, true);
    manager.buildFontList(nullptr, false);
    EXPECT_EQ(source.listReads, 4);
}

TEST(TextManager, DialogPlaceDefaultsAndAccessors) {
    OrvikTextManager manager;
    int x = 0, y = 0;
    manager.getTextDialogPos(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(100, 100));
    manager.getTextDialogSize(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(990, 500));
    manager.setTextDialogPos(50, 100);
    manager.setTextDialogSize(960, 500);
    manager.getTextDialogPos(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(50, 100));
    manager.getTextDialogSize(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(960, 500));
    EXPECT_FALSE(manager.isListBuilt());
    EXPECT_STREQ(manager.getClassName(), "OrvikTextManager");
}

TEST(InstalledFontNames, LongNamesAreCutAtACharacterBoundary) {
    EXPECT_EQ(InstalledFont::limitName(std::string(300, 'a').c_str()).length(), 255);
    // 254 ASCII bytes then a two-byte character: the character does not fit and goes whole.
    const std::string text = std::string(254, 'a') + "\xC3\xA9" + "b";
    EXPECT_EQ(InstalledFont::limitName(text.c_str()).length(), 254);
    EXPECT_EQ(InstalledFont::limitName(nullptr).length(), 0);
}

}  // namespace
