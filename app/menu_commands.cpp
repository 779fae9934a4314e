// The application's menu command handlers: where each command of the menu bar and of the
// accelerator table goes. Document operations go to the scene manager, clipboard commands to the
// window holding the keyboard focus (when it takes them) or to the workspace window, and most
// scene edits to a panel's own command entry, sent at once and only when that panel exists.

#include <cstddef>
#include <iterator>
#include <string>

#include "animation/orvik_track_manager.h"
#include "app/dialogs/selection_transform_dialog.h"
#include "app/menu_command_ids.h"
#include "app/menu_dispatch.h"
#include "app/panels/object_creation_commands.h"
#include "app/panels/orvik_material_panel.h"
#include "app/panels/orvik_object_panel.h"
#include "app/panels/vq_panel_child.h"
#include "app/render_windows/orvik_render_window.h"
#include "app/shell/frame_manager.h"
#include "app/tolbrent_app.h"

#include "app/panels/orvik_material_panel.h"
#include "core/a_file.h"
#include "core/file_kind.h"
#include "core/scene_x.h"
#include "document/preferences.h"
#include "document/preferences_file.h"
#include "document/project_file.h"
#include "document/scene_manager.h"
#include "document/scene_manager_services.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"
#include "platform/ui/window_focus.h"
#include "render/scene_renderer.h"
#include "text/text_block.h"
#include "toolkit/dialogs/vq_alert.h"
#include "toolkit/dialogs/vq_message.h"
#include "toolkit/window/vq_loops.h"
#include "toolkit/window/vq_window.h"
#include "toolkit/window/vq_window_proc.h"

