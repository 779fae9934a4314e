// The Object Controls panel's commands on the scene as a whole, which the Edit and Object menus,
// the shortcut keys and the views send to the panel by id: selecting all, the invisible or
// nothing, making an object of a kind, Clear Objects and Clear Scene (each asked first), Reset
// Object Transform and Move To 3D Center (the first of them after a project opened only warns
// about tweaks), and Delete (which the Material Editor takes first while something is selected
// in it). The managers' operations record their own undo steps; the panel brings the selection's
// panels up to date afterwards.

#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "app/panels/object_creation_commands.h"
#include "app/panels/orvik_material_panel.h"
#include "app/panels/orvik_object_panel.h"
#include "app/shell/frame_manager.h"
#include "app/tolbrent_app.h"
#include "app/panels/tweak_warning.h"
#include "document/scene_manager.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"
#include "toolkit/dialogs/vq_alert.h"

namespace {

constexpr const char* kClearObjectsQuestion =
    "Are you sure you want to delete all objects in the scene?";
constexpr const char* kClearSceneQuestion =
    "Are you sure you want to delete everything in the scene?";
constexpr int kClearAnswerYes = 1;

// Asked over the main window; true only for Yes (an alert refused while another shows is no).
bool userConfirmsClearing(const char* question) {
    return vqAlert(nullptr, question, "Yes", "No", nullptr, 0, "") == kClearAnswerYes;
}

// The Material Editor while the program shows one, else null.
OrvikMaterialPanel* shownMaterialEditor() {
    TolbrentApp* app = getApp();
    OrvikFrameManager* frames = app ? app->frameManager() : nullptr;
    return frames ? dynamic_cast<OrvikMaterialPanel*>(frames->getPanel(OrvikMaterialPanel::kPanelId))
                  : nullptr;
}

}  // namespace

void OrvikObjectPanel::runSceneCommand(int id, int value, CommandState& state) {
    // The senders send a command once, with no notice before it.
    if (!managers_.objects || value == kBeforeChange) return;
    switch (id) {
        case kSelectionCommandId:
            changeSelection(value, state);
            return;
        case kCreateObjectCommandId:
            createObjectOfKind(value, state);
            return;
        case kClearObjectsCommandId:
            if (!scenes_ || !userConfirmsClearing(kClearObjectsQuestion)) return;
            scenes_->deleteAllObjects();
            state.selectionChanged = true;
            return;
        case kClearSceneCommandId:
            if (!userConfirmsClearing(kClearSceneQuestion)) return;
            if (TolbrentApp* app = getApp(); app && app->startNewProject())
                state.selectionChanged = true;
            return;
        case kResetTransformCommandId:
        case kMoveToCenterCommandId:
            placeSelection(id, state);
            return;
        case kDeleteCommandId:
            if (OrvikMaterialPanel* editor = shownMaterialEditor(); editor && editor->deleteSelection())
                return;
            managers_.objects->deleteSelection(OrvikObjectManager::EmptiedTracks::askFirst, true,
                                               true);
            state.selectionChanged = true;
            return;
        default:
            return;
    }
}

// The selection's panels hear of the new selection itself; nothing else changed for the others.
void OrvikObjectPanel::changeSelection(int value, CommandState& state) {
    OrvikObjectManager& objects = *managers_.objects;
    switch (value) {
        case kSelectAllValue:
            objects.selectAll(true, false);
            state.refreshOthers = false;
            break;
        case kDeselectAllValue:
            objects.clearSelection();
            state.refreshOthers = false;
            break;
        case kSelectInvisibleValue:
            objects.selectAll(false, false);
            state.refreshOthers = false;
            break;
        default:
            break;
    }
    state.selectionChanged = true;
}

void OrvikObjectPanel::createObjectOfKind(int kind, CommandState& state) {
    const int result = newobjects::createObjectOfKind(*managers_.objects, documentScene(), kind);
    if (result == newobjects::kNoSuchKind) return;
    state.selectionChanged = true;
    if (managers_.tracks) managers_.tracks->recomputeTracks(nullptr);
}

// The new placement becomes a tweak of the pose under the time marker; a reset shows itself even
// when the time stays where it is.
void OrvikObjectPanel::placeSelection(int id, CommandState& state) {
    OrvikObjectManager& objects = *managers_.objects;
    const std::vector<Object*> selected = objects.collectSelectedObjects();
    // Nothing selected: nothing to place, and the warning is kept for a gesture that tweaks.
    if (!scenes_ || selected.empty()) return;
    OrvikTrackManager* tracks = managers_.tracks;
    if (showTweakWarningOnce(*scenes_, tracks)) return;
    const bool reset = id == kResetTransformCommandId;
    if (reset) {
        objects.resetTransformOfSelection();
    } else {
        objects.moveSelectionToCenter(false);
    }
    for (Object* object : selected)
        state.note(object, ChangeKind::transform);
    if (!tracks) return;
    tracks->recordTweaks(false, true, false, nullptr, nullptr, true);
    tracks->goToTime(getSceneCurrentFrame(), reset, false, true);
}
