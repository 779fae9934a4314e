#include "managers/orvik_object_manager.h"

#include <cstring>

#include "animation/anim_track.h"
#include "animation/orvik_track_manager.h"
#include "core/scene_x.h"
#include "document/object_scrap.h"
#include "document/scene_manager.h"
#include "managers/document_changes.h"
#include "managers/document_tracks.h"
#include "managers/manager_services.h"
#include "managers/orvik_camera_manager.h"
#include "objects/base/object.h"
#include "objects/extrusion/object_x.h"
#include "text/text_block.h"

namespace {

// The object hangs directly under the root, or it is a null standing for a text block: select-all
// leaves both to their tracks and texts.
bool isLeftToItsTrack(Object& object) {
    return object.isTopLevel() || object.isTextBlockNull();
}

// The scene's selection as name handles, in selection order.
NameRefArray selectionHandles(SceneX& scene) {
    NameRefArray handles(0, 10);
    for (SceneMember* member : scene.getSelectionList())
        handles.append(member->getNameRef());
    return handles;
}

// Adds every descendant of the node to the selection, parents before children, each as its
// selectable unit and told.
void selectDescendants(SceneX& scene, const DAGNode& node) {
    NameRefArray descendants(0, 10);
    collectDescendantNodes(&node, descendants);
    for (const NameRef& handle : descendants) {
        if (auto* member = handle.getValueAs<SceneMember>()) scene.addToSelection(member, 1, true);
    }
}

bool sameMembers(const PtrArray<SceneMember*>& a, const PtrArray<SceneMember*>& b) {
    if (a.count() != b.count()) return false;
    for (int i = 0; i < a.count(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

}  // namespace

OrvikObjectManager::OrvikObjectManager() = default;

OrvikObjectManager::~OrvikObjectManager() = default;

void OrvikObjectManager::clearSelection() {
    if (SceneX* scene = documentScene()) scene->clearSelection(true);
    primary_ = nullptr;
    primaryStyle_ = nullptr;
}

void OrvikObjectManager::selectAll(bool visibleOnly, bool includeAll) {
    clearSelection();
    SceneX* scene = documentScene();
    const PtrArray<SceneMember*>* objects =
        scene ? scene->getMemberArray(kMemberTypeObject) : nullptr;
    if (!objects) return;
    OrvikTrackManager* tracks = appTrackManager();
    for (SceneMember* member : *objects) {
        Object* object = Object::fromMember(member);
        if (!object) break;
        if (!includeAll && isLeftToItsTrack(*object)) continue;
        if (tracks) {
            if (visibleOnly && !tracks->isNodeRendered(object)) continue;
            if (tracks->getNodeLockState(object) != 1) continue;
        }
        // Without visibleOnly only the hidden ones: "select invisible".
        if (object->isVisibleInTree() != visibleOnly) continue;
        if (object->isLocked(true)) continue;
        scene->addToSelection(object, 1, true);
    }
}

int OrvikObjectManager::selectMemberIfUnlocked(const char* name, bool toggle) {
    SceneX* scene = documentScene();
    SceneMember* member = scene && name ? scene->findMember(kMemberTypeObject, name) : nullptr;
    Object* object = Object::fromMember(member);
    if (!object) return 0;
    if (OrvikTrackManager* tracks = appTrackManager();
        tracks && tracks->getNodeLockState(object) != 1)
        return 0;
    if (toggle) {
        scene->toggleSelection(object, true);
    } else if (object->isSelected()) {
        // The others stay selected; this one becomes the primary selection.
        scene->makePrimarySelected(object);
    } else {
        scene->selectOnly(object, true);
    }
    return 1;
}

void OrvikObjectManager::selectNodeTree(DAGNode* node, bool replace) {
    SceneX* scene = documentScene();
    if (!node || !scene) return;
    NameRefArray descendants(0, 10);
    collectDescendantNodes(node, descendants);
    if (replace) clearSelection();
    for (const NameRef& handle : descendants) {
        if (auto* member = handle.getValueAs<SceneMember>()) scene->addToSelection(member, 1, true);
    }
}

// ------------------------------------------------------------ walking the selection

void OrvikObjectManager::rebuildCursorList(bool withDescendants) {
    cursorList_.removeAll();
    SceneX* scene = documentScene();
    if (!scene) return;
    expandToSelectableNodes(cursorList_, selectionHandles(*scene), withDescendants);
}

SceneMember* OrvikObjectManager::nextCursorMember(int& cursor) {
    while (cursor >= 0 && cursor < cursorList_.count()) {
        // A member deleted since the list was built ends the walk: its handle holds nothing.
        auto* member = cursorList_[cursor].getValueAs<SceneMember>();
        if (!member) break;
        ++cursor;
        if (member->getMemberType() == kMemberTypeObject) return member;
    }
    releaseCursorList();
    return nullptr;
}

void OrvikObjectManager::releaseCursorList() {
    // The handles point into the document's name table, which goes with the document while this
    // manager stays: none is kept once a walk is over.
    cursorList_.removeAll();
}

Object* OrvikObjectManager::nextSelectedObject(int& cursor) {
    if (cursor == 0) rebuildCursorList(true);
    return Object::fromMember(nextCursorMember(cursor));
}

ObjectXStyle* OrvikObjectManager::nextSelectedObjectStyle(int& cursor) {
    if (cursor == 0) rebuildCursorList(false);
    while (SceneMember* member = nextCursorMember(cursor)) {
        Object* object = Object::fromMember(member);
        if (object && object->getObjectKind() == Object::kKindExtruded) {
            if (ObjectX* extruded = ObjectX::fromMember(object)) return extruded->getStyle();
        }
    }
    return nullptr;
}

Object* OrvikObjectManager::getFirstSelectedObject() {
    int cursor = 0;
    Object* first = nextSelectedObject(cursor);
    releaseCursorList();
    return first;
}

bool OrvikObjectManager::getFirstSelectedObjectName(char* buffer) {
    if (!buffer) return false;
    buffer[0] = '\0';
    Object* object = getFirstSelectedObject();
    if (!object) return false;
    // Names hold at most 255 bytes; the callers' buffers hold 260.
    std::strncpy(buffer, object->getNameRef().getName(), SceneMember::kMaxNameLength);
    buffer[SceneMember::kMaxNameLength] = '\0';
    return true;
}

// ------------------------------------------------------------ the panels' selection cache

void OrvikObjectManager::updateSelection(bool force) {
    SceneX* scene = documentScene();
    primaryStyle_ = nullptr;
    primary_ = getFirstSelectedObject();
    if (primary_) {
        ObjectX* shown = ObjectX::fromMember(getPrimaryObject());
        if (shown && shown->getObjectKind() == Object::kKindExtruded)
            primaryStyle_ = shown->getStyle();
        if (scene) selectDescendants(*scene, *primary_);
    }
    if (!initialised_) {
        initialised_ = true;
        force = true;
    }
    const bool selectionUnchanged = scene ? sameMembers(lastSelection_, scene->getSelectionList())
                                          : lastSelection_.count() == 0;
    if (primary_ == lastPrimary_ && primaryStyle_ == lastPrimaryStyle_ && !force &&
        selectionUnchanged)
        return;
    // An empty selection keeps the last list, so the panels refresh again until one is made.
    if (primary_ && scene) lastSelection_ = scene->getSelectionList();
    lastPrimary_ = primary_;
    lastPrimaryStyle_ = primaryStyle_;
    refreshSelectionPanels();
}

void OrvikObjectManager::refreshSelectionPanels() {
    announceDocumentChange(ChangeKind::selection);
}

// ------------------------------------------------------------ the common refreshes

int OrvikObjectManager::refreshAfterEdit(bool /*syncTimeline*/, bool updateFragmentTracks) {
    OrvikTrackManager* tracks = appTrackManager();
    // The layer list, the timeline (whose rows are the scene's tracks) and the views follow the
    // scene's structure themselves.
    announceDocumentChange(ChangeKind::hierarchy);
    updateSelection(false);
    if (tracks) tracks->goToTime(-1.0, true, false, true);
    if (updateFragmentTracks) rebuildFragmentTracks();
    return 0;
}

void OrvikObjectManager::rebuildFragmentTracks() {
    OrvikTrackManager* tracks = appTrackManager();
    SceneX* scene = documentScene();
    const PtrArray<SceneMember*>* objects =
        scene ? scene->getMemberArray(kMemberTypeObject) : nullptr;
    if (!tracks || !objects) return;
    PtrArray<Object*> fragmented(0, 10);
    for (SceneMember* member : *objects) {
        Object* object = Object::fromMember(member);
        if (!object || !object->hasUpdateFlag(Object::kUpdateTrackMembership)) continue;
        const AnimTrack* track = tracks->findTrackOfNode(object);
        if (!track || !track->isFragmentationEnabled()) continue;
        object->setStateFlag(Object::kStateHasFragments, true);
        fragmented.append(object);
    }
    if (fragmented.count() > 0) updateDocumentTracksForObjects(fragmented);
}

void OrvikObjectManager::refreshAfterObjectsAdded(bool resetView, bool drawingMode) {
    announceDocumentChange(ChangeKind::hierarchy);
    // While a render holds the view (the scene manager's view-offline flag) the camera stays.
    const OrvikSceneManager* sceneManager = appSceneManager();
    if (resetView && !(sceneManager && sceneManager->viewOffline)) {
        if (OrvikCameraManager* cameras = managers_->cameraManager) {
            cameras->setLensPreset(3, false);
            cameras->setStandardView(5, false, nullptr, drawingMode);
        }
    }
    syncDocumentSegmentSelection();
}
