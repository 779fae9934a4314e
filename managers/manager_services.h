#pragma once
// What the managers ask of the application: the panels' editing state, the dialogs, the clipboard
// and the interface texts (the 3D text window: managers/text_window_services.h). The managers
// reach each other through the record the application hands them (managers/manager_set.h), the
// track manager directly (managers/document_tracks.h), and tell the panels what changed through
// announcements (managers/document_changes.h). The bodies are those of a program without panels or windows
// (tests, tools). The document and the track manager are reached through the scene manager's
// services (document/scene_manager.h), which the application installs beside these.

#include <cstdint>
#include <memory>
#include <string>

#include "core/ptr_array.h"
#include "core/services.h"

class NameRef;
class Object;
class ObjectXStyle;
struct ProfilePropertyPart;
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

    // The swatch a swatch control publishes while it is dragged (null when no drag is under
    // way); the swatch managers' drop handling reads it (SwatchControlView::draggedSwatch).
    virtual class OrvikStyle* draggedSwatch() { return draggedSwatch_; }
    virtual void setDraggedSwatch(class OrvikStyle* swatch) { draggedSwatch_ = swatch; }

  private:
    class OrvikStyle* draggedSwatch_ = nullptr;

  public:
    // ---- the light manager (managers/orvik_light_manager.h) and the Light Editor it works
    // with: the editor's holder swatch of the light being edited and its swatch control (none
    // without the editor, so drops and double clicks reach no edited light). The editor learns
    // of a change of its light from the announcement ("appearance" of the holder's light).
    virtual class OrvikLightStyle* editedLightSwatch() { return nullptr; }
    virtual class SwatchControlView* lightEditorSwatchControl() { return nullptr; }

    // Whether the frame manager has the panel (what some edits do depends on it: the docks'
    // materials are kept while the docks show them); showing an extrusion style in it (the
    // Material Splits and Object Drawing panels, whose editing state then edits that style).
    // Without panels: false and nothing. What the panels redraw after an edit they learn from the
    // announcements (managers/document_changes.h).
    virtual bool hasPanel(PanelId /*panel*/) { return false; }
    virtual void showPanelStyle(PanelId /*panel*/, ObjectXStyle* /*style*/) {}

    // ---- the camera manager (orvik_camera_manager.cpp)
    // The interface text of a string id, for the view menu's labels: the program's string
    // resources, which the application's string table is built from; null without them.
    virtual const char* uiString(int id);
    // The Material Splits panel's profile viewer: its client size (false without the panel), and
    // its zoom to fit the profile it edits (nothing without an edit state). Without panels: false
    // and nothing.
    virtual bool profileViewerSize(double& /*width*/, double& /*height*/) { return false; }
    virtual void zoomProfileViewerToFit() {}
    // ---- duplicating, deleting and fragmenting (object_duplication.cpp, object_fragmenting.cpp)
    // The application's clipboard, which the frame window's copy and paste use; null without one
    // (the object manager then keeps one of its own for the run).
    virtual class ObjectScrap* clipboard() { return nullptr; }
    // The "Fragmentation Options" dialog run modally on the settings (edited in place), left at
    // the screen position (x, y), where the user leaves it afterwards: true when the user asked
    // for the settings to be applied. Without the dialog: false, settings and position as given.
    virtual bool runFragmentationDialog(class FragmentationParams& /*params*/, int& /*x*/,
                                        int& /*y*/) {
        return false;
    }
    // ---- part materials and material splits (part_assignments.cpp)
    // The extrusion style the panel shows (the Material Splits and Object Drawing panels); null
    // without the panel or with nothing shown.
    virtual ObjectXStyle* shownPanelStyle(PanelId /*panel*/) { return nullptr; }
    // The Material Splits panel's profile editing state, which edits the style the panel shows:
    // whether the panel has one; the material of the handle put on the front of a part of that
    // style (0, -1 without a style); the edited property record of the key on the perimeter or
    // the holes (null without such a record). Materials reach an extruded object's style only
    // through it: without the panel, false, -1 and null, and no style changes.
    virtual bool hasProfileEditState() { return false; }
    virtual int applyEditStatePartMaterial(int /*part*/, const NameRef& /*material*/) {
        return -1;
    }
    virtual ProfilePropertyPart* findEditedInterval(bool /*perimeter*/, int /*key*/) {
        return nullptr;
    }

    // ---- the material manager (managers/orvik_material_manager.h) and the panels it works with:
    // the Material Editor (panel 6), the Material Docks (panel 7) and the frame manager.
    // The Material Editor's edited swatch and its swatch control; null without the editor.
    virtual class OrvikMaterialStyle* editedMaterialSwatch() { return nullptr; }
    virtual class SwatchControlView* materialEditorControl() { return nullptr; }
    // The editor takes the swatch as its edited swatch. Without the editor: nothing.
    virtual void setEditedMaterialSwatch(class OrvikMaterialStyle* /*swatch*/) {}
    // The dock of the part (0 to 5) shows the swatch and the selected objects' part takes its
    // material (null: no swatch, the part gets "defaultMtl"). Without the docks: nothing.
    virtual void setDockPartMaterial(int /*part*/, class OrvikMaterialStyle* /*swatch*/) {}
    // The frame manager brings the panel forward (shown when hidden). Without it: nothing.
    virtual void showPanel(PanelId /*panel*/) {}
};

inline ManagerServices& managerServices() { return Service<ManagerServices>::get(); }

// The application's scene manager, its document scene and its track manager (null without them).
OrvikSceneManager* appSceneManager();
SceneX* documentScene();
OrvikTrackManager* appTrackManager();
