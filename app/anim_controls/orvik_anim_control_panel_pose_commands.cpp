// The Animation Controls panel's pose commands: what the pose side's buttons and menus do to the
// segments selected in the timeline. Every command first brings the time marker to the current
// segment; each change is one undo step over every track (taken where the control's change
// opens an edit, or with the change for buttons and menus); after it the scene is
// evaluated again and the views hear that the tracks changed.
//
// Built here: the three pose buttons (Remove Tweaks, Reset Pose and Reset All, which act on every
// selected pose), the parenting menu (the current segment and those after it, or with Shift the
// selected run, take the chosen parent) and the preset menus' undo step. The pose pages' editing
// controls (arrangement, action tabs, fragmentation, warp) go on to anim_pose_edits.cpp.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "animation/anim_pose.h"
#include "animation/anim_scene_lookup.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/current_segment.h"
#include "animation/orvik_track_manager.h"
#include "animation/segment_parent_lookup.h"
#include "animation/track_rows.h"
#include "app/anim_controls/anim_command_steps.h"
#include "app/anim_controls/anim_parent_menus.h"
#include "app/anim_controls/anim_pose_edits.h"
#include "app/anim_controls/anim_segment_panes.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/layers/orvik_layer_list.h"
#include "app/panels/orvik_anim_timeline_panel.h"
#include "core/dag_node.h"
#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "core/undo_history.h"
#include "core/user_messages.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "dynamics/warp_fitting.h"
#include "objects/warps/warp_instance.h"
#include "toolkit/controls/vq_menu.h"

namespace {

// The undo steps of the pose commands, each over every track: the tracks a restore gives back
// announce themselves.
constexpr UndoAction kRemoveTweaksUndo{"Remove Tweaks", {}};
constexpr UndoAction kResetPoseUndo{"Reset Pose", {}};
constexpr UndoAction kResetAllUndo{"Reset All", {}};
constexpr UndoAction kPoseParentUndo{"Pose Parent", {}};
constexpr UndoAction kPosePresetUndo{"Pose Preset", {}};
constexpr UndoAction kFragmentationPresetUndo{"Fragmentation Preset", {}};

// What a pose command does, by its id.
enum class PoseCommandBranch {
    removeTweaks,
    parenting,
    resetPose,
    resetAll,
    posePresets,
    poseActionPresets,
    fragmentationPresets,
    // The pose pages' editing controls (anim_pose_edits.h), and 10092, which no control sends.
    poseEdit,
};
struct PoseCommandRoute {
    int id;
    PoseCommandBranch branch;
};
constexpr PoseCommandRoute kPoseCommandRoutes[] = {
    {kRemoveTweaksId, PoseCommandBranch::removeTweaks},
    {kPoseParentMenuId, PoseCommandBranch::parenting},
    {kResetPoseId, PoseCommandBranch::resetPose},
    {kResetAllId, PoseCommandBranch::resetAll},
    {10330, PoseCommandBranch::posePresets},
    {10331, PoseCommandBranch::poseActionPresets},
    {10313, PoseCommandBranch::fragmentationPresets},
};

PoseCommandBranch poseCommandBranchOf(int id) {
    for (const PoseCommandRoute& route : kPoseCommandRoutes)
        if (route.id == id) return route.branch;
    return PoseCommandBranch::poseEdit;
}

// Each selected pose of each row, rows from the top, segments in order.
template <typename Visit>
void forEachSelectedPose(OrvikTrackManager& tracks, Visit visit) {
    animcommands::forEachSelectedSegment<AnimPose>(tracks, visit);
}

// The track holding the node as its node or one of its elements; null.
AnimTrack* trackHoldingNode(const DAGNode* node) {
    PtrArray<AnimTrack*> tracks;
    for (AnimTrack* track : OrvikTrackManager::collectSceneTracks(tracks))
        if (track->getTrackNode() == node || track->containsNode(node, nullptr, -1.0)) return track;
    return nullptr;
}

// The tracks whose nodes some segment of the track is parented to.
std::vector<AnimTrack*> parentTracksOf(const AnimTrack& track) {
    std::vector<AnimTrack*> parents;
    for (const AnimTrackSegment* segment : track.getSegments()) {
        const DAGNode* parent = animlookup::parentNodeOf(segment);
        if (AnimTrack* holder = parent ? trackHoldingNode(parent) : nullptr) parents.push_back(holder);
    }
    return parents;
}

// Whether the node moves with the track: it or one of its ancestors is held by the track, or by
// a track whose segments follow (through any chain of parents) the track.
bool parentWouldMakeLoop(const DAGNode* parent, const AnimTrack& track) {
    std::vector<AnimTrack*> pending;
    for (const DAGNode* at = parent; at; at = at->getParent())
        if (AnimTrack* holder = trackHoldingNode(at)) pending.push_back(holder);
    std::vector<const AnimTrack*> seen;
    while (!pending.empty()) {
        AnimTrack* next = pending.back();
        pending.pop_back();
        if (next == &track) return true;
        if (std::find(seen.begin(), seen.end(), next) != seen.end()) continue;
        seen.push_back(next);
        for (AnimTrack* up : parentTracksOf(*next))
            pending.push_back(up);
    }
    return false;
}

}  // namespace

