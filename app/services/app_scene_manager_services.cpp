#include "app/services/app_scene_manager_services.h"

#include "animation/orvik_track_manager.h"
#include "managers/orvik_camera_manager.h"
#include "managers/orvik_object_manager.h"

void AppSceneManagerServices::selectAllObjects() {
    OrvikObjectManager* objects = managers_.objectManager;
    if (!objects) return;
    objects->selectAll(true, false);
    objects->updateSelection(false);
}

// Clear Objects has asked its question: the tracks it empties go without one each.
void AppSceneManagerServices::deleteObjectSelection() {
    if (!managers_.objectManager) return;
    managers_.objectManager->deleteSelection(OrvikObjectManager::EmptiedTracks::keep, false, true);
    if (managers_.trackManager) managers_.trackManager->removeEmptyTracks(false);
}

void AppSceneManagerServices::applyTextVariables() {
    if (managers_.objectManager) managers_.objectManager->applyTextVariables();
}

void AppSceneManagerServices::captureCurrentCameraView() {
    if (managers_.cameraManager) managers_.cameraManager->captureCurrentView();
}

void AppSceneManagerServices::deleteNamedCameraViews() {
    if (managers_.cameraManager) managers_.cameraManager->reset();
}
