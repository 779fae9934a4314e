#include "app/views/view_release.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "animation/orvik_track_manager.h"
#include "app/views/camera_tools.h"
#include "app/views/view_tool_state.h"
#include "core/alert_beep.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "objects/base/object.h"
#include "objects/cameras/camera.h"
#include "render/view_render_params.h"

namespace {

constexpr const char* kMainCamera = "dflt_cam";
constexpr const char* kProfileCamera = "profile_cam";

SceneX* sceneOf(const ViewToolState& state) {
    Camera* camera = state.getCamera();
    return camera ? dynamic_cast<SceneX*>(camera->getScene()) : nullptr;
}

bool cameraNamed(Camera& camera, const char* name) {
    const char* own = camera.getName();
    return own && std::strcmp(own, name) == 0;
}

bool flatDrawing(const ViewToolState& state) {
    const ViewRenderParams* params = state.getRenderParams();
    return params && params->draw2D != 0;
}

// Nodes the user may not pick: locked with their ancestors, or on a locked track (which beeps).
bool pickable(DAGNode& node, OrvikTrackManager* tracks) {
    if (tracks && tracks->getNodeLockState(&node) != 1) {
        alertBeep();
        return false;
    }
    if (node.isLocked(true)) return false;
    return !tracks || tracks->isNodeShown(&node);
}

void selectTimelineRowOf(DAGNode& node, SceneX& scene, OrvikTrackManager& tracks) {
    AnimTrack* row = tracks.findRowTrackOfNode(&node, nullptr);
    if (!row) return;
    scene.clearSelection(true);
    tracks.selectTimelineRow(row, false, false);
    tracks.selectNodesOfSelectedRows(&node);
    tracks.refreshTimeline(nullptr);
}

void selectAtClick(ViewToolState& state, SceneX& scene, bool selectTrackRow) {
    OrvikTrackManager* tracks = state.getTrackManager();
    const auto& at = state.getPressPoint();
    DAGNode* node = state.pickAt(at[0], at[1]);
    // A click on a part of a selected group stays on the group.
    while (node && node->getParent() && node->getParent()->isSelected()) node = node->getParent();
    if (!node) {
        if (!state.isShiftDown()) scene.clearSelection(true);
    } else if (pickable(*node, tracks)) {
        if (state.isShiftDown())
            scene.toggleSelection(node, true);
        else
            scene.selectForClick(node);
        if (selectTrackRow && tracks) selectTimelineRowOf(*node, scene, *tracks);
    }
    if (tracks) tracks->syncSegmentSelection();
    scene.announce(ChangeKind::selection);
}

bool mainCameraLocked(const ViewToolState& state) {
    return state.isCameraTrackLocked();
}

void zoomAtRelease(ViewToolState& state, Camera& camera) {
    if (mainCameraLocked(state)) {
        alertBeep();
        return;
    }
    PtrArray<SceneMember*> tracks;
    OrvikTrackManager::listTracksAndNodes(tracks, false);
    std::vector<SceneMember*> members(tracks.begin(), tracks.end());
    members.push_back(&camera);
    recordUndo(members, false, undoactions::kCameraView);
    const auto& press = state.getPressPoint();
    const auto& release = state.getCurrentPoint();
    const bool flat = flatDrawing(state);
    const bool boxZoom = flat && !state.isAltDown() && std::abs(release[0] - press[0]) > 10.0 &&
                         std::abs(release[1] - press[1]) > 10.0;
    zoomCamera(camera, state.getViewport(), press.data(), release.data(), state.isAltDown(), flat);
    camera.announceChange(ChangeKind::transform);
    OrvikTrackManager* manager = state.getTrackManager();
    if (!boxZoom && manager && cameraNamed(camera, kMainCamera)) {
        manager->recordTweaks(true, true, false, nullptr, nullptr, true);
        manager->goToTime(-1, false, false, true);
    }
}

void addDescendants(SceneX& scene, DAGNode& node) {
    for (int c = 0; c < node.countChildren(false); ++c) {
        if (DAGNode* child = node.getChild(c)) {
            scene.addToSelection(child, 1, true, false);
            addDescendants(scene, *child);
        }
    }
}

// A fragmented object that animates its fragments is recorded through them.
void addForTweak(SceneX& scene, SceneMember* member) {
    const Object* object = Object::fromMember(member);
    DAGNode* node = DAGNode::fromMember(member);
    if (object && node && object->hasStateFlag(Object::kStateHasFragments) &&
        object->hasStateFlag(Object::kStateAnimateFragments)) {
        addDescendants(scene, *node);
        return;
    }
    scene.addToSelection(member, 1, true, true);
}

// The moved members become the selection for the track manager's recording; the user's
// selection, in its order, is put back after.
void recordObjectTweaks(ViewToolState& state, SceneX& scene, OrvikTrackManager& tracks) {
    PtrArray<SceneMember*> saved = scene.getSelectionList();
    scene.clearSelection(false);
    for (SceneMember* member : state.getWorkList()) addForTweak(scene, member);
    tracks.recordTweaks(false, true, false, nullptr, nullptr, true);
    scene.getSelectionList() = saved;
    tracks.goToTime(-1, false, false, true);
}

void recordAfterDrag(ViewToolState& state, SceneX& scene, Camera& camera) {
    OrvikTrackManager* tracks = state.getTrackManager();
    if (state.objectsMoved()) {
        if (tracks && !cameraNamed(camera, kProfileCamera)) recordObjectTweaks(state, scene, *tracks);
        return;
    }
    if (!state.cameraMoved()) return;
    if (mainCameraLocked(state)) {
        alertBeep();
        return;
    }
    const OrvikSceneManager* scenes = state.getSceneManager();
    const bool offline = scenes && scenes->viewOffline;
    if (tracks && !offline && cameraNamed(camera, kMainCamera) && !state.isSetMode())
        tracks->recordTweaks(true, false, false, nullptr, nullptr, true);
}

}  // namespace

void releasePress(ViewToolState& state, bool selectTrackRow) {
    Camera* camera = state.getCamera();
    SceneX* scene = sceneOf(state);
    if (!camera || !scene) return;
    if (state.getPressMode() == viewtool::kZoomMode) {
        zoomAtRelease(state, *camera);
    } else if (!state.hasMoved() && state.getTarget() != viewtool::kTargetLight &&
               !flatDrawing(state)) {
        selectAtClick(state, *scene, selectTrackRow);
    } else if (state.getPressMode() == viewtool::kSelectionMode) {
        selectInBand(state, selectTrackRow);
    } else if (state.hasMoved()) {
        recordAfterDrag(state, *scene, *camera);
    }
}
