// The menus of the frame window's bar brought up to date before one opens: the enabling rules
// and the Window menu's check marks as functions of plain inputs, the recent-projects submenu
// rebuilt from the preferences, and TolbrentApp's initMenus and updateMenus, which read the
// inputs from the running program and apply the results.

#include "app/menu_state.h"

#include <string>

#include "app/commands/menu_command_ids.h"
#include "app/commands/command_registry.h"
#include "app/command_lists/program_panels.h"
#include "app/shell/frame_manager.h"
#include "app/tolbrent_app.h"
#include "core/a_path.h"
#include "document/preferences.h"
#include "document/undo_snapshots.h"
#include "platform/ui/menu.h"
#include "toolkit/window/vq_window.h"

namespace {

// A recent project's entry shows at most this many characters of the file name.
constexpr int kRecentEntryNameSize = 256;

// The Window menu's entries before the client's window list: About, Help and the separator the
// client adds; the workspace window's entry follows them.
constexpr int kWorkspaceEntryPosition = 3;

}  // namespace

// ---------------------------------------------------------------------------- the rules

std::vector<MenuItemState> computeMenuItemStates(const CommandRegistry& commands,
                                                 const UiContext& context) {
    std::vector<MenuItemState> out;
    out.reserve(commands.all().size());
    for (const CommandType* command : commands.all()) {
        if (command->menuItem != 0)
            out.push_back({command->menuItem, CommandRegistry::canRun(*command, context)});
    }
    return out;
}

std::string undoItemText(const char* verb, const char* stepName, const char* shortcut) {
    std::string text = verb;
    if (stepName && *stepName) {
        text += ' ';
        text += stepName;
    }
    text += '\t';
    text += shortcut;
    return text;
}

WindowMenuChecks computeWindowMenuChecks(int renderWindowCount, int activeRenderWindow) {
    WindowMenuChecks checks;
    checks.lastUnchecked = renderWindowCount + kWorkspaceEntryPosition;
    const bool renderWindowActive =
        activeRenderWindow >= 0 && activeRenderWindow < renderWindowCount;
    checks.checked = kWorkspaceEntryPosition + (renderWindowActive ? 1 + activeRenderWindow : 0);
    return checks;
}

void applyWindowMenuChecks(platform::Menu& windowMenu, const WindowMenuChecks& checks) {
    // Without the client's window list there is nothing to mark.
    if (!windowMenu.contains(menu_ids::kWorkspaceWindowEntry)) return;
    for (int position = 1; position <= checks.lastUnchecked; ++position)
        windowMenu.setFlagsAt(position, platform::MenuItemFlag::Checked, false);
    windowMenu.setFlagsAt(checks.checked, platform::MenuItemFlag::Checked, true);
}

int menuBarShift(const platform::Menu& bar) {
    return bar.count() > kMenuBarSubmenuCount ? 1 : 0;
}

void fillRecentScenesMenu(platform::Menu& menu, const std::vector<std::string>& paths) {
    for (int i = menu.count() - 1; i >= 0; --i)
        menu.removeAt(i);
    const int count = int(paths.size());
    for (int i = 0; i < count; ++i) {
        char name[kRecentEntryNameSize];
        APath(paths[size_t(i)].c_str()).getFileName(name, sizeof name);
        menu.insertItem(i, menu_ids::kFirstRecentScene + i, name);
    }
    if (count == 0) return;
    menu.appendSeparator();
    menu.appendItem(menu_ids::kFirstRecentScene + count, menu_ids::kClearRecentScenesText);
}

void fillPanelMenu(platform::Menu& menu, std::span<const PanelType> panels) {
    menu.clear();
    for (size_t i = 0; i < panels.size(); ++i)
        menu.appendItem(menu_ids::kFirstPanelItem + int(i), panels[i].menuText);
}

// ---------------------------------------------------------------------------- the application

namespace {

platform::Menu* frameMenuBar(TolbrentApp& app) {
    platform::Menu* bar = app.frameWindow ? platform::MenuBar::of(app.frameWindow) : nullptr;
    return bar ? bar : app.menuBar;
}

// Reads the five submenus from the bar at shift + 0 to 4 into the application's fields.
void readFrameSubmenus(TolbrentApp& app, platform::Menu& bar, int shift) {
    app.fileMenu = bar.submenuAt(shift + int(MenuSlot::File));
    app.editMenu = bar.submenuAt(shift + int(MenuSlot::Edit));
    app.objectMenu = bar.submenuAt(shift + int(MenuSlot::Object));
    app.panelMenu = bar.submenuAt(shift + int(MenuSlot::Panel));
    app.windowMenu = bar.submenuAt(shift + int(MenuSlot::Window));
}

}  // namespace

bool TolbrentApp::initMenus() {
    platform::Menu* bar = frameMenuBar(*this);
    if (!bar) return true;
    menuBar = bar;
    readFrameSubmenus(*this, *bar, 0);
    if (panelMenu) fillPanelMenu(*panelMenu, programPanels());
    return true;
}

bool TolbrentApp::updateMenus(int, int) {
    // Step 1: the window of the keyboard focus, through its windowed host.
    vqWindow* active = vqGetFocusHost();
    vqWindow* workspace = workspaceWindow();

    // Step 2: the submenus where they stand now.
    if (platform::Menu* bar = frameMenuBar(*this)) {
        menuBar = bar;
        readFrameSubmenus(*this, *bar, menuBarShift(*bar));
    } else {
        // Without a bar the submenus read before are gone with it.
        fileMenu = editMenu = objectMenu = panelMenu = windowMenu = nullptr;
    }
    recentMenu = fileMenu ? fileMenu->submenuAt(kRecentScenesEntry) : nullptr;

    stopPlaybackIfPlaying();

    if (recentMenu && preferences()) {
        std::vector<std::string> paths;
        for (int i = 0; i < preferences()->getRecentCount(); ++i)
            paths.emplace_back(preferences()->getRecentPath(i));
        fillRecentScenesMenu(*recentMenu, paths);
    }

    // Each item as its command can run, and Undo and Redo named after their steps.
    if (menuBar) {
        for (const MenuItemState& s : computeMenuItemStates(commands_, commandContext()))
            menuBar->enable(s.id, s.enabled);
        SceneX* document = documentScene();
        menuBar->setText(menu_ids::kUndo,
                         undoItemText("&Undo", document ? getSceneUndoName(*document) : "",
                                      "Ctrl+Z"));
        menuBar->setText(menu_ids::kRedo,
                         undoItemText("&Redo", document ? getSceneRedoName(*document) : "",
                                      "Ctrl+Y"));
    }
    if (!workspace) return true;

    // The Window menu's check mark follows the active window.
    if (windowMenu) {
        const int activeIndex = active ? renderWindows().indexOf(active) : -1;
        applyWindowMenuChecks(*windowMenu,
                              computeWindowMenuChecks(renderWindows().count(), activeIndex));
    }
    // The Panel menu checks the panels the workspace shows.
    if (panelMenu && frameManager_) {
        for (int position = 0; position < frameManager_->panelCount(); ++position)
            panelMenu->setFlagsAt(position, platform::MenuItemFlag::Checked,
                                  frameManager_->isPanelShown(frameManager_->panelIdAt(position)));
    }
    return true;
}