bool OrvikAnimControlPanel::onPoseCommand(const vqControlChange& change, bool shiftDown) {
    announceToPanels(UiNotice{.kind = UiNotice::Kind::segmentEditStarts});
    OrvikTrackManager* tracks = trackManager();
    switch (poseCommandBranchOf(change.id)) {
        case PoseCommandBranch::removeTweaks:
            animcommands::recordTracksUndo(kRemoveTweaksUndo);
            if (tracks) removeTweaksOfSelectedPoses(*tracks);
            break;
        case PoseCommandBranch::resetPose:
            animcommands::recordTracksUndo(kResetPoseUndo);
            if (tracks) resetSelectedPoses(*tracks);
            break;
        case PoseCommandBranch::resetAll:
            animcommands::recordTracksUndo(kResetAllUndo);
            if (tracks) resetSelectedPosesWhole(*tracks);
            break;
        case PoseCommandBranch::parenting:
            // The choice records its own undo step, once it is known to be allowed.
            if (const std::optional<int> value = commandValueOf(change); tracks && value)
                parentCurrentSegments(*tracks, *value, shiftDown, false);
            break;
        case PoseCommandBranch::posePresets:
            runPresetCommand(change,
                             [] { animcommands::recordTracksUndo(kPosePresetUndo); });
            break;
        case PoseCommandBranch::poseActionPresets:
            runPresetCommand(change,
                             [] { animcommands::recordTracksUndo(kPosePresetUndo); });
            break;
        case PoseCommandBranch::fragmentationPresets:
            runPresetCommand(change, [] {
                if (SceneX* scene = OrvikTrackManager::getScene())
                    recordSceneUndo(*scene, true, kFragmentationPresetUndo);
            });
            break;
        case PoseCommandBranch::poseEdit:
            if (animposeedits::runPoseEdit(*this, animposeedits::poseEditOf(change.id), change))
                animcommands::announceTracksChanged();
            break;
    }
    return false;
}

void OrvikAnimControlPanel::removeTweaksOfSelectedPoses(OrvikTrackManager& tracks) {
    int currentIndex = -1;
    AnimTrack* currentRow = findCurrentSegmentRow(tracks, &currentIndex);
    if (!currentRow) return;
    forEachSelectedPose(tracks, [&](AnimTrack& row, AnimTrack&, int index, AnimPose& pose) {
        pose.resetTweaks();
        recomputeFromSegment(tracks, &row, index);
    });
    updatePoseControls(currentRow->getSegment(currentIndex));
    animcommands::goToFrame(tracks, getSceneCurrentFrame());
    animcommands::announceTracksChanged();
}

void OrvikAnimControlPanel::resetSelectedPoses(OrvikTrackManager& tracks) {
    if (!findCurrentSegmentRow(tracks, nullptr)) return;
    // A warp is fitted to the objects of the nearest object track above its own.
    AnimTrack* objectTrackAbove = nullptr;
    int objectTrackRow = -1;
    bool warpRefitted = false;
    forEachSelectedPose(tracks, [&](AnimTrack& row, AnimTrack& track, int index, AnimPose& pose) {
        const int rowIndex = tracks.getRowIndex(&row);
        for (int r = objectTrackRow + 1; r <= rowIndex; ++r) {
            AnimTrack* above = tracks.getRowTrack(r) ? tracks.getRowTrack(r) : nullptr;
            if (above && above->getTrackType() == AnimTrack::kObjectTrack) objectTrackAbove = above;
        }
        objectTrackRow = rowIndex;
        if (track.getTrackType() == AnimTrack::kObjectTrack) {
            pose.resetLayoutBlocks();
            pose.getPathAction().resetToDefaults();
            pose.resetTweaks();
        } else if (track.getTrackType() == AnimTrack::kWarpTrack && pose.getAttachedBlock() &&
                   objectTrackAbove && objectTrackAbove != &track) {
            // Without an object track above, the warp keeps its size: there is nothing to fit
            // it to.
            WarpInstance& warp = *pose.getAttachedBlock();
            fitWarpToTrack(warp, *objectTrackAbove);
            track.applyWarpInstance(warp, false);
            warpRefitted = true;
        }
        updatePoseControls(&pose);
        updatePoseDependentControls(false, false);
        recomputeFromSegment(tracks, &row, index);
    });
    // The timeline re-attaches the warp of its selected row to the track above it.
    if (warpRefitted) announceToPanels(UiNotice{.kind = UiNotice::Kind::warpRefitted});
    animcommands::goToFrame(tracks, getSceneCurrentFrame());
    animcommands::announceTracksChanged();
}

