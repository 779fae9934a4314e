#pragma once
// The rules that bring the frame window's menus up to date before one opens, as functions of
// plain inputs so that they hold without windows: which items are enabled, which entry of the
// Window menu carries the check mark, and the content of the "Open Recent Scenes" submenu.
// TolbrentApp::updateMenus (menu_state.cpp) gathers the inputs from the document, the selection,
// the focus and the workspace, and applies the results to the menus.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Menu;
}

// The menu bar's submenus, by their position when no document window is maximised.
enum class MenuSlot { File = 0, Edit = 1, Object = 2, Panel = 3, Window = 4 };
inline constexpr int kMenuBarSubmenuCount = 5;
// The "Open Recent Scenes" submenu's entry in the File menu.
inline constexpr int kRecentScenesEntry = 2;

// What the enabling rules read.
struct MenuStateInputs {
    // The window that holds the keyboard focus (its windowed host) is the workspace window;
    // also when neither exists.
    bool activeIsWorkspace = false;
    // The active window is one of the application's render windows (Save Picture's target).
    bool activeIsRenderWindow = false;
    int undoCount = 0;
    int redoCount = 0;
    bool hasWorkspace = false;
    // The clipboard target (the focus window when it takes edit commands, else the workspace
    // window) can copy, can paste.
    bool editTargetCanCopy = false;
    bool editTargetCanPaste = false;
    // The 3D Preview panel's background chooser holds an image.
    bool backgroundImageSet = false;
    int selectedObjectCount = 0;
    // The object manager's current object is a vector or lathe object; it shows a text block.
    bool currentIsExtruded = false;
    bool currentShowsText = false;

    // The targets of the commands that are greyed until the program has them.
    struct Targets {
        bool collectFiles = false;       // the scene manager's file collection
        bool imageImport = false;        // the object manager's image importers
        bool modelFiles = false;         // the object manager's model import and export
        bool extrusionConversion = false;  // the object manager's vector-lathe conversion
        bool segmentLabel = false;       // the track manager's segment label editor
        bool preferencesDialog = false;  // the preferences dialog
    } targets;
    // The panels made, bit p for the panel of id p: a command a panel carries out
    // (panelOfMenuCommand) is enabled only while its panel is made.
    uint32_t panelsMade = 0;
};

// One item's state: enabled or not, by command id in one submenu.
struct MenuItemState {
    MenuSlot menu;
    int id;
    bool enabled;
    bool operator==(const MenuItemState&) const = default;
};

// The items the rules decide, in the order they are applied; items not listed keep their state.
// Without a workspace window the rules that depend on it decide nothing. Every command a panel
// carries out is listed, greyed while its panel is not made.
std::vector<MenuItemState> computeMenuItemStates(const MenuStateInputs& in);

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
