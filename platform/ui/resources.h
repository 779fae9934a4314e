#pragma once
// The program's resources by id: menus, accelerator tables, dialog templates, the string table,
// cursors, icons and bitmaps. The layer holds no data of its own: the program hands it its tables
// at start-up (install; the product's are compiled from resources/ by tools/rescomp into the
// `resources` library), so looking one up never touches the disk.
//
// A missing id is an ordinary answer: null, or an empty span; so is every lookup before any
// tables were installed.

#include <cstdint>
#include <span>

namespace platform {

// ---- Menus ----

enum class MenuEntryKind : uint8_t { Item, Separator, Popup };

namespace MenuFlag {
inline constexpr uint32_t Grayed = 1;
inline constexpr uint32_t Disabled = 2;
inline constexpr uint32_t Checked = 4;
inline constexpr uint32_t Default = 8;  // shown in bold
}  // namespace MenuFlag

struct MenuEntry {
    MenuEntryKind kind;
    int id;            // command id of an item; 0 for separators and pop-ups
    const char* text;  // with '&' before the access key and "\t" before the shortcut text
    uint32_t flags;    // MenuFlag bits
    int firstChild;    // pop-ups: index of the first child entry in the menu's entries
    int childCount;
};

struct MenuResource {
    int id;
    const MenuEntry* entries;
    int entryCount;
    int rootCount;  // the menu's own entries are entries[0, rootCount)

    std::span<const MenuEntry> roots() const { return {entries, size_t(rootCount)}; }
    std::span<const MenuEntry> children(const MenuEntry& e) const {
        return {entries + e.firstChild, size_t(e.childCount)};
    }
};

// ---- Accelerators ----

struct AccelEntry {
    uint32_t mods;  // Mod::Shift, Mod::Ctrl, Mod::Alt (platform/ui/msg.h)
    int key;        // key code (platform/ui/key.h)
    int command;
};

struct AccelResource {
    int id;
    const AccelEntry* entries;
    int count;

    std::span<const AccelEntry> all() const { return {entries, size_t(count)}; }
};

// ---- Dialog templates ----

enum class DialogItemKind : uint8_t { DefPush, Push, Check, Radio, Edit, Static, Group };

namespace DialogItemFlag {
inline constexpr uint32_t Multiline = 1;
inline constexpr uint32_t AutoHScroll = 2;
inline constexpr uint32_t Hidden = 4;
inline constexpr uint32_t Disabled = 8;
inline constexpr uint32_t Right = 16;
inline constexpr uint32_t Center = 32;
inline constexpr uint32_t Number = 64;
inline constexpr uint32_t Border = 128;
inline constexpr uint32_t ReadOnly = 256;
inline constexpr uint32_t Password = 512;
}  // namespace DialogItemFlag

struct DialogItem {
    int id;
    DialogItemKind kind;
    const char* text;
    int x, y, width, height;  // dialog units
    uint32_t flags;           // DialogItemFlag bits
};

struct DialogResource {
    int id;
    const char* title;
    int width, height;  // dialog units
    const char* fontFace;
    int fontSize;  // points
    const DialogItem* items;
    int itemCount;

    std::span<const DialogItem> all() const { return {items, size_t(itemCount)}; }
};

// ---- Strings, cursors, icons ----

struct StringEntry {
    int id;
    const char* text;
};

// An image as straight-alpha RGBA bytes, rows top first, 4 bytes a pixel, no padding.
struct ImageResource {
    int id;
    int width, height;
    const uint8_t* rgba;

    std::span<const uint8_t> pixels() const { return {rgba, size_t(width) * height * 4}; }
};

struct CursorResource {
    ImageResource image;
    int hotX, hotY;
};

struct ResourceTables;

class Resources {
  public:
    // Makes `tables` the ones every lookup reads (null: none); they must outlive their use.
    // Answers the tables installed before.
    static const ResourceTables* install(const ResourceTables* tables);
    static const ResourceTables* installed();

    // A bitmap as a packed DIB: a 40-byte header (width, positive height, 1 plane, 24 bits, no
    // compression, image size), then the rows bottom first, 3 bytes a pixel (blue, green, red),
    // each row padded to a multiple of 4 bytes. Empty when there is no such bitmap.
    static std::span<const uint8_t> bitmap(int id);
    static const MenuResource* menu(int id);
    static const AccelResource* accel(int id);
    static const DialogResource* dialog(int id);
    // The text of the first entry with this id; null when there is none.
    static const char* string(int id);
    // Every entry of the string table in its file's order (an id may appear twice).
    static std::span<const StringEntry> strings();
    static const CursorResource* cursor(int id);
    static const ImageResource* icon(int id);
};

}  // namespace platform