namespace {

constexpr const char* kNoRenderWindowMessage =
    "\rA rendering window must be selected to save a picture.";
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

// A command a panel carries out: the menu id, the panel and what it is sent.
struct MenuPanelCommand {
    int menuId;
    int panelId;
    int command;
    int value;
};

constexpr MenuPanelCommand kFilePanelCommands[] = {
    {menu_ids::kRenderFrame, menu_panel_ids::kOutput, 11, 0},
    {menu_ids::kRenderMovie, menu_panel_ids::kOutput, 10, 0},
};

using ObjectControls = OrvikObjectPanel;
constexpr MenuPanelCommand kEditPanelCommands[] = {
    {menu_ids::kDelete, menu_panel_ids::kObjectControls, ObjectControls::kDeleteCommandId, 0},
    {menu_ids::kClearObjects, menu_panel_ids::kObjectControls,
     ObjectControls::kClearObjectsCommandId, 0},
    {menu_ids::kClearScene, menu_panel_ids::kObjectControls, ObjectControls::kClearSceneCommandId,
     0},
    {menu_ids::kClearBackground, menu_panel_ids::k3DPreview, 16, 0},
    {menu_ids::kSelectAll, menu_panel_ids::kObjectControls, ObjectControls::kSelectionCommandId,
     ObjectControls::kSelectAllValue},
    {menu_ids::kSelectInvisible, menu_panel_ids::kObjectControls,
     ObjectControls::kSelectionCommandId, ObjectControls::kSelectInvisibleValue},
    {menu_ids::kDeselectAll, menu_panel_ids::kObjectControls, ObjectControls::kSelectionCommandId,
     ObjectControls::kDeselectAllValue},
    {menu_ids::kMoveTo3DCenter, menu_panel_ids::kObjectControls,
     ObjectControls::kMoveToCenterCommandId, 0},
    {menu_ids::kMoveToNewTrack, menu_panel_ids::kAnimationTimeline, 10029, 10036},
    {menu_ids::kResetTweaks, menu_panel_ids::kAnimationControls, 10073, 0},
};

// The Object Controls panel's create command makes an object of the kind given as its value.
constexpr int kCreateObjectCommand = ObjectControls::kCreateObjectCommandId;
constexpr MenuPanelCommand kObjectPanelCommands[] = {
    {menu_ids::kResetObjectTransform, menu_panel_ids::kObjectControls,
     ObjectControls::kResetTransformCommandId, 0},
    {menu_ids::kCreate3DLathe, menu_panel_ids::kObjectControls, kCreateObjectCommand,
     newobjects::kLatheObject},
    {menu_ids::kCreateSphereKey, menu_panel_ids::kObjectControls, kCreateObjectCommand,
     newobjects::kSphereKey},
    {menu_ids::kCreate3DNull, menu_panel_ids::kObjectControls, kCreateObjectCommand,
     newobjects::kNull},
    {menu_ids::kImportIllustratorFile, menu_panel_ids::kObjectControls, kCreateObjectCommand,
     newobjects::kArtwork},
    {menu_ids::kConvertTextToOutlines, menu_panel_ids::kObjectControls,
     ObjectControls::kConvertToOutlinesId, 0},
};

// Every project the menus open or create, the replaced project's textures released.
ProjectOpenOptions menuProjectOpenOptions() {
    return TolbrentApp::projectOpenOptions(true);
}

void sendToMenuPanel(TolbrentApp& app, int panelId, int command, int value) {
    OrvikFrameManager* frames = app.frameManager();
    vqPanelChild* panel = frames ? frames->getPanel(panelId) : nullptr;
    if (panel) panel->sendCommand(command, value);
}

// Sends the table's command of the id; false when the table has none.
template <size_t N>
bool sendTabledPanelCommand(TolbrentApp& app, const MenuPanelCommand (&table)[N], int id) {
    for (const MenuPanelCommand& c : table) {
        if (c.menuId != id) continue;
        sendToMenuPanel(app, c.panelId, c.command, c.value);
        return true;
    }
    return false;
}

void writeMenuPreferences(TolbrentApp& app) {
    if (OrvikSceneManager* scenes = app.sceneManager()) savePrefs(*scenes);
}

// The Material Editor, which takes the Edit menu's clipboard commands and the Delete key before
// anything else while a channel, shader block or shader is selected in it; null without it.
OrvikMaterialPanel* materialEditorOf(TolbrentApp& app) {
    OrvikFrameManager* frames = app.frameManager();
    return frames ? dynamic_cast<OrvikMaterialPanel*>(frames->getPanel(OrvikMaterialPanel::kPanelId))
                  : nullptr;
}

// The window holding the keyboard focus when it takes the Edit menu's clipboard commands.
vqWindow* focusedEditWindow() {
    vqWindow* focus = vqGetFocusWindow();
    return focus && focus->handlesEditCommands() ? focus : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------- panels

namespace {

template <size_t N>
int panelInTable(const MenuPanelCommand (&table)[N], int id) {
    for (const MenuPanelCommand& c : table)
        if (c.menuId == id) return c.panelId;
    return -1;
}

}  // namespace

int panelOfMenuCommand(int id) {
    using namespace menu_ids;
    if (kPrimitiveRange.holds(id)) return menu_panel_ids::kObjectControls;
    if (kPanelRange.holds(id)) return OrvikFrameManager::panelIdAt(id - kFirstPanelItem);
    for (int panel : {panelInTable(kFilePanelCommands, id), panelInTable(kEditPanelCommands, id),
                      panelInTable(kObjectPanelCommands, id)}) {
        if (panel >= 0) return panel;
    }
    return -1;
}

// ---------------------------------------------------------------------------- File

bool TolbrentApp::startNewProject() {
    if (!askSaveChanges()) return false;
    writeMenuPreferences(*this);
    if (sceneManager_) sceneManager_->openProject(nullptr, menuProjectOpenOptions());
    currentFile = vqFileSpec();
    return true;
}

void TolbrentApp::onFileCommand(int id) {
    using namespace menu_ids;
    stopPlaybackIfPlaying();
    if (sendTabledPanelCommand(*this, kFilePanelCommands, id)) return;
    switch (id) {
        case kNewScene:
            startNewProject();
            return;
        case kOpenScene:
            if (askSaveChanges() && sceneManager_)
                sceneManager_->openProjectWithDialog(currentFile, false);
            return;
        case kClose: {
            vqWindow* focus = vqGetFocusWindow();
            if (!focus || renderWindows().indexOf(focus) < 0) return;
            renderWindows().removeRenderWindow(focus);
            delete focus;
            return;
        }
        case kSaveScene:
            if (sceneManager_) sceneManager_->saveProjectAs(currentFile, false, false);
            return;
        case kSaveSceneAs:
            if (sceneManager_) sceneManager_->saveProjectAs(currentFile, true, false);
            return;
        case kSavePicture: {
            OrvikRenderWindow* window = activeRenderWindow();
            if (!window) {
                vqMessage(kNoRenderWindowMessage, nullptr);
                return;
            }
            // Kinds without alpha are flattened over the project's background, as its renders
            // are.
            float background[4] = {0, 0, 0, 1};
            if (sceneManager_) {
                const ColorF& b = sceneManager_->getRenderer().params.backgroundColor;
                for (int i = 0; i < 4; ++i) background[i] = b[i];
            }
            if (window->saveWithDialog(kPictureKinds, int(std::size(kPictureKinds)),
                                       lastPictureKindIndex_, background) != 0)
                vqMessage(kSavePictureFailed, nullptr);
            return;
        }
        case kRevertToSaved: {
            if (vqAlert(nullptr, kRevertQuestion, "Yes", "No", nullptr, 0, "") != kRevertAnswerYes)
                return;
            // An untitled project has nothing saved to go back to.
            const std::string path = currentFile.path;
            if (path.empty() || !sceneManager_) return;
            sceneManager_->openProject(path.c_str(), menuProjectOpenOptions());
            return;
        }
        case kCollectFiles:
            // Collecting the project's files into a folder comes with the scene manager's
            // collectFiles; the menu greys the command until then.
            return;
        case kPreferences:
            showPreferencesDialog();
            return;
        case kExit:
            if (!askSaveChanges()) return;
            writeMenuPreferences(*this);
            vqEndLoop();
            return;
        default:
            return;
    }
}

OrvikRenderWindow* TolbrentApp::activeRenderWindow() {
    vqWindow* active = vqGetFocusHost();
    if (!active || renderWindows().indexOf(active) < 0) return nullptr;
    return dynamic_cast<OrvikRenderWindow*>(active);
}

// ---------------------------------------------------------------------------- Open Recent Scenes

void TolbrentApp::onRecentSceneCommand(int id) {
    stopPlaybackIfPlaying();
    if (!preferences()) return;
    const int index = id - menu_ids::kFirstRecentScene;
    const int count = preferences()->getRecentCount();
    if (index < 0 || index > count) return;
    if (index == count) {
        preferences()->clearRecent();
        writeMenuPreferences(*this);
        return;
    }
    const std::string path = preferences()->getRecentPath(index);
    if (!askSaveChanges()) return;
    writeMenuPreferences(*this);

    AFile file(path.c_str());
    if (file.openRead(kRecentProbeBufferSize) != 0) {
        vqMessage((kUnableToOpenRecent + path).c_str(), nullptr);
        // Saving the document just now may have moved the entries: the path is dropped, not
        // whatever stands at its former place.
        for (int i = 0; i < preferences()->getRecentCount(); ++i) {
            if (path == preferences()->getRecentPath(i)) {
                preferences()->removeRecent(i);
                break;
            }
        }
        return;
    }
    file.close();
    currentFile = vqFileSpec(path.c_str());
    if (!sceneManager_) return;
    // A project that did not open leaves a new untitled document, which must not be saved over
    // the file it failed to read.
    if (sceneManager_->openProject(path.c_str(), menuProjectOpenOptions()) != 0)
        currentFile = vqFileSpec();
}

// ---------------------------------------------------------------------------- Edit

void TolbrentApp::onEditCommand(int id) {
    using namespace menu_ids;
    stopPlaybackIfPlaying();
    if (takenByMaterialEditor(id)) return;
    if (sendTabledPanelCommand(*this, kEditPanelCommands, id)) return;
    vqWindow* workspace = workspaceWindow();
    vqWindow* focus = focusedEditWindow();
    switch (id) {
        case kUndo:
            if (sceneManager_) sceneManager_->undo();
            return;
        case kRedo:
            if (sceneManager_) sceneManager_->redo();
            return;
        case kCut:
            if (focus && focus->cut()) return;
            if (workspace) workspace->cut();
            return;
        case kCopy:
            if (focus && focus->copy()) return;
            if (workspace) workspace->copy();
            return;
        case kPaste:
            // Shift turns a plain paste into a paste on a new layer, whatever has the focus.
            if (vqIsShiftKeyDown()) {
                if (workspace) workspace->paste(false, true);
                return;
            }
            if (focus && focus->paste(false, false)) return;
            if (workspace) workspace->paste(false, false);
            return;
        case kPasteOnNewLayer:
            if (workspace) workspace->paste(false, true);
            return;
        case kDuplicate:
            if (focus && focus->duplicate()) return;
            // Duplicating the selected objects is the workspace window's own, which comes with
            // the workspace window class; the plain window of today has nothing to duplicate.
            return;
        case kEditSegmentLabel:
            // Naming a segment comes with the track manager's segment labels; the menu greys the
            // command until then.
            return;
        default:
            return;
    }
}

bool TolbrentApp::takenByMaterialEditor(int id) {
    using namespace menu_ids;
    OrvikMaterialPanel* editor = materialEditorOf(*this);
    if (!editor) return false;
    switch (id) {
        case kCut:
            return editor->cut();
        case kCopy:
            return editor->copy();
        case kPaste:
            return !vqIsShiftKeyDown() && editor->paste(false, false);
        case kDuplicate:
            return editor->duplicate();
        case kDelete:
            return editor->deleteSelection();
        default:
            return false;
    }
}

// ---------------------------------------------------------------------------- Object

void TolbrentApp::onObjectCommand(int id) {
    using namespace menu_ids;
    stopPlaybackIfPlaying();
    if (kPrimitiveRange.holds(id)) {
        sendToMenuPanel(*this, menu_panel_ids::kObjectControls, kCreateObjectCommand,
                        newobjects::kFirstPrimitive + (id - kFirstPrimitive));
        return;
    }
    if (id == kNumericTransform) {
        if (objectManager_) editSelectionTransform(*objectManager_, workspaceWindow());
        return;
    }
    if (id == kCreate3DText) {
        openTextWindow();
        return;
    }
    if (id == kImport3DModel || id == kExport3DModel) {
        // What the Object Controls panel's create command does for them, and what Ctrl+I in the
        // workspace window does: they need nothing of the panel, so the menu does not wait for
        // one.
        if (objectManager_)
            newobjects::createObjectOfKind(
                *objectManager_, documentScene(),
                id == kImport3DModel ? newobjects::kModelImport : newobjects::kModelExport);
        if (id == kImport3DModel && trackManager_) trackManager_->recomputeTracks(nullptr);
        return;
    }
    // Importing images as objects and converting between vector and lathe objects come with the
    // object manager's importers and conversion; the menu greys those commands until then
    // (kImportImageObject, kImportFolderOfImages, kConvertExtrusion).
    sendTabledPanelCommand(*this, kObjectPanelCommands, id);
}

// The 3D text window on the selected text object's text, or on a new text when no text object
// is selected.
void TolbrentApp::openTextWindow() {
    SceneX* document = documentScene();
    if (!objectManager_ || !document) return;
    for (SceneMember* member : document->getSelectionList()) {
        if (!getObjectTextBlock(member)) continue;
        if (objectManager_->editTextOfObject(Object::fromMember(member))) return;
    }
    objectManager_->createTextObject(nullptr, nullptr, false, 0, false);
}

// ---------------------------------------------------------------------------- Panel

void TolbrentApp::onPanelCommand(int id) {
    if (!frameManager_) return;
    const int panelId = OrvikFrameManager::panelIdAt(id - menu_ids::kFirstPanelItem);
    if (panelId >= 0) frameManager_->togglePanel(panelId);
}

// ---------------------------------------------------------------------------- Window

void TolbrentApp::onWindowCommand(int id) {
    using namespace menu_ids;
    if (id == kAbout) {
        showAbout();
        return;
    }
    if (id == kHelp) {
        showHelp();
        return;
    }
    stopPlaybackIfPlaying();
    if (id == kWorkspaceWindowEntry) {
        vqWindow* workspace = workspaceWindow();
        platform::Win* native = workspace ? workspace->getNativeHandle() : nullptr;
        if (!native) return;
        platform::setFocus(native);
        platform::setForeground(native);
        return;
    }
    vqWindow* window = renderWindows().at(id - kFirstRenderWindowEntry);
    if (!window) return;
    platform::setFocus(window->getNativeHandle());
    window->setKeyboardFocus(window);
}
