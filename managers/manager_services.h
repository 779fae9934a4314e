#pragma once
// What the managers ask of the application: each other (the application owns them all) and the
// panels they refresh after an edit. The bodies are those of a program without them (tests,
// tools): no managers, no panels, so every refresh is skipped. The document and the track manager
// are reached through the scene manager's services (document/scene_manager.h), which the
// application installs beside these.

#include "core/ptr_array.h"
#include "core/services.h"

class Object;
class ObjectXStyle;
class OrvikCameraManager;
class OrvikObjectManager;
class OrvikSceneManager;
class OrvikTrackManager;
class SceneX;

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
};

class ManagerServices {
  public:
    virtual ~ManagerServices() = default;

    // The application's managers; none.
    virtual OrvikObjectManager* objectManager() { return nullptr; }
    virtual OrvikCameraManager* cameraManager() { return nullptr; }

    // Whether the frame manager has the panel; refreshing it with a reason, showing an extrusion
    // style in it (the Material Splits and Object Drawing panels), redrawing its views (the Object
    // Drawing panel). Without panels: false and nothing.
    virtual bool hasPanel(PanelId /*panel*/) { return false; }
    virtual void refreshPanel(PanelId /*panel*/, int /*reason*/) {}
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
    // ---- duplicating, deleting and fragmenting (object_duplication.cpp, object_fragmenting.cpp)
    // The track manager's duplication of the selected timeline row's track: its poses copied to a
    // new track, whose objects the object manager's duplicateTrackObjects copies; true when it
    // was done. Without it: false, and the duplication copies the objects onto a new track
    // itself (without the poses).
    virtual bool duplicateSelectedTrack() { return false; }
    // The application's clipboard, which the frame window's copy and paste use; null without one
    // (the object manager then keeps one of its own for the run).
    virtual class ObjectScrap* clipboard() { return nullptr; }
    // The text window's silent font check of a block before its characters are deleted (missing
    // fonts replaced, no alert). Without the text window: nothing.
    virtual void resolveTextBlockFonts(class TextBlock& /*block*/) {}
    // The "Fragmentation Options" dialog run modally on the settings (edited in place), left at
    // the screen position (x, y), where the user leaves it afterwards: true when the user asked
    // for the settings to be applied. Without the dialog: false, settings and position as given.
    virtual bool runFragmentationDialog(class FragmentationParams& /*params*/, int& /*x*/,
                                        int& /*y*/) {
        return false;
    }
};

inline ManagerServices& managerServices() { return Service<ManagerServices>::get(); }

// The application's scene manager, its document scene and its track manager (null without them).
OrvikSceneManager* appSceneManager();
SceneX* documentScene();
OrvikTrackManager* appTrackManager();
