// Every text a user reads names the product Tolbrent: the resources (strings, menus, dialog
// templates) and the string literals of the interface's sources. Only what other programs and
// files keep under the old name keeps it: the registered file type, the settings file's and the
// swatch folder's names, and the version banner stored in projects.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/resource_tables.h"
#include "resources/product_resources.h"
#include "tests/test_folders.h"

namespace {

constexpr const char* kOldProductName = "dravolenter";

bool namesTheOldProduct(const char* text) {
    if (!text) return false;
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find(kOldProductName) != std::string::npos;
}

void collectMenuTexts(const platform::MenuResource& menu,
                      std::span<const platform::MenuEntry> entries,
                      std::vector<std::string>& found) {
    for (const platform::MenuEntry& e : entries) {
        if (namesTheOldProduct(e.text))
            found.push_back("menu " + std::to_string(menu.id) + ": " + e.text);
        if (e.kind == platform::MenuEntryKind::Popup)
            collectMenuTexts(menu, menu.children(e), found);
    }
}

TEST(ProductName, NoResourceTextNamesTheOldProduct) {
    const platform::ResourceTables& tables = productResources();
    std::vector<std::string> found;
    for (const platform::StringEntry& s : tables.strings)
        if (namesTheOldProduct(s.text))
            found.push_back("string " + std::to_string(s.id) + ": " + s.text);
    for (const platform::MenuResource& menu : tables.menus)
        collectMenuTexts(menu, menu.roots(), found);
    for (const platform::DialogResource& dialog : tables.dialogs) {
        if (namesTheOldProduct(dialog.title))
            found.push_back("dialog " + std::to_string(dialog.id) + ": " + dialog.title);
        for (const platform::DialogItem& item : dialog.all())
            if (namesTheOldProduct(item.text))
                found.push_back("dialog " + std::to_string(dialog.id) + " item: " + item.text);
    }
    EXPECT_EQ(found, std::vector<std::string>{});
}

// The string literals of a C++ source, as written (escapes left as they are), joined per
// statement: a text split over lines ("...these controls, Drav" "olenter") is read whole.
std::vector<std::string> stringLiterals(const std::string& source) {
    std::vector<std::string> literals;
    std::string current;
    bool inLiteral = false;
    for (size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (!inLiteral) {
            if (c == '"' && (i == 0 || source[i - 1] != '\'')) {
                inLiteral = true;
            } else if (c == ';' || c == '}' || c == ',') {
                if (!current.empty()) literals.push_back(current);
                current.clear();
            } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
                i = source.find('\n', i);  // comments say what they like
                if (i == std::string::npos) break;
            }
            continue;
        }
        if (c == '\\' && i + 1 < source.size()) {
            current += source.substr(i, 2);
            ++i;
        } else if (c == '"') {
            inLiteral = false;
        } else {
            current += c;
        }
    }
    if (!current.empty()) literals.push_back(current);
    return literals;
}

TEST(ProductName, NoInterfaceTextNamesTheOldProduct) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(testDataFolder()).parent_path().parent_path();
    // What stays under the old name, because something outside the program keeps it so.
    const std::set<std::string> keptNames = {
        "app/shell/file_associations.cpp",  // the file type the desktop has registered
    };
    std::vector<std::string> found;
    int scanned = 0;
    for (const char* folder : {"app", "toolkit"}) {
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string relative = fs::relative(e.path(), root).generic_string();
            if (keptNames.count(relative)) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            ++scanned;
            for (const std::string& literal : stringLiterals(text.str()))
                if (namesTheOldProduct(literal.c_str())) found.push_back(relative + ": " + literal);
        }
    }
    EXPECT_GT(scanned, 100) << "the interface's sources were not found under " << root;
    EXPECT_EQ(found, std::vector<std::string>{});
}

TEST(ProductName, LiteralsAreReadWholeAcrossTheirPieces) {
    const std::string source =
        "// a comment that says \"Dravolenter\"\n"
        "const char* tip = \"If you don't use these, Drav\"\n    \"olenter won't\";\n"
        "char quote = '\"'; int other = 1;\n";
    EXPECT_EQ(stringLiterals(source),
              (std::vector<std::string>{"If you don't use these, Dravolenter won't"}));
}

}  // namespace
