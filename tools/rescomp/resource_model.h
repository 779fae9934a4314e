#pragma once
// What the resource compiler reads from resources/, before it is written out as C++ tables.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/resources.h"

namespace rescomp {

// A fault in a resource file, with where it is ("menus/100.menu:12: unknown flag 'BOLD'").
class ResourceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct MenuNode {
    platform::MenuEntryKind kind = platform::MenuEntryKind::Item;
    int id = 0;
    std::string text;
    uint32_t flags = 0;
    std::vector<MenuNode> children;
};

struct Menu {
    int id = 0;
    std::vector<MenuNode> roots;
};

struct Accelerators {
    int id = 0;
    std::vector<platform::AccelEntry> entries;
};

struct DialogItemDef {
    int id = 0;
    platform::DialogItemKind kind = platform::DialogItemKind::Static;
    std::string text;
    int x = 0, y = 0, width = 0, height = 0;
    uint32_t flags = 0;
};

struct Dialog {
    int id = 0;
    std::string title;
    int width = 0, height = 0;
    bool positioned = false;  // AT x y: where the dialog opens when it has no owner
    int x = 0, y = 0;
    std::string fontFace;
    int fontSize = 0;
    std::vector<DialogItemDef> items;
};

struct StringDef {
    int id = 0;
    std::string text;
};

// Straight-alpha RGBA, rows top first.
struct Image {
    int id = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

struct Cursor {
    Image image;
    int hotX = 0, hotY = 0;
};

struct Bitmap {
    int id = 0;
    std::vector<uint8_t> dib;  // packed DIB
};

struct ResourceSet {
    std::vector<Menu> menus;
    std::vector<Accelerators> accels;
    std::vector<Dialog> dialogs;
    std::vector<StringDef> strings;  // file order
    std::vector<Cursor> cursors;
    std::vector<Image> icons;
    std::vector<Bitmap> bitmaps;
};

}  // namespace rescomp
