#pragma once
// What the managers ask of the application that a run without an interface needs as well: the
// clipboard and the interface texts (the 3D text window: managers/text_window_services.h; the
// questions and dialogs they put to the user: DocumentDialogs, document/document_dialogs.h). What
// the panels edit is not asked here: it is the document's editing state (document/editing_state.h),
// which the managers read and change and the panels show. The managers reach each other through the
// record the application hands them (managers/manager_set.h), the track manager directly
// (managers/document_tracks.h), and tell the panels what changed through announcements
// (managers/document_changes.h). The bodies are those of a program without panels or windows
// (tests, tools). The document and the track manager are reached through the scene manager's
// services (document/scene_manager.h), which the application installs beside these.

#include <cstdint>
#include <memory>
#include <string>

#include "core/ptr_array.h"
#include "core/services.h"

class EditingState;
class Object;
class ObjectXStyle;
class OrvikCameraManager;
class OrvikObjectManager;
class OrvikObjectStyleManager;
class SwatchLibraryManager;
enum class SwatchKind : uint8_t;
class OrvikSceneManager;
class OrvikTrackManager;
class SceneX;
class TextBlock;

// The application's panels by id, the one list of their ids (app/command_lists/program_panels.h gives
// each its record). The numbers are those the saved workspace layouts name panels by: they never
// change.
enum class PanelId : int {
    output = 0,
    preview3D = 1,
    animationTimeline = 2,
    animationControls = 3,
    objectControls = 4,
    objectStyleSwatches = 5,
    materialEditor = 6,
    materialDocks = 7,
    materialSwatches = 8,
    lightEditor = 9,
    lightSwatches = 10,
    lightingStyleSwatches = 11,
    materialSplits = 12,
    // Kept for the layouts that name it: no panel has it, and a layout's frame of it is dropped.
    forces = 13,
    objectDrawing = 14,
    objectList = 15,
    batchProjectRendering = 16,
};

class ManagerServices {
  public:
    virtual ~ManagerServices() = default;

    // The interface text of a string id (the questions' and the import's texts): the program's
    // string resources, which the application's string table is built from; null without them.
    virtual const char* uiString(int id);
    // ---- duplicating and deleting (object_duplication.cpp)
    // The application's clipboard, which the frame window's copy and paste use; null without one
    // (the object manager then keeps one of its own for the run).
    virtual class ObjectScrap* clipboard() { return nullptr; }
};

inline ManagerServices& managerServices() { return Service<ManagerServices>::get(); }

// The application's scene manager, its document scene and its track manager (null without them).
OrvikSceneManager* appSceneManager();
// The document's editing state (document/editing_state.h): what the editing panels edit, which
// the managers read and change in place of asking the panels; null without a scene manager.
EditingState* documentEditingState();
SceneX* documentScene();
OrvikTrackManager* appTrackManager();
