// The menus of the frame window's bar brought up to date before one opens: the enabling rules
// and the Window menu's check marks as functions of plain inputs, the recent-projects submenu
// rebuilt from the preferences, and TolbrentApp's initMenus and updateMenus, which read the
// inputs from the running program and apply the results.

#include "app/menu_state.h"

#include <algorithm>
#include <string>

#include "app/menu_command_ids.h"
#include "app/menu_dispatch.h"
#include "app/panels/orvik_material_panel.h"
#include "app/panels/vq_panel_child.h"
#include "app/shell/frame_manager.h"
#include "app/tolbrent_app.h"
#include "core/a_path.h"
#include "core/scene_x.h"
#include "document/preferences.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_object_manager.h"
#include "objects/extrusion/object_x.h"
#include "platform/ui/menu.h"
#include "text/text_block.h"
#include "toolkit/controls/vq_background_chooser.h"
#include "toolkit/window/vq_window.h"

namespace {

// A recent project's entry shows at most this many characters of the file name.
constexpr int kRecentEntryNameSize = 256;

// The Window menu's entries before the client's window list: About, Help and the separator the
// client adds; the workspace window's entry follows them.
constexpr int kWorkspaceEntryPosition = 3;

// The child control of the id among the window's direct children; null when none.
vqWindow* menuStateChildWithId(vqWindow* parent, int id) {
    struct Search {
        int id;
        vqWindow* found;
    } search{id, nullptr};
    parent->forEachChild(
        [](vqWindow* child, void* arg) {
            auto* s = static_cast<Search*>(arg);
            if (!s->found && child->getId() == s->id) s->found = child;
        },
        &search);
    return search.found;
}

}  // namespace

// ---------------------------------------------------------------------------- the rules

namespace {

void addWorkspaceRules(const MenuStateInputs& in, std::vector<MenuItemState>& out) {
    using namespace menu_ids;
    const MenuStateInputs::Targets& has = in.targets;
    const bool anySelected = in.selectedObjectCount > 0;
    out.insert(out.end(), {
                              {MenuSlot::Edit, kCut, in.editTargetCanCopy},
                              {MenuSlot::Edit, kCopy, in.editTargetCanCopy},
                              {MenuSlot::Edit, kPaste, in.editTargetCanPaste},
                              {MenuSlot::Edit, kClearBackground, in.backgroundImageSet},
                              {MenuSlot::Edit, kDelete, anySelected},
                              {MenuSlot::Edit, kDuplicate, anySelected},
                              {MenuSlot::Object, kResetObjectTransform, anySelected},
                              {MenuSlot::Object, kNumericTransform, anySelected},
                              {MenuSlot::Object, kConvertExtrusion,
                               in.currentIsExtruded && has.extrusionConversion},
                              {MenuSlot::Object, kConvertTextToOutlines,
                               in.currentShowsText},
                          });
}

// A command a panel carries out waits for its panel: whatever the rules above decide, it is
// greyed while the panel is not made.
void addPanelRule(const MenuStateInputs& in, std::vector<MenuItemState>& out) {
    using namespace menu_ids;
    struct Routed {
        IdRange ids;
        MenuSlot menu;
    };
    const Routed routed[] = {{kFileRange, MenuSlot::File},
                             {kEditRange, MenuSlot::Edit},
                             {kObjectRange, MenuSlot::Object},
                             {kPrimitiveRange, MenuSlot::Object},
                             {kPanelRange, MenuSlot::Panel}};
    for (const Routed& r : routed) {
        for (int id = r.ids.first; id <= r.ids.last; ++id) {
            const int panel = panelOfMenuCommand(id);
            if (panel < 0) continue;
            const bool made = panel < 32 && (in.panelsMade >> panel) & 1u;
            auto ruled = std::find_if(out.begin(), out.end(),
                                      [&](const MenuItemState& s) { return s.id == id; });
            if (ruled != out.end()) {
                ruled->enabled = ruled->enabled && made;
            } else {
                out.push_back({r.menu, id, made});
            }
        }
    }
}

}  // namespace

