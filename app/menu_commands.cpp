// The application's side of the commands (app/commands): the context it gives them, brought up
// to date before each run; the menu bar's and the accelerator table's ids run as the commands of
// those menu items; and what only the application does for a command (UiShell): the new
// project after the save question, the project opened from a path, the render window Save
// Picture acts on.

#include "app/commands/command_registry.h"
#include "app/render_windows/orvik_render_window.h"
#include "app/startup.h"
#include "app/tolbrent_app.h"
#include "document/preferences_file.h"
#include "document/project_file.h"
#include "document/scene_manager.h"
#include "toolkit/window/vq_window.h"

namespace {

// Every project the menus open or create, the replaced project's textures released.
ProjectOpenOptions menuProjectOpenOptions() {
    return TolbrentApp::projectOpenOptions(true);
}

}  // namespace

UiContext& TolbrentApp::commandContext() {
    commandContext_.document = sceneManager_.get();
    // The application's own record: filled once the managers are made, with or without a
    // started program.
    commandContext_.managers = &managers_;
    commandContext_.frames = frameManager_.get();
    commandContext_.commands = &commands_;
    commandContext_.keys = &keymap_;
    commandContext_.notices = &uiNotices_;
    commandContext_.focus = vqGetFocusWindow();
    commandContext_.shell = this;
    return commandContext_;
}

bool TolbrentApp::runMenuCommand(int id) {
    const CommandType* command = commands_.findByMenuItem(id);
    if (!command) return false;
    CommandRegistry::run(*command, commandContext());
    return true;
}

int TolbrentApp::openProjectFile(const char* path) {
    return sceneManager_ ? sceneManager_->openProject(path, menuProjectOpenOptions()) : -1;
}

bool TolbrentApp::startNewProject() {
    if (!askSaveChanges()) return false;
    if (sceneManager_) savePrefs(*sceneManager_);
    if (sceneManager_) sceneManager_->openProject(nullptr, menuProjectOpenOptions());
    currentFile = ProjectFileChoice{};
    return true;
}

OrvikRenderWindow* TolbrentApp::activeRenderWindow() {
    vqWindow* active = vqGetFocusHost();
    if (!active || renderWindows().indexOf(active) < 0) return nullptr;
    return dynamic_cast<OrvikRenderWindow*>(active);
}

