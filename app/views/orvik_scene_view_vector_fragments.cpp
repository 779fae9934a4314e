// The vector view keeps the fragments of the objects it edits in step with their outlines.
// Fragments are mesh objects cut once from the object's geometry: an outline edit leaves them
// showing the old outline. Every selected object cut into fragments is marked while the outline
// changes and cut again once the edit is done, so that a drag cuts once, at its release.

#include "app/views/orvik_scene_view_vector.h"
#include "core/scene_x.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"

namespace {

Object* fragmentedObject(SceneMember* member) {
    Object* object = Object::fromMember(member);
    return object && object->hasStateFlag(Object::kStateHasFragments) ? object : nullptr;
}

}  // namespace

void OrvikSceneViewVector::markFragmentsStale() {
    SceneX* scene = documentScene();
    if (!scene) return;
    for (SceneMember* member : scene->getSelectionList())
        if (Object* object = fragmentedObject(member))
            object->setUpdateFlag(Object::kUpdateTrackMembership);
}

void OrvikSceneViewVector::rebuildStaleFragments() {
    SceneX* scene = documentScene();
    OrvikObjectManager* objects = objectManager();
    if (!scene || !objects) return;
    PtrArray<Object*> stale(0, 10);
    for (SceneMember* member : scene->getSelectionList())
        if (Object* object = fragmentedObject(member);
            object && object->hasUpdateFlag(Object::kUpdateTrackMembership))
            stale.append(object);
    // The drawing goes on with the outlines it was editing: the selection stays.
    objects->recutEditedObjects(stale);
}
