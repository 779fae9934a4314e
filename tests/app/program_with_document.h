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
#include "tests/support/test_folders.h"

namespace apptest {

// The application for as long as the object lives, its managers made. Its start reads the
// preferences and the user's bevels from the home folder: a private one, so that what the user
// (or another test) left there does not change what a test sees.
struct InitialisedApp {
    InitialisedApp() { app.init(); }
    TestFolders folders;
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
