// The File menu's commands and the Open Recent Scenes entries: the project opened, saved,
// reverted and replaced through the scene manager, with the application's save question first;
// the focused render window closed or its picture saved; the final renders of OutputRenders.

#include <iterator>
#include <string>

#include "app/commands/command_family.h"
#include "app/command_lists/command_lists.h"
#include "app/command_lists/command_steps.h"
#include "app/commands/command_registry.h"
#include "app/commands/menu_command_ids.h"
#include "app/panels/preview_3d_command_ids.h"
#include "app/panels/output_renders.h"
#include "app/render_windows/orvik_render_window.h"
#include "app/shell/document_saving.h"
#include "app/shell/render_window_registry.h"
#include "core/a_file.h"
#include "core/file_kind.h"
#include "core/keyboard_state.h"
#include "document/preferences.h"
#include "document/preferences_file.h"
#include "document/scene_manager.h"
#include "document/scene_manager_services.h"
#include "render/scene_renderer.h"
#include "toolkit/dialogs/vq_alert.h"
#include "toolkit/dialogs/vq_message.h"
#include "toolkit/window/vq_loops.h"
#include "toolkit/window/vq_window.h"

namespace {

using commandsteps::afterStoppingPlayback;
using commandsteps::notYetAvailable;

constexpr const char* kSavePictureFailed = "\rError saving picture to file.";
// The kinds Save Picture offers, in the order of its type list.
constexpr int kPictureKinds[] = {kFileKindPng,  kFileKindTarga, kFileKindJpeg,
                                 kFileKindJpeg2000, kFileKindBmp, kFileKindTiff};
constexpr const char* kRevertQuestion =
    "\rAre you sure you want to revert to the last saved scene?\r\rAny unsaved changes will be "
    "lost.";
constexpr const char* kUnableToOpenRecent = "\rUnable to open:\r";
constexpr int kRevertAnswerYes = 1;
// A recent project is first tried for reading with a buffer of this size.
constexpr int kRecentProbeBufferSize = 512000;

void writePreferences(const UiContext& c) {
    if (c.document) savePrefs(*c.document);
}

bool hasProject(const UiContext& c) {
    return c.document && c.shell;
}

// The render window Save Picture acts on: the window holding the keyboard focus (its windowed
// host), as for Close, when it is a listed render window; null otherwise.
OrvikRenderWindow* activeRenderWindow(const UiContext& c) {
    vqWindow* active = c.focusHost();
    RenderWindowRegistry* windows = c.renderWindows();
    if (!active || !windows || windows->indexOf(active) < 0) return nullptr;
    return dynamic_cast<OrvikRenderWindow*>(active);
}

// ---------------------------------------------------------------------------- the project

void newScene(UiContext& c) {
    c.shell->startNewProject();
}

void openScene(UiContext& c) {
    if (c.shell->askSaveChanges()) c.document->openProjectWithDialog(c.shell->projectFile(), false);
}

void saveScene(UiContext& c) {
    saveDocument(*c.document, c.shell->projectFile(), false, c.renderWindows());
}

void saveSceneAs(UiContext& c) {
    saveDocument(*c.document, c.shell->projectFile(), true, c.renderWindows());
}

void collectFiles(UiContext& c) {
    c.document->collectFiles(c.shell->projectFile());
}

void revertToSaved(UiContext& c) {
    if (vqAlert(nullptr, kRevertQuestion, "Yes", "No", nullptr, 0, "") != kRevertAnswerYes) return;
    // An untitled project has nothing saved to go back to.
    const std::string path = c.shell->projectFile().path;
    if (!path.empty()) c.shell->openProjectFile(path.c_str());
}

void exitProgram(UiContext& c) {
    if (!c.shell->askSaveChanges()) return;
    writePreferences(c);
    vqEndLoop();
}

void showPreferences(UiContext&) {
    showPreferencesDialog();
}

// ---------------------------------------------------------------------------- windows and renders

// Close: the focused window, when it is one of the render windows; the workspace is never closed.
bool canClose(const UiContext& c) {
    return c.focusHost() != c.workspace();
}

void closeWindow(UiContext& c) {
    RenderWindowRegistry* windows = c.renderWindows();
    vqWindow* focus = c.focus;
    if (!focus || !windows || windows->indexOf(focus) < 0) return;
    windows->removeRenderWindow(focus);
    delete focus;
}

bool canSavePicture(const UiContext& c) {
    return activeRenderWindow(c) != nullptr;
}

void savePicture(UiContext& c) {
    OrvikRenderWindow* window = activeRenderWindow(c);
    if (!window || !c.shell) return;
    // Kinds without alpha are flattened over the project's background, as its renders are.
    float background[4] = {0, 0, 0, 1};
    if (c.document) {
        const ColorF& b = c.document->getRenderer().params.backgroundColor;
        for (int i = 0; i < 4; ++i) background[i] = b[i];
    }
    if (window->saveWithDialog(kPictureKinds, int(std::size(kPictureKinds)),
                               c.shell->lastPictureKindIndex(), background) != 0)
        vqMessage(kSavePictureFailed, nullptr);
}

bool canRender(const UiContext& c) {
    return c.outputRenders() != nullptr;
}

void renderFrame(UiContext& c) {
    c.outputRenders()->request(OutputRenders::Kind::frame);
}

// Ctrl+Shift is the test render key: the 3D Preview's Render Test of the main camera's view
// (while a render runs, the key stops it as Render Movie does).
void renderMovie(UiContext& c) {
    const HeldKeys held = heldKeys();
    const bool testRender = held.control && held.shift;
    if (testRender && !c.outputRenders()->isRendering()) {
        if (c.commands) c.commands->run(preview3dcommands::kRenderTestMainCamera, c);
        return;
    }
    c.outputRenders()->request(OutputRenders::Kind::movie, testRender);
}

constexpr CommandType kFileCommands[] = {
    {"file.new", "New Scene", menu_ids::kNewScene, &hasProject, &afterStoppingPlayback<&newScene>},
    {"file.open", "Open Scene", menu_ids::kOpenScene, &hasProject, &afterStoppingPlayback<&openScene>},
    {"file.close", "Close", menu_ids::kClose, &canClose, &afterStoppingPlayback<&closeWindow>},
    {"file.save", "Save Scene", menu_ids::kSaveScene, &hasProject, &afterStoppingPlayback<&saveScene>},
    {"file.saveAs", "Save Scene As", menu_ids::kSaveSceneAs, &hasProject, &afterStoppingPlayback<&saveSceneAs>},
    {"file.savePicture", "Save Picture", menu_ids::kSavePicture, &canSavePicture,
     &afterStoppingPlayback<&savePicture>},
    {"file.revert", "Revert to Saved", menu_ids::kRevertToSaved, &hasProject, &afterStoppingPlayback<&revertToSaved>},
    {"file.collectFiles", "Collect Files", menu_ids::kCollectFiles, &hasProject, &afterStoppingPlayback<&collectFiles>},
    {"file.renderFrame", "Render Frame", menu_ids::kRenderFrame, &canRender, &afterStoppingPlayback<&renderFrame>},
    {"file.renderMovie", "Render Movie", menu_ids::kRenderMovie, &canRender, &afterStoppingPlayback<&renderMovie>},
    // The preferences dialog is still to come; greyed until then.
    {"file.preferences", "Preferences", menu_ids::kPreferences, &notYetAvailable, &afterStoppingPlayback<&showPreferences>},
    {"file.exit", "Exit", menu_ids::kExit, &hasProject, &afterStoppingPlayback<&exitProgram>},
};

// ---------------------------------------------------------------------------- Open Recent Scenes

// Entry i of n recent projects is the menu item kFirstRecentScene + i; the entry that empties
// the list is kFirstRecentScene + n. The list holds at most kMaxRecentProjects, so kRecentSlots
// entries serve every length.
using menu_ids::kFirstRecentScene;
constexpr size_t kRecentSlots = 11;

// The entry of slot `index`: a project to open, or the list's end to empty it.
void openRecentEntry(UiContext& c, int index) {
    OrvikPrefs& prefs = *c.preferences();
    const int count = prefs.getRecentCount();
    if (index < 0 || index > count) return;
    if (index == count) {
        prefs.clearRecent();
        writePreferences(c);
        return;
    }
    const std::string path = prefs.getRecentPath(index);
    if (!c.shell->askSaveChanges()) return;
    writePreferences(c);

    AFile file(path.c_str());
    if (file.openRead(kRecentProbeBufferSize) != 0) {
        vqMessage((kUnableToOpenRecent + path).c_str(), nullptr);
        // Saving the document just now may have moved the entries: the path is dropped, not
        // whatever stands at its former place.
        for (int i = 0; i < prefs.getRecentCount(); ++i) {
            if (path == prefs.getRecentPath(i)) {
                prefs.removeRecent(i);
                break;
            }
        }
        return;
    }
    file.close();
    c.shell->projectFile() = ProjectFileChoice::at(path.c_str());
    // A project that did not open leaves a new untitled document, which must not be saved over
    // the file it failed to read.
    if (c.shell->openProjectFile(path.c_str()) != 0) c.shell->projectFile() = ProjectFileChoice{};
}

template <size_t I>
bool hasRecentEntry(const UiContext& c) {
    return hasProject(c) && c.preferences() && int(I) <= c.preferences()->getRecentCount();
}

template <size_t I>
void openRecent(UiContext& c) {
    openRecentEntry(c, int(I));
}

template <size_t I>
inline constexpr commandfamily::Text kRecentId = commandfamily::numbered("file.openRecent.", I + 1);

constexpr auto kRecentCommands = commandfamily::rows<kRecentSlots>([]<size_t I>() {
    return CommandType{kRecentId<I>.chars, "Open Recent Scene", kFirstRecentScene + int(I),
                       &hasRecentEntry<I>, &afterStoppingPlayback<&openRecent<I>>};
});

}  // namespace

std::span<const CommandType> fileCommands() {
    return kFileCommands;
}

std::span<const CommandType> recentSceneCommands() {
    return kRecentCommands;
}
