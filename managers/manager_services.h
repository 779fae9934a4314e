#pragma once
// What the managers ask of the application: each other (the application owns them all) and the
// panels they refresh after an edit. The bodies are those of a program without them (tests,
// tools): no managers, no panels, so every refresh is skipped. The document and the track manager
// are reached through the scene manager's services (document/scene_manager.h), which the
// application installs beside these.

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

// The panels the managers refresh, by the ids the frame manager keeps them under.
enum class PanelId : int {
    preview3D = 1,
    animationTimeline = 2,
    animationControls = 3,
    objectControls = 4,
    materialDocks = 7,
    materialSplits = 12,
    objectDrawing = 14,
    objectList = 15,
    // ---- the swatch libraries' panels (managers/swatch_library_manager.h)
    objectStyleSwatches = 5,
    materialEditor = 6,
    materialSwatches = 8,
    lightEditor = 9,
    lightSwatches = 10,
    lightingStyleSwatches = 11,
};

class ManagerServices {
  public:
    virtual ~ManagerServices() = default;

    // The application's managers; none.
    virtual OrvikObjectManager* objectManager() { return nullptr; }
    virtual OrvikCameraManager* cameraManager() { return nullptr; }
    // ---- the swatch libraries (managers/swatch_library_manager.h): the object-style manager,
    // and the manager of a kind's swatches (the object-style, material, light or lighting-style
    // manager); none.
    virtual OrvikObjectStyleManager* objectStyleManager() { return nullptr; }
    virtual SwatchLibraryManager* swatchManager(SwatchKind /*kind*/) { return nullptr; }
    // The swatch a swatch control publishes while it is dragged (null when no drag is under
    // way); the swatch managers' drop handling reads it (SwatchControlView::draggedSwatch).
    virtual class OrvikStyle* draggedSwatch() { return draggedSwatch_; }
    virtual void setDraggedSwatch(class OrvikStyle* swatch) { draggedSwatch_ = swatch; }

  private:
    class OrvikStyle* draggedSwatch_ = nullptr;

  public:
    // ---- the light and lighting-style managers (managers/orvik_light_manager.h,
    // managers/orvik_lighting_style_manager.h) and the Light Editor they work with: the managers
    // (none); the editor's holder swatch of the light being edited and its swatch control (none
    // without the editor, so drops and double clicks reach no edited light); the editor taking
    // its edited light again after the light changed, and the Lighting Style Swatches panel's own
    // update after a drop (nothing without the panels).
    virtual class OrvikLightManager* lightManager() { return nullptr; }
    virtual class OrvikLightingStyleManager* lightingStyleManager() { return nullptr; }
    virtual class OrvikLightStyle* editedLightSwatch() { return nullptr; }
    virtual class SwatchControlView* lightEditorSwatchControl() { return nullptr; }
    virtual void showEditedLight() {}
    virtual void updateLightingStylesAfterDrop() {}
    // ---- the forces and flag unit managers (managers/orvik_forces_manager.h,
    // managers/orvik_flag_unit_manager.h); none.
    virtual class OrvikForcesManager* forcesManager() { return nullptr; }
    virtual class OrvikFlagUnitManager* flagUnitManager() { return nullptr; }

    // Whether the frame manager has the panel; refreshing it with a reason, showing an extrusion
    // style in it (the Material Splits and Object Drawing panels), redrawing its views (the Object
    // Drawing panel). Without panels: false and nothing.
    virtual bool hasPanel(PanelId /*panel*/) { return false; }
    virtual void refreshPanel(PanelId /*panel*/, int /*reason*/) {}
    // The panel refreshed with the reason when the frame manager has it.
    void redrawPanel(PanelId panel, int reason = 0) {
        if (hasPanel(panel)) refreshPanel(panel, reason);
    }
    virtual void showPanelStyle(PanelId /*panel*/, ObjectXStyle* /*style*/) {}
    virtual void refreshPanelViews(PanelId /*panel*/) {}

    // ---- the common refreshes of the object manager (orvik_object_manager.cpp)
    // The Object List panel's layer list rebuilt (with the flag: its rows too) and its rows of
    // deleted members taken out (true when any went); the Animation Timeline panel's timeline
    // redrawn. Without the panels: nothing and false.
    virtual void rebuildLayerList(bool /*rebuildRows*/) {}
    virtual bool pruneDeletedRows() { return false; }
    virtual void refreshTimeline() {}
    // What the track manager does for the object manager once it can: the timeline's rows
    // brought in line with the scene's tracks (true when they changed), the segment selection
    // matched to the scene's selection, and the tracks of objects whose fragments must be rebuilt
    // recomputed. Without it: false and nothing.
    virtual bool syncTimelineRows() { return false; }
    virtual void syncSegmentSelection() {}
    virtual void updateTracksForObjects(const PtrArray<Object*>& /*objects*/) {}

