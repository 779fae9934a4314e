// The pose pages' editing commands (anim_pose_edits.h): the object pose page's arrangement, its
// action tabs and fragmentation, and the warp pose page, each applied to the current pose.

#include "app/anim_controls/anim_pose_edits.h"

#include <cmath>
#include <optional>

#include "animation/anim_path_action.h"
#include "animation/anim_pose.h"
#include "animation/anim_pose_settings.h"
#include "animation/anim_track.h"
#include "animation/anim_vis.h"
#include "animation/animation_services.h"
#include "animation/current_scene_animation.h"
#include "animation/current_segment.h"
#include "animation/fragmentation_params.h"
#include "animation/orvik_track_manager.h"
#include "app/anim_controls/anim_command_steps.h"
#include "app/anim_controls/anim_control_access.h"
#include "app/anim_controls/anim_pose_pages.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "app/anim_controls/pose_control_values.h"
#include "app/commands/ui_context.h"
#include "core/dag_node.h"
#include "core/scene_x.h"
#include "core/undo_history.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"
#include "objects/warps/warp_instance.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"

namespace animposeedits {
namespace {

using Panel = OrvikAnimControlPanel;
namespace ids = posecontrols;

constexpr UndoAction kArrangementUndo{"Pose Arrangement", {}};
constexpr UndoAction kMotionActionUndo{"Pose Action", {}};
constexpr UndoAction kVisibilityUndo{"Pose Visibility", {}};
constexpr UndoAction kWarpUndo{"Warp Settings", {}};
constexpr UndoAction kFragmentationUndo{"Fragmentation", {}};

// The ids of each edit, as closed ranges.
struct PoseEditRange {
    int first;
    int last;
    PoseEdit edit;
};
constexpr PoseEditRange kPoseEditRanges[] = {
    {10190, 10194, PoseEdit::arrangement},
    {ids::kShuffleId, ids::kShuffleId, PoseEdit::arrangement},
    {ids::kDistributeId, ids::kDistributeId, PoseEdit::arrangement},
    {10208, 10210, PoseEdit::arrangement},
    {10236, 10241, PoseEdit::arrangement},
    {10256, 10259, PoseEdit::arrangement},
    {10261, 10267, PoseEdit::arrangement},
    {ids::kDirectionId, ids::kDirectionId, PoseEdit::arrangement},
    {ids::kCommonRotationId, ids::kLocalRotationId, PoseEdit::arrangement},
    {10278, 10280, PoseEdit::actionTab},
    {ids::kActionId, ids::kActionId, PoseEdit::motionAction},
    {ids::kActionTimingId, ids::kCommonCenterId, PoseEdit::motionAction},
    {10301, 10303, PoseEdit::actionTab},
    {ids::kVisibilityId, ids::kVisibilityId, PoseEdit::visibilityAction},
    {ids::kVisibilityTimingId, ids::kVisibilityTimingId, PoseEdit::visibilityAction},
    {10310, 10312, PoseEdit::actionTab},
    {ids::kFragmentId, ids::kFragmentId, PoseEdit::fragmentationSwitch},
    {10315, 10315, PoseEdit::fragmentationOptions},
    {ids::kSliceIncreaseId, ids::kInnerDockId, PoseEdit::fragmentationValue},
    {10348, 10366, PoseEdit::warp},
};

// The warp page's ids whose change shows other controls.
constexpr int kWarpStyleId = 10348;
constexpr int kRippleBoxId = 10362;

// The segment the edits work on: the current one of the timeline, with its row and index.
struct EditedSegment {
    AnimTrack* row = nullptr;
    int index = -1;
    AnimTrackSegment* segment = nullptr;
    AnimPose* pose = nullptr;
};

EditedSegment currentSegment(OrvikTrackManager& tracks) {
    EditedSegment at;
    at.row = findCurrentSegmentRow(tracks, &at.index);
    at.segment = at.row ? at.row->getSegment(at.index) : nullptr;
    at.pose = dynamic_cast<AnimPose*>(at.segment);
    return at;
}

// The change starts an edit of its own: a drag's press, a toggle, a typed value, or a menu's
// choice (which the panel's routing leaves to the handler).
bool startsStep(const vqControlChange& change) {
    return Panel::opensEdit(change) || change.holds<vqMenuChoice>();
}

// The track brought up to date from the pose and the scene shown again at the current frame.
void settle(OrvikTrackManager& tracks, const EditedSegment& at) {
    recomputeFromSegment(tracks, at.row, at.index);
    animcommands::goToFrame(tracks, getSceneCurrentFrame());
}

// ---------------------------------------------------------------- the action tabs

enum class ActionTab { motion, visibility, fragmentation };

std::optional<ActionTab> tabOfButton(int id) {
    // Each tab's row of buttons holds, in order, the motion, visibility and fragmentation
    // buttons: 10278-10280 on the motion tab, 10301-10303 on the visibility tab, 10310-10312 on
    // the fragmentation tab.
    for (int first : {10278, 10301, 10310})
        if (id >= first && id <= first + 2) return ActionTab(id - first);
    return std::nullopt;
}

// One of the three tabs on show. The button of the tab on show does nothing: its tab stays.
void showActionTab(ObjectPosePage& page, ActionTab tab) {
    animaccess::setShown(page.motionTab.group, tab == ActionTab::motion);
    animaccess::setShown(page.visibilityTab.group, tab == ActionTab::visibility);
    animaccess::setShown(page.fragmentationTab.group, tab == ActionTab::fragmentation);
}

// ---------------------------------------------------------------- arrangement

bool applyArrangement(Panel& panel, OrvikTrackManager& tracks, const vqControlChange& change,
                      int value) {
    // A new distribution lays its own controls out before the page is read.
    if (change.id == ids::kDistributeId) panel.updatePoseDependentControls(true, false);
    const EditedSegment at = currentSegment(tracks);
    if (!at.pose) return false;
    if (startsStep(change)) animcommands::recordTracksUndo(kArrangementUndo);
    // A value typed into the Randomize field (a single change of the slider, not a drag's step)
    // asks the reader for a new scatter, as the value 1 does.
    const bool typedRandomize = change.id == ids::kRandomizeId &&
                                change.phase == vqChangePhase::single &&
                                change.holds<double>();
    AnimPoseSettings settings;
    panel.readPoseSettingsControls(settings, change.id, typedRandomize ? 1 : value);
    // The reader marks the seeds the command renews with 0; the others are the pose's. The
    // distribution keeps its seed too unless the reader drew one (a filled shape's scatter
    // slider): otherwise every other control would scatter a filled shape anew.
    const AnimPoseSettings& before = at.pose->getPoseSettings();
    if (settings.shuffleSeed != 0) settings.shuffleSeed = before.shuffleSeed;
    if (settings.randomizeSeed != 0) settings.randomizeSeed = before.randomizeSeed;
    if (settings.distributeSeed == 0) settings.distributeSeed = before.distributeSeed;
    at.pose->setPoseSettings(settings);
    settle(tracks, at);
    if (change.id == ids::kMoveXYZId) panel.updatePoseControls(at.pose);
    if (change.id == ids::kMoveId) {
        if (vqWindow* box = panel.objectPose().moveByNumbers) box->requestRedraw();
    }
    return true;
}

// ---------------------------------------------------------------- motion and visibility actions

bool applyMotionAction(Panel& panel, OrvikTrackManager& tracks, const vqControlChange& change) {
    // A new action brings the controls it uses in with their starting values.
    if (change.id == ids::kActionId) panel.updatePoseDependentControls(false, true);
    const EditedSegment at = currentSegment(tracks);
    if (!at.pose) return false;
    if (startsStep(change)) animcommands::recordTracksUndo(kMotionActionUndo);
    // A fresh record: its seed 0 keeps the pose's, the Action menu's 1 draws a new one.
    AnimPathAction action;
    panel.readPoseActionControls(action, change.id);
    at.pose->setPathAction(action);
    settle(tracks, at);
    return true;
}

bool applyVisibility(Panel& panel, OrvikTrackManager& tracks, const vqControlChange& change) {
    // The Timing is in use for the fades only.
    if (change.id == ids::kVisibilityId) panel.updatePoseDependentControls(false, true);
    const EditedSegment at = currentSegment(tracks);
    if (!at.pose) return false;
    if (startsStep(change)) animcommands::recordTracksUndo(kVisibilityUndo);
    AnimVis vis;
    panel.readPoseVisibilityAction(vis, change.id);
    at.pose->setVis(vis);
    settle(tracks, at);
    return true;
}

// ---------------------------------------------------------------- fragmentation

// The track's objects at the current frame, as the fragment cutter takes them; with cuttableOnly
// neither fragments nor nulls.
PtrArray<Object*> trackObjects(const AnimTrack& track, bool cuttableOnly) {
    PtrArray<DAGNode*> elements;
    track.collectElements(elements, getSceneCurrentFrame());
    PtrArray<Object*> objects;
    for (DAGNode* element : elements) {
        auto* object = dynamic_cast<Object*>(element);
        if (!object) continue;
        if (cuttableOnly &&
            (object->hasStateFlag(Object::kStateIsFragment) || object->isNullObject()))
            continue;
        objects.append(object);
    }
    return objects;
}

void recordFragmentationStep() {
    if (SceneX* scene = OrvikTrackManager::getScene())
        recordSceneUndo(*scene, true, kFragmentationUndo);
}

// The segment's settings become the track's (every segment carries the same), its objects are
// cut again by them and the scene is shown at the frame it was at.
void refragment(Panel& panel, OrvikTrackManager& tracks, const EditedSegment& at,
                const PtrArray<Object*>& objects) {
    const double frame = getSceneCurrentFrame();
    const FragmentationParams params = at.segment->getFragmentationParams();
    at.row->setFragmentationParams(params);
    animationServices().rebuildFragments(objects);
    panel.updatePoseControls(at.segment);
    tracks.recomputeTracks(at.row);
    animcommands::goToFrame(tracks, frame);
}

bool applyFragmentationSwitch(Panel& panel, OrvikTrackManager& tracks,
                              const vqControlChange& change) {
    const EditedSegment at = currentSegment(tracks);
    if (!at.segment) return false;
    vqCheckbox* box = panel.objectPose().fragmentationTab.fragmentationOn;
    // The box's own click says on or off; the options dialog's Apply sends the command with the
    // value 1, the settings already written into the segment.
    const int* sent = change.get<int>();
    const bool clicked = !(sent && *sent == 1);
    if (clicked) recordFragmentationStep();
    FragmentationParams& params = at.segment->getFragmentationParams();
    const bool on = clicked && box ? box->isChecked() : params.Enabled != 0;
    params.Enabled = on ? 1 : 0;
    animaccess::setChecked(box, on);
    refragment(panel, tracks, at, trackObjects(*at.row, false));
    return true;
}

bool applyFragmentationOptions(Panel& panel, OrvikTrackManager& tracks) {
    const EditedSegment at = currentSegment(tracks);
    UiContext* context = panel.commandContext();
    OrvikObjectManager* objects = context ? context->objects() : nullptr;
    if (!at.segment || !objects) return false;
    FragmentationParams edited = at.segment->getFragmentationParams();
    // The manager records the scene's undo step before the dialog runs.
    if (!objects->editFragmentation(trackObjects(*at.row, false), edited)) return false;
    edited.Enabled = 1;
    edited.TrackFrame = getSceneCurrentFrame();
    at.segment->getFragmentationParams() = edited;
    animaccess::setChecked(panel.objectPose().fragmentationTab.fragmentationOn, true);
    const PtrArray<Object*> cuttable = trackObjects(*at.row, true);
    refragment(panel, tracks, at, cuttable);
    // The objects that were cut are the selection the user goes on with.
    if (SceneX* scene = OrvikTrackManager::getScene()) {
        scene->clearSelection(true);
        for (Object* object : cuttable)
            scene->addToSelection(object, 1, true, true);
    }
    return true;
}

double capEdNumber(vqCapEd* field, double fallback) {
    vqEditField* edit = field ? field->getEditField() : nullptr;
    return edit ? edit->getFloat() : fallback;
}

bool applyFragmentationValue(Panel& panel, OrvikTrackManager& tracks,
                             const vqControlChange& change) {
    const EditedSegment at = currentSegment(tracks);
    if (!at.segment) return false;
    if (startsStep(change)) recordFragmentationStep();
    PoseFragmentationActionTab& tab = panel.objectPose().fragmentationTab;
    FragmentationParams& params = at.segment->getFragmentationParams();
    params.SliceIncrease = int32_t(std::trunc(capEdNumber(tab.increaseSlices, params.SliceIncrease)));
    for (int axis = 0; axis < 3; ++axis)
        params.CenterOffset[axis] =
            capEdNumber(tab.centerOffset[size_t(axis)], params.CenterOffset[axis]);
    if (tab.innerDock) params.SolidMtlIdx = tab.innerDock->getSelectedValue();
    refragment(panel, tracks, at, trackObjects(*at.row, false));
    return true;
}

// ---------------------------------------------------------------- warp

bool applyWarp(Panel& panel, OrvikTrackManager& tracks, const vqControlChange& change) {
    const EditedSegment at = currentSegment(tracks);
    WarpInstance* warp = at.pose ? at.pose->getAttachedBlock() : nullptr;
    if (!warp || at.row->getTrackType() != AnimTrack::kWarpTrack) return false;
    if (startsStep(change)) animcommands::recordTracksUndo(kWarpUndo);
    panel.readWarpControls(*warp);
    // The track-wide settings go to every pose of the track; the per-pose values stay each
    // pose's own.
    at.row->applyWarpInstance(*warp, false);
    if (change.id == kWarpStyleId || change.id == kRippleBoxId) panel.updatePoseControls(at.pose);
    settle(tracks, at);
    return true;
}

}  // namespace

PoseEdit poseEditOf(int id) {
    for (const PoseEditRange& range : kPoseEditRanges)
        if (id >= range.first && id <= range.last) return range.edit;
    return PoseEdit::none;
}

bool runPoseEdit(Panel& panel, PoseEdit edit, const vqControlChange& change) {
    OrvikTrackManager* tracks = panel.trackManager();
    const std::optional<int> value = Panel::commandValueOf(change);
    if (!tracks || !value) return false;
    // A typed value is held to what its slider offers before the page is read.
    animaccess::holdToRange(panel.findControlAs<vqSlider>(change.id));
    switch (edit) {
        case PoseEdit::actionTab:
            if (const std::optional<ActionTab> tab = tabOfButton(change.id))
                showActionTab(panel.objectPose(), *tab);
            return false;
        case PoseEdit::arrangement:
            return applyArrangement(panel, *tracks, change, *value);
        case PoseEdit::motionAction:
            return applyMotionAction(panel, *tracks, change);
        case PoseEdit::visibilityAction:
            return applyVisibility(panel, *tracks, change);
        case PoseEdit::fragmentationSwitch:
            return applyFragmentationSwitch(panel, *tracks, change);
        case PoseEdit::fragmentationOptions:
            return applyFragmentationOptions(panel, *tracks);
        case PoseEdit::fragmentationValue:
            return applyFragmentationValue(panel, *tracks, change);
        case PoseEdit::warp:
            return applyWarp(panel, *tracks, change);
        case PoseEdit::none:
            return false;
    }
    return false;
}

}  // namespace animposeedits
