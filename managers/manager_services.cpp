#include "managers/manager_services.h"

#include "document/scene_manager.h"
#include "platform/ui/resources.h"

OrvikSceneManager* appSceneManager() { return sceneManagerServices().sceneManager(); }

SceneX* documentScene() {
    OrvikSceneManager* manager = appSceneManager();
    return manager ? manager->getDocumentScene() : nullptr;
}

OrvikTrackManager* appTrackManager() { return sceneManagerServices().trackManager(); }

// ---- the camera manager's menu labels
const char* ManagerServices::uiString(int id) {
    return platform::Resources::string(id);
}