    // ---- the camera manager (orvik_camera_manager.cpp)
    // The interface text of a string id, for the view menu's labels: the program's string
    // resources, which the application's string table is built from; null without them.
    virtual const char* uiString(int id);
    // The Material Splits panel's profile viewer: its client size (false without the panel), and
    // its zoom to fit the profile it edits (nothing without an edit state). Without panels: false
    // and nothing.
    virtual bool profileViewerSize(double& /*width*/, double& /*height*/) { return false; }
    virtual void zoomProfileViewerToFit() {}
    // ---- the text window's layout (selection_edits.cpp)
    // Lays the block's characters out again from its own line starts at its MaxWidth with default
    // attributes, drawing nothing (the 3D text window's layout, used after a project was loaded).
    // Without the text window: nothing.
    virtual void layoutTextBlock(class TextBlock& /*block*/) {}

    // ---- the 3D text window and the timeline's playback around it (text_object_commands.cpp)
    // What createTextObject hands the modal 3D text window and takes back from it.
    struct TextWindowRun {
        // In: the window's rectangle (x, y, width, height), the block it opens on, the font its
        // new text starts with ("" for an existing block), the block's origin and the three
        // arguments of createTextObject, which the window keeps unchanged.
        int rect[4] = {0, 0, 0, 0};
        TextBlock* block = nullptr;
        std::string fontName;
        double origin[3] = {0.0, 0.0, 0.0};
        bool temporary = false;
        int option = 0;
        bool ownTrack = false;
        // In and out: the centring and whitespace check boxes, the editor's kept text and its two
        // values, and the rectangle the window had when it closed.
        bool centreCheck = false;
        bool whitespaceCheck = false;
        std::unique_ptr<TextBlock> keptEditorText;
        int keptValues[2] = {-1, 0};
        // Out: the block the window ended with (null when it deleted it) and whether its OK
        // applied the text (the OK handler builds the characters, buildTextObjects).
        TextBlock* endBlock = nullptr;
        bool applied = false;
    };
    // Runs the window modally until it closes. Without the window nothing is applied: it ends
    // with the block it was given, as if cancelled, every other value as handed in.
    virtual void runTextWindow(TextWindowRun& run) {
        run.endBlock = run.block;
        run.applied = false;
    }
    // The font of every run of the block resolved; with alert missing fonts are reported with OK
    // and Cancel, and false answers Cancel. Without the text window nothing is resolved: true.
    virtual bool checkTextBlockFonts(TextBlock& /*block*/, bool /*alert*/) { return true; }
    // The block's font objects released and loaded again for its runs. Without it: nothing.
    virtual void loadTextBlockFonts(TextBlock& /*block*/) {}
    // A command sent to the Animation Timeline panel (10084 plays, 10089 plays in its second
    // state). Without the panel: nothing.
    virtual void sendTimelineCommand(int /*command*/) {}
    // The keyboard focus given back to the frame manager's current window. Nothing.
    virtual void focusCurrentWindow() {}
    // ---- duplicating, deleting and fragmenting (object_duplication.cpp, object_fragmenting.cpp)
    // The track manager's duplication of the selected timeline row's track: its poses copied to a
    // new track, whose objects the object manager's duplicateTrackObjects copies; true when it
    // was done. Without it: false, and the duplication copies the objects onto a new track
    // itself (without the poses).
    virtual bool duplicateSelectedTrack() { return false; }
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
    // The manager; none.
    virtual class OrvikMaterialManager* materialManager() { return nullptr; }
    // The Material Editor's edited swatch and its swatch control; null without the editor.
    virtual class OrvikMaterialStyle* editedMaterialSwatch() { return nullptr; }
    virtual class SwatchControlView* materialEditorControl() { return nullptr; }
    // The editor takes the swatch as its edited swatch; the editor shows its swatch's name again.
    // Without the editor: nothing.
    virtual void setEditedMaterialSwatch(class OrvikMaterialStyle* /*swatch*/) {}
    virtual void refreshEditedSwatchName() {}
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
