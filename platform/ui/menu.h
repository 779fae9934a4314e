#pragma once
// Menus of the window layer: the model the program builds and changes (items with command ids,
// texts, states, separators and sub-menus), the menu bar of a top-level window, and pop-up menus
// that answer the chosen command.
//
// The layer owns the model; the display only shows it. A change to a menu shown in a menu bar
// reaches the display at the loop's next turn, also while the menu is open.
//
// Item texts mark the access key with '&' ("&&" is a plain '&') and may end in a shortcut text
// after "\t" ("&Save\tCtrl+S"), which the display shows right-aligned; a shortcut text only shows
// a key, the accelerator table (accel.h) makes it work.
//
// Command ids: an item with the id 0 can be shown but choosing it chooses nothing (0 is the answer
// of a dismissed pop-up). Ids need not be unique; a search by id finds the first item with it,
// depth first in item order, as choosing it from the display does.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rect.h"
#include "platform/ui/shortcut.h"

namespace platform {

struct Win;
struct MenuResource;

namespace MenuItemFlag {
inline constexpr uint32_t Grayed = 1;    // shown greyed; cannot be chosen
inline constexpr uint32_t Disabled = 2;  // cannot be chosen (the display greys it too)
inline constexpr uint32_t Checked = 4;
inline constexpr uint32_t Bold = 8;
inline constexpr uint32_t Italic = 16;
}  // namespace MenuItemFlag

class Menu {
  public:
    enum class Kind : uint8_t { Item, Separator, Submenu };

    struct Item {
        Kind kind = Kind::Item;
        int id = 0;        // command id of an item; 0 for separators and sub-menu entries
        std::string text;  // with '&' and "\t" as above; empty for separators
        uint32_t flags = 0;
        std::unique_ptr<Menu> submenu;  // sub-menu entries only

        bool choosable() const {
            return kind == Kind::Item && !(flags & (MenuItemFlag::Grayed | MenuItemFlag::Disabled));
        }
    };

    // Where an item lies: the menu that holds it and its position there.
    struct Place {
        Menu* menu = nullptr;
        int index = -1;
        explicit operator bool() const { return menu != nullptr; }
        Item& item() const;
    };

    Menu() = default;
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;
    ~Menu();

    // A menu built from a menu resource; null when there is no resource of that id.
    static std::unique_ptr<Menu> load(int resourceId);
    static std::unique_ptr<Menu> fromResource(const MenuResource& resource);

    int count() const { return int(items_.size()); }
    bool empty() const { return items_.empty(); }
    const Item& at(int index) const { return items_[size_t(index)]; }
    // Null for an index outside 0 to count - 1, or an entry that is no sub-menu.
    Menu* submenuAt(int index) const;
    // The menu above this one; null for a menu of its own.
    Menu* parent() const { return parent_; }
    Menu* root();

    // ---- Building (index -1 or past the end: at the end). Answers the new item's index. ----
    int insertItem(int index, int id, std::string_view text, uint32_t flags = 0);
    int appendItem(int id, std::string_view text, uint32_t flags = 0) {
        return insertItem(-1, id, text, flags);
    }
    int insertSeparator(int index);
    int appendSeparator() { return insertSeparator(-1); }
    // Inserts a sub-menu entry for `submenu` (a new empty one when null), which the menu owns from
    // then on; answers the sub-menu. A sub-menu that has a parent already is not taken (null).
    Menu* insertSubmenu(int index, std::string_view text, std::unique_ptr<Menu> submenu = nullptr,
                        uint32_t flags = 0);
    Menu* appendSubmenu(std::string_view text, std::unique_ptr<Menu> submenu = nullptr,
                        uint32_t flags = 0) {
        return insertSubmenu(-1, text, std::move(submenu), flags);
    }
    // Removes the entry at index (with its sub-menu); false for an index outside the menu.
    bool removeAt(int index);
    // Removes the first item with the id, in this menu or below; false when there is none.
    bool removeItem(int id);
    void clear();

    // ---- Finding ----
    // The first item with the id, depth first in item order (separators and sub-menu entries,
    // whose id is 0, are never found). Empty Place when none.
    Place find(int id);
    bool contains(int id) { return bool(find(id)); }

    // ---- State, by command id (first item found, as find) or by position in this menu ----
    // False when there is no such item.
    bool setFlags(int id, uint32_t mask, bool on);
    bool setFlagsAt(int index, uint32_t mask, bool on);
    bool enable(int id, bool enabled) {
        return setFlags(id, MenuItemFlag::Grayed | MenuItemFlag::Disabled, !enabled);
    }
    bool check(int id, bool checked) { return setFlags(id, MenuItemFlag::Checked, checked); }
    bool setText(int id, std::string_view text);
    bool setTextAt(int index, std::string_view text);
    // Flags of the item (0 when there is none); text of the item (empty when none).
    uint32_t flags(int id);
    std::string text(int id);

    // Counts every change made to this menu or any menu below it (on the root menu): a display
    // that shows it catches up when the count moved.
    uint64_t revision() const { return revision_; }

    // Shows the menu as a pop-up at a point of the screen for `owner` (which gets InitMenu first,
    // data = this menu) and runs the loop until the user chooses or dismisses it. Answers the
    // chosen command id, or 0: dismissed, an empty menu (nothing is shown), an item with the id 0,
    // an owner that is not a window or was destroyed while the menu was open (which closes it).
    // Only one pop-up is open at a time: another asked for meanwhile answers 0 at once.
    int trackPopup(Win* owner, Point screenPt);

  private:
    void changed();
    Item* itemAt(int index);
    int placeAt(int index) const;

    std::vector<Item> items_;
    Menu* parent_ = nullptr;
    uint64_t revision_ = 0;
};

// ---- Item texts ----

struct MenuText {
    std::string label;     // the text before "\t", with the access-key marks as given
    std::string shortcut;  // after "\t"; empty when none
    char32_t accessKey = 0;  // the lower-case character after a single '&' (ASCII only), 0 none
};
MenuText splitMenuText(std::string_view text);
// The label without access-key marks ("&&" becomes "&").
std::string plainMenuLabel(std::string_view label);

// ---- Menu bars ----

// A top-level window's menu bar. While a window has one, its frame's top inset is the bar's
// height (the client area starts below it).
//
// Before the bar's menus open (once each time the user enters the bar) the window gets InitMenu
// (sent, data = the bar's menu) so that it can bring the items up to date; a chosen item is
// posted to it as Command (id = the item's id, code 0, source null). Alt with an item's access key
// (the SysCommand KeyMenu that the default procedure makes of it), or F10, opens the bar from the
// keyboard.
class MenuBar {
  public:
    // Gives the window `menu` as its bar (the layer owns it until it is replaced or the window
    // goes); null removes the bar. False when win is not a top-level window.
    static bool attach(Win* win, std::unique_ptr<Menu> menu);
    // The window's bar menu, null when it has none.
    static Menu* of(Win* win);
    // The bar's height in pixels (0 without a bar).
    static int height(Win* win);

    // What the display reports of a bar. Tests without a display call them as a user's actions.
    // The user enters the bar (opening one of its menus): InitMenu, once until leave().
    static void enter(Win* win);
    static void leave(Win* win);
    // The user chose the item with the id: Command is posted when the bar has a choosable item
    // with it (an id of 0 chooses nothing). Answers whether it posted.
    static bool choose(Win* win, int id);
    // Keyboard entry into the bar: opens the menu whose access key is ch (ch 0: the first one).
    // False when the window has no bar, or no entry has that key.
    static bool openByKey(Win* win, char32_t ch);
};

}  // namespace platform
