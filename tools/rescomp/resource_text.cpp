#include "tools/rescomp/resource_text.h"

#include <cctype>
#include <charconv>
#include <set>
#include <utility>

#include "platform/ui/key.h"
#include "platform/ui/msg.h"

namespace rescomp {

namespace {

using platform::DialogItemKind;
using platform::MenuEntryKind;

struct Token {
    std::string text;
    bool quoted = false;
};

struct Line {
    int number = 0;
    int indent = 0;
    std::vector<Token> tokens;
};

[[noreturn]] void fail(const std::string& file, int line, const std::string& what) {
    throw ResourceError(file + ":" + std::to_string(line) + ": " + what);
}

std::vector<Token> tokenize(std::string_view s, const std::string& file, int line) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ' ' || s[i] == '\t') {
            ++i;
            continue;
        }
        Token t;
        if (s[i] == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < s.size()) {
                char c = s[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    t.text += c;
                    continue;
                }
                if (i >= s.size()) break;
                switch (s[i++]) {
                    case '"':
                        t.text += '"';
                        break;
                    case '\\':
                        t.text += '\\';
                        break;
                    case 't':
                        t.text += '\t';
                        break;
                    case 'r':
                        t.text += '\r';
                        break;
                    case 'n':
                        t.text += '\n';
                        break;
                    default:
                        fail(file, line, std::string("unknown escape '\\") + s[i - 1] + "'");
                }
            }
            if (!closed) fail(file, line, "text without its closing quote");
            if (i < s.size() && s[i] != ' ' && s[i] != '\t') {
                fail(file, line, "a closing quote must be followed by a space");
            }
        } else {
            while (i < s.size() && s[i] != ' ' && s[i] != '\t')
                t.text += s[i++];
        }
        out.push_back(std::move(t));
    }
    return out;
}

std::vector<Line> splitLines(std::string_view text, const std::string& file) {
    std::vector<Line> out;
    int number = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view s = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
        size_t indent = 0;
        while (indent < s.size() && (s[indent] == ' ' || s[indent] == '\t')) {
            if (s[indent] == '\t') fail(file, number, "tabs are not allowed in indentation");
            ++indent;
        }
        if (indent == s.size() || s[indent] == '#') continue;
        out.push_back({number, int(indent), tokenize(s.substr(indent), file, number)});
        if (end == text.size()) break;
    }
    return out;
}

int number(const Line& l, size_t index, const std::string& file, const char* what, int least) {
    if (index >= l.tokens.size()) fail(file, l.number, std::string("missing ") + what);
    const Token& t = l.tokens[index];
    int value = 0;
    auto [ptr, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), value);
    if (t.quoted || ec != std::errc() || ptr != t.text.data() + t.text.size()) {
        fail(file, l.number,
             std::string("expected a number for ") + what + ", found '" + t.text + "'");
    }
    if (value < least) {
        fail(file, l.number, std::string(what) + " must be at least " + std::to_string(least));
    }
    return value;
}

const std::string& quoted(const Line& l, size_t index, const std::string& file, const char* what) {
    if (index >= l.tokens.size() || !l.tokens[index].quoted) {
        fail(file, l.number, std::string("expected ") + what + " in double quotes");
    }
    return l.tokens[index].text;
}

void expectCount(const Line& l, size_t count, const std::string& file) {
    if (l.tokens.size() > count) {
        fail(file, l.number, "unexpected '" + l.tokens[count].text + "' at the end of the line");
    }
}

template <size_t N>
uint32_t flags(const Line& l, size_t from, const std::string& file,
               const std::pair<const char*, uint32_t> (&known)[N]) {
    uint32_t out = 0;
    for (size_t i = from; i < l.tokens.size(); ++i) {
        const Token& t = l.tokens[i];
        bool found = false;
        for (const auto& [name, bit] : known) {
            if (!t.quoted && t.text == name) {
                out |= bit;
                found = true;
            }
        }
        if (!found) fail(file, l.number, "unknown flag '" + t.text + "'");
    }
    return out;
}

struct FlatMenuEntry {
    int level = 0;
    MenuNode node;
};

