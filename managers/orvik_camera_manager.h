#pragma once
// OrvikCameraManager: the document's main camera as the user sees it in the 3D views: standard
// views, lens presets, named saved views (OrvikCameraView) and the reserved current view that
// always holds the camera as last set. UI thread only.
//
// The list: entry 0 is the reserved view "##OrvikCurrentCameraView##" from the first time an
// operation made the current view current (or the first view added to an empty list, which then
// serves as the current view); entries 1 and up are the saved views, in the order they were made
// or read. Most operations end by capturing the main camera into entry 0.

#include <memory>
#include <string>
#include <vector>

class Camera;
class CommandIO;
class OrvikCameraView;

// The document scene's main camera (camera 0); null without a scene manager, a document scene or
// a camera.
Camera* getCurrentSceneCamera();

// One line of the views' camera menu, as the interface fills its menus from it: a separator, or
// an item with its label (an interface string's id, or for a saved view its own name) and the
// value the item reports.
struct ViewMenuEntry {
    bool separator = false;
    int stringId = 0;  // 0: the label is the name
    std::string name;
    int value = 0;
    bool operator==(const ViewMenuEntry&) const = default;
};

class OrvikCameraManager {
  public:
    static constexpr const char* kCurrentViewName = "##OrvikCurrentCameraView##";
    // The first index of setStandardView that selects a saved view (index - 11 in the list).
    static constexpr int kFirstSavedViewIndex = 11;

    // The values of the view menu's items.
    static constexpr int kMenuFitAll = 10522;
    static constexpr int kMenuFitSelected = 10523;
    static constexpr int kMenuSaveView = 10524;
    // A saved view i (1 and up) has the value kMenuSavedViewBase + i.
    static constexpr int kMenuSavedViewBase = 10525;

    OrvikCameraManager();
    ~OrvikCameraManager();
    OrvikCameraManager(const OrvikCameraManager&) = delete;
    OrvikCameraManager& operator=(const OrvikCameraManager&) = delete;

    // Standard views 0..10 and saved views from 11; lens presets 0..6. A null camera is the main
    // camera.
    void setStandardView(int index, bool recordUndo, Camera* camera = nullptr, bool frame = false);
    void setLensPreset(int preset, bool recordUndo, Camera* camera = nullptr);

    // ---- the list
    // Appends a view of the camera (null: the main camera, or no values without one) under the
    // name.
    OrvikCameraView* addView(const char* name, Camera* camera = nullptr);
    // The first view of exactly that name, or null.
    OrvikCameraView* findView(const char* name) const;
    // Deletes the first view of that name; the later ones move up.
    void removeView(const char* name);
    int viewCount() const { return int(views_.size()); }
    // Entry i, or null outside the list.
    OrvikCameraView* viewAt(int index) const;

    // ---- the camera
    // Captures the main camera into entry 0 (made as the reserved view when the list is empty).
    // False without a main camera.
    bool captureCurrentView();
    // Puts the view on the camera (null: the main camera; nothing without one), with an undo
    // snapshot of the camera first; for the main camera the current view then follows it.
    void applyView(const OrvikCameraView& view, Camera* camera = nullptr);
    // A perspective lens of mm millimetres (lens type "#<mm>").
    void setLensLength(int mm, bool recordUndo, Camera* camera = nullptr);
    // The main camera back to lens preset 3 (with an undo snapshot), then every view deleted.
    // The views a project read meanwhile then become the list (see newViewForReading).
    void reset();
    // The main camera's lens type applied to it again, then captured.
    void syncCurrentView();

    // ---- the views' camera menu
    // The lines of the menu: the standard views, in the full form the saved views (entries 1 and
    // up, under a separator of their own), then a separator and the fit and save items (the short
    // form: one "Fit All"). The menus of the views are filled from it (app/views/).
    std::vector<ViewMenuEntry> viewMenuEntries(bool full) const;
    // The setStandardView index a menu value stands for: the standard views' items and the saved
    // views'; -1 for the fit and save items and values the menu never holds.
    static int standardViewIndexForMenuValue(int value);

    // ---- project files
    // Writes every view of the list, the reserved view first, as a block. 0, or -1 when a block
    // could not be written.
    int writeViews(CommandIO& io);
    // A new view for the project reader to fill, owned by the manager from the start. A project
    // is read while the open document is kept aside, and that document is closed (reset) only
    // when the read succeeded: so a view read is listed, when its "Name" line is read
    // (listReadView), among the views read, which become the list at that reset. A view whose
    // block has no name is never listed.
    OrvikCameraView* newViewForReading();
    // Lists a view made by newViewForReading among the views read, once.
    void listReadView(OrvikCameraView& view);
    // After a document was loaded, or given back when a read failed: the views read and not
    // taken into the list (the read failed) are deleted; with refreshViews the current view is
    // synced with the main camera.
    void documentLoaded(bool refreshViews);

  private:
    // Entry 0 takes the main camera (made as the reserved view when the list is empty).
    void makeCurrentViewCurrent();

    std::vector<std::unique_ptr<OrvikCameraView>> views_;
    // Views made for the reader: those no "Name" line has listed (yet), and those listed, in
    // the order of their "Name" lines, waiting for the open document to be closed.
    std::vector<std::unique_ptr<OrvikCameraView>> unlisted_;
    std::vector<std::unique_ptr<OrvikCameraView>> read_;
};

// The view's values from the main camera: false (the view unchanged) without one.
bool captureCurrentCamera(OrvikCameraView& view);

// The aspect width / height on the document's "dflt_cam"; "lighting_cam" placed at the close view
// with lens preset 4. A height of 0 (a window with no area) leaves the aspect as it was.
void setupSceneCameras(double width, double height);

// The aspect of the document's "profile_cam": of width x height when both are set, of the
// Material Splits panel's profile viewer when both are 0 and the panel exists, else of a 100 x 100
// square (1.0 for a height of 0). With zoom the profile viewer then zooms to fit.
void fitProfileCamera(double width, double height, bool zoom);

// The camera's focal length (null: the main camera; 0 without one).
double getCameraLens(Camera* camera);

// Sets or clears the scene manager's view-offline flag.
void setSceneManagerViewFlag(bool on);
