#pragma once
// The application's managers as they reach each other: a plain record the application fills when
// it has made them and empties before it deletes them, handed to each manager that works with
// others (connectManagers). A field is null while its manager does not exist (tests, tools, the
// start and the end of the application's run), and the asking manager then skips that step.

#include <cstdint>

class OrvikCameraManager;
class OrvikFlagUnitManager;
class OrvikForcesManager;
class OrvikLightManager;
class OrvikLightingStyleManager;
class OrvikMaterialManager;
class OrvikObjectManager;
class OrvikObjectStyleManager;
class SwatchLibraryManager;
enum class SwatchKind : uint8_t;

struct ManagerSet {
    OrvikCameraManager* cameraManager = nullptr;
    OrvikObjectManager* objectManager = nullptr;
    OrvikObjectStyleManager* objectStyleManager = nullptr;
    OrvikMaterialManager* materialManager = nullptr;
    OrvikLightManager* lightManager = nullptr;
    OrvikLightingStyleManager* lightingStyleManager = nullptr;
    OrvikFlagUnitManager* flagUnitManager = nullptr;
    OrvikForcesManager* forcesManager = nullptr;

    // The manager of a kind's swatches (the object-style, material, light or lighting-style
    // manager); null while it does not exist.
    SwatchLibraryManager* swatchManager(SwatchKind kind) const;

    // The record of a manager connected to none: every field null.
    static const ManagerSet& none();
};