std::vector<MenuNode> buildMenuLevel(std::vector<FlatMenuEntry>& flat, size_t& i, int level) {
    std::vector<MenuNode> out;
    while (i < flat.size() && flat[i].level == level) {
        MenuNode node = std::move(flat[i].node);
        ++i;
        if (node.kind == MenuEntryKind::Popup) node.children = buildMenuLevel(flat, i, level + 1);
        out.push_back(std::move(node));
    }
    return out;
}

}  // namespace

Menu parseMenu(std::string_view text, int id, const std::string& file) {
    static constexpr std::pair<const char*, uint32_t> menuFlags[] = {
        {"GRAYED", platform::MenuFlag::Grayed},
        {"DISABLED", platform::MenuFlag::Disabled},
        {"CHECKED", platform::MenuFlag::Checked},
        {"DEFAULT", platform::MenuFlag::Default},
    };
    std::vector<FlatMenuEntry> flat;
    std::vector<int> indents{0};
    int openPopupLine = 0;  // a POPUP waiting for its first entry
    for (const Line& l : splitLines(text, file)) {
        if (flat.empty() && l.indent != 0) fail(file, l.number, "the first entry is indented");
        if (openPopupLine) {
            if (l.indent <= indents.back()) fail(file, openPopupLine, "POPUP without entries");
            indents.push_back(l.indent);
            openPopupLine = 0;
        } else {
            while (l.indent < indents.back())
                indents.pop_back();
            if (l.indent != indents.back()) {
                fail(file, l.number, "indentation matches no enclosing level");
            }
        }
        FlatMenuEntry e;
        e.level = int(indents.size()) - 1;
        const Token& word = l.tokens[0];
        if (!word.quoted && word.text == "ITEM") {
            e.node.kind = MenuEntryKind::Item;
            e.node.id = number(l, 1, file, "the command id", 1);
            e.node.text = quoted(l, 2, file, "the item text");
            e.node.flags = flags(l, 3, file, menuFlags);
            // A shortcut shown in the menu names a key the program can make work.
            size_t tab = e.node.text.find('\t');
            if (tab != std::string::npos && !platform::parseShortcut(e.node.text.substr(tab + 1))) {
                fail(file, l.number, "unknown shortcut '" + e.node.text.substr(tab + 1) + "'");
            }
        } else if (!word.quoted && word.text == "SEPARATOR") {
            e.node.kind = MenuEntryKind::Separator;
            expectCount(l, 1, file);
        } else if (!word.quoted && word.text == "POPUP") {
            e.node.kind = MenuEntryKind::Popup;
            e.node.text = quoted(l, 1, file, "the pop-up text");
            e.node.flags = flags(l, 2, file, menuFlags);
            openPopupLine = l.number;
        } else {
            fail(file, l.number, "expected ITEM, SEPARATOR or POPUP, found '" + word.text + "'");
        }
        flat.push_back(std::move(e));
    }
    if (openPopupLine) fail(file, openPopupLine, "POPUP without entries");
    if (flat.empty()) fail(file, 1, "the menu has no entries");
    Menu menu;
    menu.id = id;
    size_t i = 0;
    menu.roots = buildMenuLevel(flat, i, 0);
    return menu;
}

Accelerators parseAccelerators(std::string_view text, int id, const std::string& file) {
    Accelerators out;
    out.id = id;
    std::set<std::pair<uint32_t, int>> seen;
    for (const Line& l : splitLines(text, file)) {
        if (l.tokens[0].quoted) fail(file, l.number, "expected a key such as Ctrl+R");
        std::string_view combo = l.tokens[0].text;
        uint32_t mods = 0;
        size_t plus;
        while ((plus = combo.find('+')) != std::string_view::npos) {
            uint32_t bit = platform::modifierFromName(combo.substr(0, plus));
            if (!bit) {
                fail(file, l.number,
                     "unknown modifier '" + std::string(combo.substr(0, plus)) + "'");
            }
            mods |= bit;
            combo.remove_prefix(plus + 1);
        }
        int key = keyFromName(combo);
        if (key == 0) fail(file, l.number, "unknown key '" + std::string(combo) + "'");
        int command = number(l, 1, file, "the command id", 1);
        expectCount(l, 2, file);
        if (!seen.insert({mods, key}).second) {
            fail(file, l.number, "'" + l.tokens[0].text + "' appears twice");
        }
        out.entries.push_back({mods, key, command});
    }
    if (out.entries.empty()) fail(file, 1, "the table has no entries");
    return out;
}

