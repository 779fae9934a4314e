#include "app/command_lists/scene_edits.h"

#include <vector>

#include "animation/anim_pose.h"
#include "animation/current_scene_animation.h"
#include "animation/current_segment.h"
#include "animation/orvik_track_manager.h"
#include "app/anim_controls/anim_command_steps.h"
#include "app/panels/object_creation_commands.h"
#include "app/views/tweak_warning.h"
#include "core/change_notices.h"
#include "core/scene_x.h"
#include "core/undo_history.h"
#include "document/scene_manager.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"
#include "render/scene_renderer.h"
#include "text/text_block.h"
#include "toolkit/dialogs/vq_alert.h"

namespace sceneedits {

namespace {

constexpr const char* kClearObjectsQuestion =
    "Are you sure you want to delete all objects in the scene?";
constexpr const char* kClearSceneQuestion =
    "Are you sure you want to delete everything in the scene?";
constexpr int kClearAnswerYes = 1;

// The one undo step of Reset Tweaks, over every track.
constexpr UndoAction kResetTweaksUndo{"Reset Tweaks", {}};

// Asked over the main window; true only for Yes (an alert refused while another shows is no).
bool userConfirmsClearing(const char* question) {
    return vqAlert(nullptr, question, "Yes", "No", nullptr, 0, "") == kClearAnswerYes;
}

}  // namespace

void changeSelection(OrvikObjectManager& objects, Selection selection) {
    switch (selection) {
        case Selection::all:
            objects.selectAll(true, false);
            break;
        case Selection::withInvisible:
            objects.selectAll(false, false);
            break;
        case Selection::none:
            objects.clearSelection();
            break;
    }
    objects.updateSelection(false);
}

void deleteSelection(OrvikObjectManager& objects) {
    objects.deleteSelection(OrvikObjectManager::EmptiedTracks::askFirst, true, true);
    objects.updateSelection(false);
}

bool clearObjects(OrvikSceneManager& document, OrvikObjectManager* objects) {
    if (!userConfirmsClearing(kClearObjectsQuestion)) return false;
    document.deleteAllObjects();
    if (objects) objects->updateSelection(false);
    return true;
}

bool userConfirmsClearingScene() {
    return userConfirmsClearing(kClearSceneQuestion);
}

bool createObject(OrvikObjectManager& objects, SceneX* scene, OrvikTrackManager* tracks, int kind,
                  bool newTrack) {
    newobjects::Options options;
    options.newTrack = newTrack;
    const int result = newobjects::createObjectOfKind(objects, scene, kind, options);
    if (result == newobjects::kNoSuchKind) return false;
    if (tracks) tracks->recomputeTracks(nullptr);
    objects.updateSelection(false);
    return true;
}

void placeSelection(OrvikSceneManager& document, OrvikObjectManager& objects,
                    OrvikTrackManager* tracks, Placement placement) {
    const std::vector<Object*> selected = objects.collectSelectedObjects();
    // Nothing selected: nothing to place, and the warning is kept for a gesture that tweaks.
    if (selected.empty()) return;
    if (showTweakWarningOnce(document, tracks)) return;
    const bool reset = placement == Placement::reset;
    if (reset) {
        objects.resetTransformOfSelection();
    } else {
        objects.moveSelectionToCenter(false);
    }
    if (tracks) {
        tracks->recordTweaks(false, true, false, nullptr, nullptr, true);
        // A reset shows itself even when the time stays where it is.
        tracks->goToTime(getSceneCurrentFrame(), reset, false, true);
        PtrArray<Object*> moved;
        for (Object* object : selected)
            moved.append(object);
        tracks->updateTracksForObjects(moved);
    }
    for (Object* object : selected)
        object->announceChange(ChangeKind::transform);
}

void openTextWindow(OrvikObjectManager& objects, SceneX& scene) {
    for (SceneMember* member : scene.getSelectionList()) {
        if (!getObjectTextBlock(member)) continue;
        if (objects.editTextOfObject(Object::fromMember(member))) return;
    }
    objects.createTextObject(nullptr, nullptr, false, 0, false);
}

void resetTweaksOfSelectedPoses(OrvikTrackManager& tracks, UiNotices* notices) {
    animcommands::syncMarkerToSegment(notices);
    animcommands::recordTracksUndo(kResetTweaksUndo);
    if (!findCurrentSegmentRow(tracks, nullptr)) return;
    animcommands::forEachSelectedSegment<AnimPose>(
        tracks, [&](AnimTrack& row, AnimTrack&, int index, AnimPose& pose) {
            pose.resetTweaks();
            recomputeFromSegment(tracks, &row, index);
        });
    animcommands::goToFrame(tracks, getSceneCurrentFrame());
    animcommands::announceTracksChanged();
}

bool hasBackgroundImage(OrvikSceneManager& document) {
    const ViewRenderParams& params = document.getRenderer().params;
    return params.useBackgroundImage != 0 && !params.backgroundImageMap.isEmpty();
}

void clearBackgroundImage(OrvikSceneManager& document) {
    document.setDefaultBackgroundImage(nullptr, nullptr, false);
    document.getRenderer().params.useBackgroundImage = 0;
    if (SceneX* scene = document.getDocumentScene()) scene->announce(ChangeKind::renderSettings);
}

}  // namespace sceneedits
