#include "tools/rescomp/resource_text.h"

#include <gtest/gtest.h>

#include "platform/ui/key.h"
#include "platform/ui/msg.h"

namespace {

using namespace rescomp;
using platform::MenuEntryKind;

// The message of the ResourceError the call throws, or "" when it throws none.
template <typename F>
std::string errorOf(F f) {
    try {
        f();
    } catch (const ResourceError& e) {
        return e.what();
    }
    return "";
}

TEST(MenuText, IndentationNestsPopups) {
    Menu m = parseMenu(
        "# comment\n"
        "POPUP \"&File\"\n"
        "    ITEM 1 \"&New\\tCtrl+N\" GRAYED CHECKED\n"
        "    POPUP \"Recent\"\n"
        "        ITEM 2 \"<none>\"\n"
        "\n"
        "    SEPARATOR\n"
        "    ITEM 3 \"E&xit\"\r\n"
        "POPUP \"&Help\" DISABLED\n"
        "  ITEM 4 \"About\"\n",
        100, "m");
    EXPECT_EQ(m.id, 100);
    ASSERT_EQ(m.roots.size(), 2u);
    const MenuNode& file = m.roots[0];
    ASSERT_EQ(file.children.size(), 4u);
    EXPECT_EQ(file.children[0].text, "&New\tCtrl+N");
    EXPECT_EQ(file.children[0].flags, platform::MenuFlag::Grayed | platform::MenuFlag::Checked);
    EXPECT_EQ(file.children[1].kind, MenuEntryKind::Popup);
    ASSERT_EQ(file.children[1].children.size(), 1u);
    EXPECT_EQ(file.children[1].children[0].id, 2);
    EXPECT_EQ(file.children[2].kind, MenuEntryKind::Separator);
    EXPECT_EQ(file.children[3].id, 3);
    EXPECT_EQ(m.roots[1].flags, platform::MenuFlag::Disabled);
    EXPECT_EQ(m.roots[1].children[0].text, "About");
}

TEST(MenuText, FaultsNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"POPUP \"A\"\nITEM 1 \"x\"\n", "m:1: POPUP without entries"},
        {"POPUP \"A\"\n    ITEM 1 \"x\"\n  ITEM 2 \"y\"\n", "m:3: indentation matches no"},
        {"  ITEM 1 \"x\"\n", "m:1: the first entry is indented"},
        {"ITEM 1 \"x\"\n\tITEM 2 \"y\"\n", "m:2: tabs are not allowed"},
        {"ITEM 1 \"x\" BOLD\n", "m:1: unknown flag 'BOLD'"},
        {"ITEM x \"x\"\n", "m:1: expected a number for the command id"},
        {"ITEM 0 \"x\"\n", "m:1: the command id must be at least 1"},
        {"ITEM 1 x\n", "m:1: expected the item text in double quotes"},
        {"ITEM 1 \"x\n", "m:1: text without its closing quote"},
        {"ITEM 1 \"a\\qb\"\n", "m:1: unknown escape '\\q'"},
        {"ITEM 1 \"a\"b\n", "m:1: a closing quote must be followed by a space"},
        {"SEPARATOR 3\n", "m:1: unexpected '3'"},
        {"MENUITEM 1 \"x\"\n", "m:1: expected ITEM, SEPARATOR or POPUP"},
        {"# nothing\n", "m:1: the menu has no entries"},
        // A shortcut the menu shows must name a key the program can make work.
        {"ITEM 1 \"x\\tCtrl+Hyper\"\n", "m:1: unknown shortcut 'Ctrl+Hyper'"},
        {"ITEM 1 \"x\\tCtrl+\"\n", "m:1: unknown shortcut 'Ctrl+'"},
    };
    for (const Case& c : cases) {
        std::string error = errorOf([&] { parseMenu(c.text, 1, "m"); });
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
}