Dialog parseDialog(std::string_view text, int id, const std::string& file) {
    static constexpr std::pair<const char*, DialogItemKind> kinds[] = {
        {"defpush", DialogItemKind::DefPush}, {"push", DialogItemKind::Push},
        {"check", DialogItemKind::Check},     {"radio", DialogItemKind::Radio},
        {"edit", DialogItemKind::Edit},       {"static", DialogItemKind::Static},
        {"group", DialogItemKind::Group},
    };
    namespace F = platform::DialogItemFlag;
    static constexpr std::pair<const char*, uint32_t> itemFlags[] = {
        {"multiline", F::Multiline}, {"autohscroll", F::AutoHScroll},
        {"hidden", F::Hidden},       {"disabled", F::Disabled},
        {"right", F::Right},         {"center", F::Center},
        {"number", F::Number},       {"border", F::Border},
        {"readonly", F::ReadOnly},   {"password", F::Password},
    };
    Dialog d;
    bool header = false;
    for (const Line& l : splitLines(text, file)) {
        const Token& word = l.tokens[0];
        if (!header) {
            if (word.quoted || word.text != "DIALOG") fail(file, l.number, "expected DIALOG first");
            d.id = number(l, 1, file, "the dialog id", 1);
            if (d.id != id) {
                fail(file, l.number,
                     "the dialog id " + std::to_string(d.id) + " differs from the file's " +
                         std::to_string(id));
            }
            d.title = quoted(l, 2, file, "the title");
            d.width = number(l, 3, file, "the width", 1);
            d.height = number(l, 4, file, "the height", 1);
            size_t at = 5;
            if (l.tokens.size() > at && !l.tokens[at].quoted && l.tokens[at].text == "AT") {
                d.positioned = true;
                d.x = number(l, at + 1, file, "x", 0);
                d.y = number(l, at + 2, file, "y", 0);
                at += 3;
            }
            if (l.tokens.size() <= at || l.tokens[at].quoted || l.tokens[at].text != "FONT") {
                fail(file, l.number, "expected FONT after the size");
            }
            d.fontFace = quoted(l, at + 1, file, "the font face");
            d.fontSize = number(l, at + 2, file, "the font size", 1);
            expectCount(l, at + 3, file);
            header = true;
            continue;
        }
        if (word.quoted || word.text != "ITEM") fail(file, l.number, "expected ITEM");
        DialogItemDef item;
        item.id = number(l, 1, file, "the item id", -1);
        if (l.tokens.size() < 3 || l.tokens[2].quoted)
            fail(file, l.number, "missing the item kind");
        bool known = false;
        for (const auto& [name, kind] : kinds) {
            if (l.tokens[2].text == name) {
                item.kind = kind;
                known = true;
            }
        }
        if (!known) fail(file, l.number, "unknown item kind '" + l.tokens[2].text + "'");
        item.text = quoted(l, 3, file, "the item text");
        item.x = number(l, 4, file, "x", 0);
        item.y = number(l, 5, file, "y", 0);
        item.width = number(l, 6, file, "the width", 1);
        item.height = number(l, 7, file, "the height", 1);
        item.flags = flags(l, 8, file, itemFlags);
        d.items.push_back(std::move(item));
    }
    if (!header) fail(file, 1, "expected DIALOG first");
    return d;
}

std::vector<StringDef> parseStrings(std::string_view text, const std::string& file) {
    std::vector<StringDef> out;
    for (const Line& l : splitLines(text, file)) {
        StringDef s;
        s.id = number(l, 0, file, "the string id", 0);
        s.text = quoted(l, 1, file, "the text");
        expectCount(l, 2, file);
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<Hotspot> parseHotspots(std::string_view text, const std::string& file) {
    std::vector<Hotspot> out;
    for (const Line& l : splitLines(text, file)) {
        Hotspot h;
        h.id = number(l, 0, file, "the cursor id", 1);
        h.x = number(l, 1, file, "the hotspot x", 0);
        h.y = number(l, 2, file, "the hotspot y", 0);
        expectCount(l, 3, file);
        out.push_back(h);
    }
    return out;
}

}  // namespace rescomp
