#include "managers/manager_services.h"

#include "document/scene_manager.h"

OrvikSceneManager* appSceneManager() { return sceneManagerServices().sceneManager(); }

SceneX* documentScene() {
    OrvikSceneManager* manager = appSceneManager();
    return manager ? manager->getDocumentScene() : nullptr;
}

OrvikTrackManager* appTrackManager() { return sceneManagerServices().trackManager(); }
