#include "managers/manager_services.h"

#include "document/scene_manager.h"
#include "platform/ui/resources.h"

OrvikSceneManager* appSceneManager() { return sceneManagerServices().sceneManager(); }

SceneX* documentScene() {
    OrvikSceneManager* manager = appSceneManager();
    return manager ? manager->getDocumentScene() : nullptr;
}

OrvikTrackManager* appTrackManager() { return sceneManagerServices().trackManager(); }

// ---- the interface texts
const char* ManagerServices::uiString(int id) {
    return platform::Resources::string(id);
}

EditingState* documentEditingState() {
    OrvikSceneManager* manager = appSceneManager();
    return manager ? &manager->editingState() : nullptr;
}
