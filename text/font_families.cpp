#include "text/font_families.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/busy_cursor.h"
#include "text/font.h"

namespace {

// Words that end a family name without being part of it, in the order they are tried: the first
// one the last word ends with decides.
constexpr const char* kStyleWords[] = {
    "Bold",        "Book",    "Black",     "Plain",     "Regular",   "Condensed", "Light",
    "Compressed",  "Ultra",   "Medium",    "Italic",    "Caps",      "Small",     "Roman",
    "Demi",        "A",       "Allegro",   "Alt",       "Alternate", "Andante",   "Antique",
    "BT",          "BE",      "Bd",        "Bdlt",      "Bld",       "CE",        "Cn",
    "Cnd",         "Cond",    "Corsiva",   "DV",        "Dfr",       "Elite",     "Exp",
    "Expert",      "Ext",     "Extra",     "Extended",  "Face",      "Gothic",    "Grande",
    "Handwriting", "Heavy",   "Heavyface", "Hvy",       "Inline",    "Kursiv",    "MT",
    "Md",          "Mdm",     "Mono",      "Narrow",    "Neue",      "New",       "Oblique",
    "Oldstyle",    "Oldface", "Ornaments", "OsF",       "Out",       "Outline",   "Poster",
    "Recut",       "Round",   "Rounded",   "Roundhand", "SC",        "Script",    "Semi",
    "Semibold",    "Slanted", "Solid",     "Sorts",     "Square",    "Standard",  "Swash",
    "Thick",       "Titling", "Volante",   "Wide",
};
static_assert(std::size(kStyleWords) == 81);

// Words a display name drops from its end, tried in this order.
constexpr const char* kPlainWords[] = {"Plain", "Regular", "Standard", "Roman"};

bool endsWith(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

bool isSeparator(char c) {
    return c == ' ' || c == '-';
}

bool beginsWithKey(const AString& name, const AString& key) {
    return key.length() > 0 && name.length() >= key.length() &&
           std::memcmp(name.c_str(), key.c_str(), size_t(key.length())) == 0;
}

}  // namespace

AString familyNameOf(const AString& fullName) {
    const std::string name = fullName.c_str();
    for (const char* word : kPlainWords) {
        if (endsWith(name, word)) {
            const size_t cut = name.size() - std::strlen(word);
            return AString(name.c_str(), int(cut));
        }
    }
    return fullName;
}

void setFamilyNames(InstalledFontList& list) {
    for (InstalledFont* record : list) {
        record->familyMemberCount = 0;
        record->familyName = familyNameOf(record->fullName);
        if (record->familyName.isEmpty()) {
            record->familyName = "[Unknown]";
            record->fullName = "[Unknown]";
        }
    }
}

void sortByFamilyName(InstalledFontList& list) {
    // Ties keep the list's order: each record goes with its position.
    std::vector<std::pair<InstalledFont*, int>> order;
    order.reserve(size_t(list.count()));
    for (int i = 0; i < list.count(); ++i)
        order.emplace_back(list[i], i);
    auto before = [](const std::pair<InstalledFont*, int>& a,
                     const std::pair<InstalledFont*, int>& b) {
        const int c = std::strcmp(a.first->familyName.c_str(), b.first->familyName.c_str());
        return c != 0 ? c < 0 : a.second < b.second;
    };
    // The common critical section: the mesh containers and other shared structures take the same
    // lock, so the sort never runs beside them.
#pragma omp critical
    { std::sort(order.begin(), order.end(), before); }
    for (int i = 0; i < list.count(); ++i)
        list[i] = order[size_t(i)].first;
}

AString familyKey(const char* name, int fileKind) {
    const std::string given = name ? name : "";
    std::string key = given;
    const bool isTrueType =
        fileKind == tolbrent::kFontFileTrueType || fileKind == tolbrent::kFontFileOpenType;
    if (!isTrueType) {
        const size_t hyphen = key.rfind('-');
        if (hyphen != std::string::npos) key.resize(hyphen);
    }

    size_t remembered = given.size();
    bool partialCut = false;
    while (key.size() >= 3) {
        size_t separator = std::string::npos;
        for (size_t i = key.size() - 1; i >= 1; --i) {
            if (isSeparator(key[i])) {
                separator = i;
                break;
            }
        }
        if (separator == std::string::npos) break;
        const std::string word = key.substr(separator + 1);
        const char* match = nullptr;
        for (const char* styleWord : kStyleWords) {
            if (endsWith(word, styleWord)) {
                match = styleWord;
                break;
            }
        }
        if (!match) break;
        if (std::strlen(match) == word.size()) {
            remembered = key.size();
            key.resize(separator);
            partialCut = false;
        } else {
            key.resize(key.size() - std::strlen(match));
            partialCut = true;
        }
    }
    // A cut into the last word that no whole-word removal followed was no style word after all.
    if (partialCut) key = given.substr(0, remembered);

    if (key.size() == 15 && key.compare(0, 11, "Copperplate") == 0 &&
        std::isdigit(static_cast<unsigned char>(key[11])) &&
        std::isdigit(static_cast<unsigned char>(key[12])) &&
        std::isalpha(static_cast<unsigned char>(key[13])) &&
        std::isalpha(static_cast<unsigned char>(key[14]))) {
        key.resize(11);
    }
    return AString(key.c_str(), int(key.size()));
}

void groupFamilies(InstalledFontList& list, BusyCursor* cursor) {
    if (list.isEmpty()) return;
    // The current group and the one before it: head position and family key.
    int headAt = 0;
    AString key = familyKey(list[0]->familyName.c_str(), list[0]->fileKind);
    int previousHeadAt = -1;
    AString previousKey;

    auto startGroup = [&](int at) {
        previousHeadAt = headAt;
        previousKey = key;
        headAt = at;
        key = familyKey(list[at]->familyName.c_str(), list[at]->fileKind);
    };

    for (int i = 1; i < list.count(); ++i) {
        if (cursor && i % 25 == 0) cursor->advance();
        InstalledFont* record = list[i];
        InstalledFont* head = list[headAt];
        if (!beginsWithKey(record->familyName, key)) {
            startGroup(i);
        } else if (record->fileKind == head->fileKind) {
            ++head->familyMemberCount;
        } else if (!(key == previousKey)) {
            // The family's members of the other kind open a group of their own.
            startGroup(i);
        } else {
            // A member of the previous group's kind after the other kind's group: back to the end
            // of its own group, just before the current head.
            list.remove(i);
            list.insertAfter(record, headAt - 1);
            ++headAt;
            ++list[previousHeadAt]->familyMemberCount;
        }
    }
}

AString memberStyleName(const AString& familyName, const AString& key) {
    if (familyName.length() <= key.length()) return AString("Plain");
    const char* rest = familyName.c_str() + key.length();
    if (isSeparator(*rest)) ++rest;
    return AString(rest);
}