TEST(AcceleratorText, CombinationsAndKeyNames) {
    Accelerators a = parseAccelerators(
        "Ctrl+R 1014\nctrl+shift+c 1012\nAlt+F4 9\nDelete 2009\nCtrl+PageUp 7\nShift+Num5 8\n", 209,
        "a");
    ASSERT_EQ(a.entries.size(), 6u);
    using platform::Mod::Alt;
    using platform::Mod::Ctrl;
    using platform::Mod::Shift;
    namespace Key = platform::Key;
    EXPECT_EQ(a.entries[0].mods, Ctrl);
    EXPECT_EQ(a.entries[0].key, Key::letter('R'));
    EXPECT_EQ(a.entries[0].command, 1014);
    EXPECT_EQ(a.entries[1].mods, Ctrl | Shift);
    EXPECT_EQ(a.entries[1].key, Key::letter('C'));
    EXPECT_EQ(a.entries[2].mods, Alt);
    EXPECT_EQ(a.entries[2].key, Key::function(4));
    EXPECT_EQ(a.entries[3].mods, 0u);
    EXPECT_EQ(a.entries[3].key, Key::Delete);
    EXPECT_EQ(a.entries[4].key, Key::PageUp);
    EXPECT_EQ(a.entries[5].key, Key::Numpad0 + 5);

    EXPECT_EQ(keyFromName("7"), Key::digit(7));
    EXPECT_EQ(keyFromName("f24"), Key::F24);
    EXPECT_EQ(keyFromName("F25"), 0);
    EXPECT_EQ(keyFromName("Esc"), Key::Escape);
    EXPECT_EQ(keyFromName("?"), 0);

    EXPECT_EQ(errorOf([] { parseAccelerators("Ctrl+Q 1\nCtrl+Hyper 2\n", 1, "a"); }),
              "a:2: unknown key 'Hyper'");
    EXPECT_EQ(errorOf([] { parseAccelerators("Meta+Q 1\n", 1, "a"); }),
              "a:1: unknown modifier 'Meta'");
    EXPECT_EQ(errorOf([] { parseAccelerators("Ctrl+Q 1\nctrl+q 2\n", 1, "a"); }),
              "a:2: 'ctrl+q' appears twice");
    EXPECT_EQ(errorOf([] { parseAccelerators("Ctrl+Q\n", 1, "a"); }),
              "a:1: missing the command id");
}

TEST(DialogText, HeaderAndItems) {
    Dialog d = parseDialog(
        "DIALOG 1000 \"Tol \\\"brent\\\"\" 231 117 FONT \"MS Sans Serif\" 8\n"
        "ITEM 1 defpush \"OK\" 165 90 50 14\n"
        "ITEM -1 static \"\" 13 7 211 72 multiline hidden\n",
        1000, "d");
    EXPECT_EQ(d.title, "Tol \"brent\"");
    EXPECT_EQ(d.fontFace, "MS Sans Serif");
    EXPECT_EQ(d.fontSize, 8);
    ASSERT_EQ(d.items.size(), 2u);
    EXPECT_EQ(d.items[0].kind, platform::DialogItemKind::DefPush);
    EXPECT_EQ(d.items[1].id, -1);
    EXPECT_EQ(d.items[1].flags,
              platform::DialogItemFlag::Multiline | platform::DialogItemFlag::Hidden);

    EXPECT_EQ(errorOf([] { parseDialog("DIALOG 7 \"x\" 1 1 FONT \"f\" 8\n", 8, "d"); }),
              "d:1: the dialog id 7 differs from the file's 8");
    EXPECT_EQ(errorOf([] { parseDialog("ITEM 1 push \"x\" 1 1 1 1\n", 1, "d"); }),
              "d:1: expected DIALOG first");
    EXPECT_EQ(errorOf([] {
                  parseDialog("DIALOG 1 \"x\" 1 1 FONT \"f\" 8\nITEM 1 button \"x\" 1 1 1 1\n", 1,
                              "d");
              }),
              "d:2: unknown item kind 'button'");
    EXPECT_EQ(errorOf([] {
                  parseDialog("DIALOG 1 \"x\" 1 1 FONT \"f\" 8\nITEM 1 push \"x\" 1 1 0 1\n", 1,
                              "d");
              }),
              "d:2: the width must be at least 1");
}

TEST(StringText, EscapesEmptyTextsAndRepeatedIds) {
    auto s = parseStrings("5 \"a\\r\\nb\"\n6 \"\"\n5 \"again\"\n7 \"  spaced  \"\n", "s");
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].text, "a\r\nb");
    EXPECT_EQ(s[1].text, "");
    EXPECT_EQ(s[2].id, 5);
    EXPECT_EQ(s[3].text, "  spaced  ");
    EXPECT_EQ(errorOf([] { parseStrings("5 unquoted\n", "s"); }),
              "s:1: expected the text in double quotes");
}

TEST(HotspotText, ThreeNumbersALine) {
    auto h = parseHotspots("360 1 2\n# c\n361 16 16\n", "c");
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[1].id, 361);
    EXPECT_EQ(h[0].y, 2);
    EXPECT_EQ(errorOf([] { parseHotspots("360 1\n", "c"); }), "c:1: missing the hotspot y");
}

}  // namespace
