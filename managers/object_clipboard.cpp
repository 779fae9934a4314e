// The Edit menu's clipboard for scene objects: the selected objects copied into the program's
// clipboard (never a track's node: a track is duplicated, not copied), and the clipboard's
// objects pasted into the document, each a new object on the target row's track (or all on one
// new track), moved by the duplication offset when the paste is a duplicate.

#include <vector>

#include "animation/orvik_track_manager.h"
#include "core/scene_x.h"
#include "core/transform.h"
#include "core/undo_actions.h"
#include "document/object_scrap.h"
#include "document/preferences.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "managers/manager_services.h"
#include "managers/new_object_target.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"
#include "objects/extrusion/object_x.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"

namespace {

// A pasted duplicate stands beside its source: an outline object's outline moves in its plane
// and the object along depth, a text block's null moves its origin, any other object its
// translation.
void moveByDuplicationOffset(Object& object, const Vector3& offset) {
    Transform& transform = object.getTransform();
    ObjectX* extruded = ObjectX::fromMember(&object);
    Profile* outline = extruded ? extruded->getOutlineProfile() : nullptr;
    if (outline && outline->getOutline()) {
        outline->getOutline()->translate(offset[0], offset[1]);
        outline->markOutlineChanged();
        outline->refresh();
        const Vector3 at = transform.getTranslate();
        transform.setTranslate({at[0], at[1], at[2] + offset[2]});
    } else if (object.isTextBlockNull()) {
        const Vector3 at = transform.getOrigin();
        transform.setOrigin({at[0] + offset[0], at[1] + offset[1], at[2] + offset[2]});
    } else {
        const Vector3 at = transform.getTranslate();
        transform.setTranslate({at[0] + offset[0], at[1] + offset[1], at[2] + offset[2]});
    }
    object.announceChange(ChangeKind::transform);
}

}  // namespace

OrvikObjectManager::CopyOutcome OrvikObjectManager::copySelection(ObjectScrap& clipboard) {
    SceneX* document = documentScene();
    if (!document || document->getSelectionCount() == 0) return CopyOutcome::nothingSelected;
    ScrapObjectList selected(0, 10);
    for (SceneMember* member : document->getSelectionList()) {
        Object* object = Object::fromMember(member);
        if (!object) continue;
        if (object->isTopLevel()) return CopyOutcome::trackNode;
        selected.append(object);
    }
    if (selected.count() == 0) return CopyOutcome::nothingSelected;
    clipboard.copyObjects(selected);
    return CopyOutcome::copied;
}

std::vector<Object*> OrvikObjectManager::pasteObjects(ObjectScrap& clipboard, bool asDuplicate) {
    SceneX* document = documentScene();
    if (!document) return {};
    recordSceneUndo(*document, true, asDuplicate ? undoactions::kDuplicate : undoactions::kPaste);
    const NewObjectTarget target = findNewObjectTarget(true);
    ScrapObjectList pasted(0, 10);
    clipboard.pasteObjects(pasted, *document, asDuplicate);
    if (pasted.count() == 0) return {};

    const Vector3 offset = sceneManagerServices().preferences().duplicationOffset;
    const double hardShading = sceneManagerServices().preferences().hardShadingAngle;
    document->clearSelection(true);
    std::vector<Object*> made(pasted.begin(), pasted.end());
    // The copies at the top of what was pasted go on the timeline; their children go with them.
    PtrArray<DAGNode*> roots(0, 10);
    for (Object* object : made) {
        if (object->getParent() != document->getRoot()) continue;
        if (asDuplicate) moveByDuplicationOffset(*object, offset);
        object->setHardShadingAngle(hardShading, true);
        object->computeClusterBounds(0);
        roots.append(object);
    }
    placeOnTimeline(*document, roots, target, false, false, false);
    for (DAGNode* root : roots)
        document->addToSelection(root, 1, true, true);
    if (OrvikTrackManager* tracks = appTrackManager()) {
        tracks->recordTweaks(false, true, false, nullptr, nullptr, true);
        tracks->recomputeTracks(nullptr);
    }
    refreshAfterEdit(true, true);
    updateSelection(false);
    return made;
}
