#pragma once
// The started program with a scene manager on a fresh default document, handed to the
// application's scene-manager services for as long as the object lives: what the tests of the
// app's bindings need of a running program with a document.

#include <memory>

#include "app/app_services.h"
#include "app/startup.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"

namespace apptest {

struct ProgramWithDocument {
    ProgramWithDocument() {
        manager.setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", false)),
                            nullptr);
        if (services) services->setSceneManager(&manager);
    }
    ~ProgramWithDocument() {
        if (services) services->setSceneManager(nullptr);
    }
    ProgramWithDocument(const ProgramWithDocument&) = delete;
    ProgramWithDocument& operator=(const ProgramWithDocument&) = delete;

    StartedProgram program;
    // Null only when the program installed other services (the tests then stop).
    AppSceneManagerServices* services =
        dynamic_cast<AppSceneManagerServices*>(&sceneManagerServices());
    OrvikSceneManager manager;
};

}  // namespace apptest