std::vector<MenuItemState> computeMenuItemStates(const MenuStateInputs& in) {
    using namespace menu_ids;
    const MenuStateInputs::Targets& has = in.targets;
    std::vector<MenuItemState> out = {
        {MenuSlot::File, kSavePicture, in.activeIsRenderWindow},
        {MenuSlot::File, kClose, !in.activeIsWorkspace},
        {MenuSlot::File, kSaveScene, true},
        {MenuSlot::File, kSaveSceneAs, true},
        {MenuSlot::Object, kImport3DModel, has.modelFiles},
        {MenuSlot::Object, kExport3DModel, has.modelFiles},
        {MenuSlot::Edit, kUndo, in.undoCount > 0},
        {MenuSlot::Edit, kRedo, in.redoCount > 0},
        // Greyed until the program has what they call.
        {MenuSlot::File, kCollectFiles, has.collectFiles},
        {MenuSlot::Object, kImportImageObject, has.imageImport},
        {MenuSlot::Object, kImportFolderOfImages, has.imageImport},
        {MenuSlot::Edit, kEditSegmentLabel, has.segmentLabel},
        {MenuSlot::File, kPreferences, has.preferencesDialog},
    };
    if (in.hasWorkspace) addWorkspaceRules(in, out);
    addPanelRule(in, out);
    return out;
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

platform::Menu* submenuOfSlot(TolbrentApp& app, MenuSlot slot) {
    switch (slot) {
        case MenuSlot::File: return app.fileMenu;
        case MenuSlot::Edit: return app.editMenu;
        case MenuSlot::Object: return app.objectMenu;
        case MenuSlot::Panel: return app.panelMenu;
        case MenuSlot::Window: return app.windowMenu;
    }
    return nullptr;
}

bool hasBackgroundImage(OrvikFrameManager* frames) {
    vqPanelChild* preview = frames ? frames->getPanel(menu_panel_ids::k3DPreview) : nullptr;
    if (!preview) return false;
    auto* chooser = dynamic_cast<vqBackgroundChooser*>(
        menuStateChildWithId(preview, menu_panel_ids::kBackgroundChooserControl));
    return chooser && chooser->getImageFile();
}

}  // namespace

bool TolbrentApp::initMenus() {
    platform::Menu* bar = frameMenuBar(*this);
    if (!bar) return true;
    menuBar = bar;
    readFrameSubmenus(*this, *bar, 0);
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

    // Gather what the rules read.
    MenuStateInputs in;
    in.activeIsWorkspace = active == workspace;
    in.activeIsRenderWindow = activeRenderWindow() != nullptr;
    if (SceneX* document = documentScene())
        getSceneUndoCounts(*document, in.undoCount, in.redoCount);
    in.hasWorkspace = workspace != nullptr;
    if (workspace) {
        vqWindow* focus = vqGetFocusWindow();
        vqWindow* editTarget = focus && focus->handlesEditCommands() ? focus : workspace;
        // The Material Editor's selection takes the clipboard commands before the objects.
        auto* editor = frameManager_ ? dynamic_cast<OrvikMaterialPanel*>(frameManager_->getPanel(
                                           OrvikMaterialPanel::kPanelId))
                                     : nullptr;
        in.editTargetCanCopy = (editor && editor->canCopy()) || editTarget->canCopy();
        in.editTargetCanPaste = (editor && editor->canPaste()) || editTarget->canPaste();
        in.backgroundImageSet = hasBackgroundImage(frameManager_.get());
        if (objectManager_) {
            in.selectedObjectCount = objectManager_->countSelectedObjects();
            // The cached current object counts only while the document still holds it.
            Object* current = objectManager_->primary();
            SceneX* document = documentScene();
            if (current && document && document->containsMember(current)) {
                in.currentIsExtruded = dynamic_cast<ObjectX*>(current) != nullptr;
                in.currentShowsText = getObjectTextBlock(current) != nullptr;
            }
        }
    }
    in.targets.modelFiles = objectManager_ != nullptr;
    // What enables the other greyed commands: the scene manager's collectFiles, the object
    // manager's importImageObjects and convertExtrusionKind, the track manager's
    // editSegmentLabel, the preferences dialog; none exists yet. The commands the panels carry
    // out (Convert Text To Outlines among them) wait for their panels.
    if (frameManager_) {
        for (int panelId = 0; panelId < OrvikFrameManager::kPanelIdCount; ++panelId) {
            if (frameManager_->getPanel(panelId)) in.panelsMade |= 1u << panelId;
        }
    }

    for (const MenuItemState& s : computeMenuItemStates(in)) {
        if (platform::Menu* menu = submenuOfSlot(*this, s.menu)) menu->enable(s.id, s.enabled);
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
        for (int panelId = 0; panelId < OrvikFrameManager::kPanelIdCount; ++panelId) {
            const int position = OrvikFrameManager::indexOfPanelId(panelId);
            if (position < 0) continue;
            panelMenu->setFlagsAt(position, platform::MenuItemFlag::Checked,
                                  frameManager_->isPanelShown(panelId));
        }
    }
    return true;
}
