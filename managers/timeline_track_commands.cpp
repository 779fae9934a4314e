// The timeline's track commands over the track manager: what each checks, what it records for
// undo, and the re-evaluation that ends every one.

#include "managers/timeline_track_commands.h"

#include <vector>

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/track_rows.h"
#include "core/dag_node.h"
#include "core/scene_x.h"
#include "core/undo_history.h"
#include "core/user_messages.h"
#include "document/undo_snapshots.h"
#include "objects/base/object.h"

namespace {

constexpr UndoAction kAddCameraTrackUndo{"Add Camera Track", {}};
constexpr UndoAction kAddWarpTrackUndo{"Add Warp Track", {}};
constexpr UndoAction kDeleteTrackUndo{"Delete Track", {}};
constexpr UndoAction kResetTrackUndo{"Reset Track", {}};
constexpr UndoAction kSelectAllSegmentsUndo{"Select All Segments", {ChangeKind::timelineSelection}};
constexpr UndoAction kFlipSegmentsUndo{"Flip Selected Segments", {}};

// A command that recorded its step and then was refused leaves no step behind.
void dropRefusedStep() {
    if (SceneX* scene = OrvikTrackManager::getScene()) dropUnchangedUndoState(*scene);
}

bool sceneHasCameraTrack() {
    PtrArray<AnimTrack*> tracks;
    for (const AnimTrack* track : OrvikTrackManager::collectSceneTracks(tracks))
        if (track->getTrackType() == AnimTrack::kCameraTrack) return true;
    return false;
}

}  // namespace

void finishTimelineTrackEdit(OrvikTrackManager& tracks) {
    SceneX* scene = OrvikTrackManager::getScene();
    if (!scene) return;
    // Back to the cloth's first frame: the evaluation then simulates forward to the current
    // frame through the motion the tracks give now.
    const int n = scene->getMemberCount(kMemberTypeObject);
    for (int i = 0; i < n; ++i)
        if (Object* object = Object::fromMember(scene->getMember(kMemberTypeObject, i)))
            object->simulateToTime(0.0, false);
    tracks.goToTime(getSceneCurrentFrame(), true, false, true);
}

bool addTimelineCameraTrack(OrvikTrackManager& tracks) {
    if (sceneHasCameraTrack()) {
        showMessage(kOnlyOneCameraTrackMessage);
        return false;
    }
    SceneX* scene = OrvikTrackManager::getScene();
    if (!scene) return false;
    // The new track comes and goes with a whole-scene state, the camera it moves with it.
    recordSceneUndo(*scene, true, kAddCameraTrackUndo);
    PtrArray<DAGNode*> cameras(0, 1);
    if (DAGNode* camera = DAGNode::fromMember(scene->getMember(kMemberTypeCamera, 0)))
        cameras.append(camera);
    tracks.createTrack(kNewCameraTrackName, cameras, AnimTrack::kCameraTrack, true, true, true,
                       false, -1, true);
    finishTimelineTrackEdit(tracks);
    return true;
}

int warpTrackInsertionIndex(const std::vector<int>& trackTypes, int selected) {
    const int count = int(trackTypes.size());
    if (selected < 0 || selected >= count) return -1;
    int objectTrack = -1;
    for (int i = 0; i <= selected; ++i)
        if (trackTypes[i] == AnimTrack::kObjectTrack) objectTrack = i;
    if (objectTrack < 0) return -1;
    int after = selected;
    // On the object track itself the new warp goes last among the warps it already has.
    if (selected == objectTrack)
        while (after + 1 < count && trackTypes[after + 1] == AnimTrack::kWarpTrack) ++after;
    return after + 1;
}

bool addTimelineWarpTrack(OrvikTrackManager& tracks) {
    PtrArray<AnimTrack*> sceneTracks;
    OrvikTrackManager::collectSceneTracks(sceneTracks);
    std::vector<int> types;
    int selected = -1;
    for (const AnimTrack* track : sceneTracks) {
        if (selected < 0 && isTrackActive(*track)) selected = int(types.size());
        types.push_back(track->getTrackType());
    }
    const int index = warpTrackInsertionIndex(types, selected);
    if (index < 0) {
        showMessage(kWarpNeedsObjectTrackMessage);
        return false;
    }
    if (SceneX* scene = OrvikTrackManager::getScene())
        recordSceneUndo(*scene, true, kAddWarpTrackUndo);
    tracks.createTrack(kNewWarpTrackName, PtrArray<DAGNode*>(0, 1), AnimTrack::kWarpTrack, true,
                       true, true, false, index, true);
    finishTimelineTrackEdit(tracks);
    return true;
}

bool duplicateTimelineTrack(OrvikTrackManager& tracks) {
    if (tracks.duplicateSelectedTrack() != 0) return false;
    finishTimelineTrackEdit(tracks);
    return true;
}

bool deleteTimelineTracks(OrvikTrackManager& tracks) {
    SceneX* scene = OrvikTrackManager::getScene();
    if (!scene) return false;
    const int before = getTrackCount(scene);
    recordStructureUndo(*scene, true, kDeleteTrackUndo);
    tracks.deleteTracks(nullptr, false, true);
    if (getTrackCount(scene) == before) {
        // Nothing selected, or the user said No.
        dropRefusedStep();
        return false;
    }
    finishTimelineTrackEdit(tracks);
    return true;
}

bool resetTimelineTracks(OrvikTrackManager& tracks) {
    if (tracks.getFirstActiveRowIndex(false) < 0) {
        showMessage(kNoTrackSelectedMessage);
        return false;
    }
    SceneX* scene = OrvikTrackManager::getScene();
    if (!scene) return false;
    recordSceneUndo(*scene, true, kResetTrackUndo);
    tracks.resetTracks(nullptr);
    finishTimelineTrackEdit(tracks);
    return true;
}

bool selectAllTimelineSegments(OrvikTrackManager& tracks, int row) {
    // Only the tracks whose marks change are recorded: the row's, and those that hold a
    // selection now, which the command clears (all of them for every row).
    std::vector<SceneMember*> changing;
    PtrArray<AnimTrack*> sceneTracks;
    OrvikTrackManager::collectSceneTracks(sceneTracks);
    for (int i = 0; i < sceneTracks.count(); ++i) {
        AnimTrack* track = sceneTracks[i];
        if (row < 0 || i == row || isTrackActive(*track)) changing.push_back(track);
    }
    if (!changing.empty()) recordUndo(changing, false, kSelectAllSegmentsUndo);
    tracks.selectRows(row, true);
    return true;
}

bool flipTimelineSegments(OrvikTrackManager& tracks) {
    SceneX* scene = OrvikTrackManager::getScene();
    if (!scene) return false;
    recordSceneUndo(*scene, true, kFlipSegmentsUndo);
    if (tracks.flipSelectedSegments() != 0) {
        dropRefusedStep();
        return false;
    }
    finishTimelineTrackEdit(tracks);
    return true;
}

bool convertTimelineTrack(OrvikTrackManager& tracks) {
    const int row = tracks.getFirstActiveRowIndex(true);
    AnimTrack* track = row >= 0 ? tracks.getRowTrack(row) : nullptr;
    if (!track) {
        showMessage(kSelectObjectTrackFirstMessage);
        return false;
    }
    if (userMessages().askQuestion(kConvertTrackQuestion, "Yes", "Cancel", nullptr) != 1)
        return false;
    tracks.convertTracks(track);
    finishTimelineTrackEdit(tracks);
    return true;
}
