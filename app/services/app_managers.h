#pragma once
// The application's managers as the service implementations see them: a record the start-up
// hands each implementation, which the application fills when it has made its managers and
// empties before it deletes them. Every field is null (and the workspace unasked) before that
// and after: the implementations then answer as the interfaces' defaults do.

#include <functional>

#include "document/swatch_library_services.h"

class BuiltInScene;
class OrvikCameraManager;
class OrvikFlagUnitManager;
class OrvikForcesManager;
class OrvikFrameManager;
class OrvikLightManager;
class OrvikLightingStyleManager;
class OrvikMaterialManager;
class OrvikObjectManager;
class OrvikObjectStyleManager;
class OrvikPrefs;
class OrvikSceneManager;
class OrvikTextManager;
class SwatchLibraryManager;
class vqWindow;

struct AppManagers {
    OrvikPrefs* preferences = nullptr;
    OrvikSceneManager* sceneManager = nullptr;
    const BuiltInScene* builtInScene = nullptr;
    OrvikCameraManager* cameraManager = nullptr;
    OrvikObjectManager* objectManager = nullptr;
    OrvikObjectStyleManager* objectStyleManager = nullptr;
    OrvikMaterialManager* materialManager = nullptr;
    OrvikLightManager* lightManager = nullptr;
    OrvikLightingStyleManager* lightingStyleManager = nullptr;
    OrvikTextManager* textManager = nullptr;
    OrvikFlagUnitManager* flagUnitManager = nullptr;
    OrvikForcesManager* forcesManager = nullptr;
    OrvikFrameManager* frameManager = nullptr;
    // The workspace window of the run under way (made and destroyed with each run): null
    // between runs.
    std::function<vqWindow*()> workspaceWindow;

    // The manager of a kind's swatches; null before the managers are made.
    SwatchLibraryManager* swatchManager(SwatchKind kind) const;
    vqWindow* workspace() const { return workspaceWindow ? workspaceWindow() : nullptr; }
};
