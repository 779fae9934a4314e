#pragma once
// What brings the frame window's menus up to date before one opens: which items are enabled (each
// item's command says whether it can run), the Undo and Redo texts, which entry of the Window
// menu carries the check mark, and the content of the "Open Recent Scenes" submenu.
// TolbrentApp::updateMenus (menu_state.cpp) applies them to the menus.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CommandRegistry;
struct PanelType;
struct UiContext;
namespace platform {
class Menu;
}

// The menu bar's submenus, by their position when no document window is maximised.
enum class MenuSlot { File = 0, Edit = 1, Object = 2, Panel = 3, Window = 4 };
inline constexpr int kMenuBarSubmenuCount = 5;
// The "Open Recent Scenes" submenu's entry in the File menu.
inline constexpr int kRecentScenesEntry = 2;

// One item's state: enabled or not, by its id.
struct MenuItemState {
    int id;
    bool enabled;
    bool operator==(const MenuItemState&) const = default;
};

// Every menu item's state, in the registry's order: the item of each command that has one,
// enabled when the command can run in the context (CommandType::canRun). A menu opening asks
// this for all of them at once.
std::vector<MenuItemState> computeMenuItemStates(const CommandRegistry& commands,
                                                 const UiContext& context);

// The Edit menu's Undo and Redo texts: the verb followed by the name of the step it would take
// back ("&Undo Move\tCtrl+Z"), the verb alone when the step has no name or there is none; then
// the shortcut after a tab.
std::string undoItemText(const char* verb, const char* stepName, const char* shortcut);

// The Window menu's check marks: positions 1 to renderWindowCount + 3 are unchecked and
// `checked` is checked (the workspace window's entry at 3, render window i's at 4 + i).
struct WindowMenuChecks {
    int lastUnchecked = 0;
    int checked = 0;
    bool operator==(const WindowMenuChecks&) const = default;
};
// activeRenderWindow: the list index of the active render window, -1 when none is active.
WindowMenuChecks computeWindowMenuChecks(int renderWindowCount, int activeRenderWindow);
void applyWindowMenuChecks(platform::Menu& windowMenu, const WindowMenuChecks& checks);

// How far the submenus stand from their places: 1 when the bar holds one more entry than its five
// submenus (a maximised document window puts its own menu first), else 0.
int menuBarShift(const platform::Menu& bar);

// Empties the submenu and fills it with one entry per recent project (entry i: id 201 + i and
// the path's file name), then a separator and "Clear Recent Scenes" (id 201 + n); with no recent
// projects it stays empty.
void fillRecentScenesMenu(platform::Menu& menu, const std::vector<std::string>& paths);
// The Panel menu as the panel records give it: item i is record i's menu text, with the item id
// kFirstPanelItem + i its toggle carries.
void fillPanelMenu(platform::Menu& menu, std::span<const PanelType> panels);