void OrvikAnimControlPanel::resetSelectedPosesWhole(OrvikTrackManager& tracks) {
    if (!findCurrentSegmentRow(tracks, nullptr)) return;
    forEachSelectedPose(tracks, [&](AnimTrack& row, AnimTrack&, int index, AnimPose& pose) {
        pose.resetLayoutBlocks();
        pose.getPathAction().resetToDefaults();
        pose.resetTweaks();
        // The parent's name goes; its matrix and flag stay for the next parent to carry on from.
        pose.setParent(nullptr, pose.getParentMatrix(), pose.getParentFlag());
        if (WarpInstance* warp = pose.getAttachedBlock()) warp->setDefaults();
        updatePoseControls(&pose);
        updatePoseDependentControls(false, false);
        recomputeFromSegment(tracks, &row, index);
    });
    animcommands::goToFrame(tracks, getSceneCurrentFrame());
    animcommands::announceTracksChanged();
}

void OrvikAnimControlPanel::parentCurrentSegments(OrvikTrackManager& tracks, int value,
                                                  bool singleRun, bool wholeTrack) {
    int currentIndex = -1;
    AnimTrack* row = findCurrentSegmentRow(tracks, &currentIndex);
    AnimTrack* track = row;
    AnimTrackSegment* current = track ? track->getSegment(currentIndex) : nullptr;
    SceneX* scene = OrvikTrackManager::getScene();
    if (!current || !scene) return;
    auto* menu = dynamic_cast<vqMenu*>(segmentColumnControl(
        *this, current->isTransition() ? kTransitionParentMenuId : kPoseParentMenuId));
    if (!menu) return;
    const std::string name =
        animParentNameForItem(*menu, value, sceneManager().getFirstCamera());
    // The name enters the scene's table (an external tracker's names no member).
    NameRef parentRef;
    if (!name.empty()) parentRef.set(scene->getNameTable(), name.c_str());
    DAGNode* parent = animlookup::nodeOf(parentRef);
    if (parent && parentWouldMakeLoop(parent, *track)) {
        userMessages().showMessage(OrvikLayerList::dropRefusalText(OrvikLayerList::kHierarchyLoop),
                                   this);
        return;
    }
    animcommands::recordTracksUndo(kPoseParentUndo);
    const double remembered = getSceneCurrentFrame();
    // Shift: only the selected run of the row; else the current segment and all after it, or
    // every segment of the track.
    const int first = singleRun ? firstSelectedSegment(*row) : wholeTrack ? 0 : currentIndex;
    const int last = singleRun ? lastSelectedSegment(*row) : track->getSegmentCount() - 1;
    if (first < 0 || last < first) return;

    // The motion made under the parent before the range carries on under the new one.
    Matrix4 carried;
    const AnimTrackSegment* before = track->getSegment(first - 1);
    if (DAGNode* previousParent = animlookup::parentNodeOf(before)) {
        animcommands::goToFrame(tracks, before->getFrameStart() + before->getDuration() - 1);
        carried = multiplyMatrices(invertMatrix(previousParent->getWorldMatrix()),
                                   before->getParentMatrix());
    }
    const int rangeStart = track->getSegment(first)->getFrameStart();
    for (int i = first; i <= last; ++i) {
        animcommands::goToFrame(tracks, rangeStart);
        Matrix4 matrix;
        if (parent) matrix = multiplyMatrices(parent->getWorldMatrix(), carried);
        track->getSegment(i)->setParent(&parentRef, matrix, !singleRun);
        recomputeFromSegment(tracks, row, i);
    }
    AnimTrackSegment* shown = track->getSegment(first);
    shown->isTransition() ? updateTransitionControls(row, shown) : updatePoseControls(shown);
    animcommands::goToFrame(tracks, remembered);
    animcommands::announceTracksChanged();
}
