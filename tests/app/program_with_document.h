#pragma once
// The application made and initialised (the program started with it, every manager made), and
// the same with its scene manager on a fresh default document: what the tests of the app's
// bindings need of a running program.

#include <memory>

#include "app/app_services.h"
#include "app/tolbrent_app.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"

namespace apptest {

// The application for as long as the object lives, its managers made.
struct InitialisedApp {
    InitialisedApp() { app.init(); }
    TolbrentApp app;
};

struct ProgramWithDocument {
    ProgramWithDocument() {
        manager.setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)),
                            nullptr);
    }
    ProgramWithDocument(const ProgramWithDocument&) = delete;
    ProgramWithDocument& operator=(const ProgramWithDocument&) = delete;

    InitialisedApp program;
    OrvikSceneManager& manager = *program.app.sceneManager();
    // Null only when the program installed other services (the tests then stop).
    AppSceneManagerServices* services =
        dynamic_cast<AppSceneManagerServices*>(&sceneManagerServices());
};

}  // namespace apptest
