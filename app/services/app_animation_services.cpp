#include "app/services/app_animation_services.h"

#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_object_manager.h"
#include "objects/cameras/camera.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "text/text_block.h"

SceneX* AppAnimationServices::currentScene() {
    if (scene_) return scene_;
    return managers_.sceneManager ? managers_.sceneManager->getDocumentScene() : nullptr;
}

bool AppAnimationServices::setTextBlockAnimateBy(Scene* scene, const char* name, int unit) {
    TextBlock* block = findTextBlockByText(scene, name);
    if (!block) return false;
    block->AnimateBy = unit;
    return true;
}

bool AppAnimationServices::getCameraView(SceneMember* member, CameraView& out) {
    const CameraX* camera = CameraX::fromMember(member);
    if (!camera) return false;
    out.eye = camera->getEye();
    out.target = camera->getTarget();
    out.distance = camera->getDistance();
    out.tumbleLeftRight = camera->getTumbleLeftRight();
    out.tumbleUpDown = camera->getTumbleUpDown();
    out.roll = camera->getRoll();
    return true;
}

bool AppAnimationServices::setCameraView(SceneMember* member, const CameraView& view) {
    CameraX* camera = CameraX::fromMember(member);
    if (!camera) return false;
    camera->setEye(view.eye);
    camera->setTarget(view.target);
    camera->setDistance(view.distance);
    camera->setTumbleLeftRight(view.tumbleLeftRight);
    camera->setTumbleUpDown(view.tumbleUpDown);
    camera->setRoll(view.roll);
    return true;
}

bool AppAnimationServices::getExtrusionDepth(SceneMember* member, double& depth) {
    const ObjectX* object = ObjectX::fromMember(member);
    const ObjectXStyle* style = object ? object->getStyle() : nullptr;
    if (!style) return false;
    depth = style->getDepth();
    return true;
}

void AppAnimationServices::rebuildFragments(const PtrArray<Object*>& objects) {
    OrvikObjectManager* manager = managers_.objectManager;
    if (!manager || objects.count() == 0) return;
    // The manager fills an empty list with every fragmented object: a copy keeps the caller's.
    PtrArray<Object*> list = objects;
    manager->rebuildFragments(list, false);
}

void AppAnimationServices::recordSceneUndo(const UndoAction& action) {
    if (scene_) ::recordSceneUndo(*scene_, true, action);
}

bool AppAnimationServices::duplicateObjectsToNewTrack(const char* baseName,
                                                      const PtrArray<DAGNode*>& nodes) {
    OrvikObjectManager* objects = managers_.objectManager;
    if (!objects) return false;
    PtrArray<Object*> copies(0, 10);
    objects->duplicateTrackObjects(baseName, nodes, copies, false);
    return true;
}
