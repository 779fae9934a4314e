#pragma once
// OrvikSceneView: the OpenGL window through which the user sees and handles the document scene.
// It looks through one scene camera chosen by name and has the OpenGL scene drawing draw the
// current document scene into it with a render parameter block the view keeps (each paint works
// on a copy, so that the drawing's set-up never changes the view's own block). A press, the drag
// that follows and the release go to its ViewToolState; it follows a tool shelf for the tool.
//
// The view never keeps the scene: it asks the scene manager for the document scene and looks its
// camera up by name at each paint and each press (a missing camera: the view draws through the
// main camera "dflt_cam", and the tools that need the camera do nothing). The tool state does keep
// pointers into the scene (the camera, the light, the members a drag moves) while a press lasts,
// so the view lets them go when the scene manager tells it, before the old scene goes, that the
// document scene is about to be replaced.
//
// It repaints when the document announces a change it shows. UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/views/scene_display_lists.h"
#include "app/views/swatch_drops.h"
#include "app/views/tool_modes.h"
#include "app/views/view_tool_state.h"
#include "core/a_string.h"
#include "core/change_notices.h"
#include "document/scene_manager.h"
#include "render/view_render_params.h"
#include "toolkit/controls/vq_gl_window.h"

class Camera;
class DAGNode;
class ImageMap;
class Object;
class OrvikCameraManager;
class OrvikStyle;
class OrvikSceneManager;
class OrvikSceneViewTopMenu;
class OrvikTrackManager;
class Profile;
class RasterImage;
class SceneX;

struct UiContext;

class OrvikSceneView : public vqGLWindow,
                       public ChangeListener,
                       public SceneReplacementListener,
                       public ToolShelfListener {
  public:
    // The main camera, which views fall back to when theirs is missing.
    static constexpr const char* kMainCameraName = "dflt_cam";
    // A press becomes a drag once the pointer has left it by this many pixels.
    static constexpr int kDragThreshold = 5;

    // A view of the scene manager's document (the track manager may be null) with its own OpenGL
    // context, subscribed to the document's announcements for its life.
    OrvikSceneView(const vqRect& rect, vqWindow* parent, int id, const char* cameraName,
                   OrvikSceneManager& scenes, OrvikTrackManager* tracks);
    ~OrvikSceneView() override;

    // ---------------------------------------------------------------- the window
    void getTypeName(char* out) const override;
    void setRect(const vqRect& rect) override;
    bool onCommand(vqEvent&) override { return false; }
    bool draw(vqEvent& event) override;
    void onFocusLost() override;
    void releaseSceneReferences() override;
    // The document scene is about to go: the tool state lets go of what it holds of it.
    void sceneAboutToBeReplaced(SceneX& outgoing) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onKeyDown(vqEvent& event) override;
    // The view's keys: those the keymap binds for a scene view (tool and mode letters, framing,
    // Escape) run their commands with the view as the focus; then its gesture keys, the arrow
    // steps. False for a key the view leaves to its parent.
    bool handleViewKey(vqEvent& event);
    // The context the view's keys run their commands in (null: only the gesture keys work); it
    // must outlive the view.
    void setCommandContext(UiContext* context) { commandContext_ = context; }
    void onChanges(const ChangeSet& changes) override;
    // A swatch dragged over the view: a material, object-style or lighting-style swatch is taken
    // (its outline follows the pointer) and, dropped, applied by its manager.
    bool canAcceptDrop(vqDragCtl* source, vqEvent& event) override;
    bool onDragOver(vqDragCtl* source, vqEvent& event, bool* showFeedback) override;
    bool onDragLeave(vqDragCtl* source, vqEvent& event) override;
    bool onDrop(vqDragCtl* source, vqEvent& event) override;

    // ---------------------------------------------------------------- camera and drawing
    const AString& getCameraName() const { return cameraName_; }
    // The camera the view looks through; null when the document has none of that name.
    Camera* getCamera() const;
    void setCameraName(const char* name);
    // The scheme's background and ghost opacities: 2 light, 3 dark, any other value medium.
    void setScheme(int scheme);
    int getScheme() const { return scheme_; }
    using vqGLWindow::setBackgroundColor;
    void setBackgroundColor(float r, float g, float b, float a);
    // While off the view only shows its background (renders to file switch it off).
    void setDrawingEnabled(bool enabled);
    void setSelectionEnabled(bool enabled) { selectionEnabled_ = enabled; }
    void refresh() { invalidate(1, 1); }
    ViewRenderParams& getRenderParams() { return renderParams_; }
    // The block a paint hands to the scene drawing: a copy of the view's, set up for an
    // interactive view of width x height pixels looking through the view's camera (or the main
    // camera when the view's is missing).
    ViewRenderParams frameParams(int width, int height) const;
    // The main camera (or the fall-back for a missing one) draws the document's frame; any other
    // camera fills the view.
    bool drawsDocumentFrame() const;
    // The aspect of the picture the tools measure motion against (0: the view's own).
    double pictureAspect() const;

    // ---------------------------------------------------------------- standard cameras, user views
    // The nine standard cameras by number, 1 the main camera to 9 "|CamBottom"; null otherwise.
    static const char* standardCameraName(int which);
    static bool isStandardCameraName(const char* name);
    bool isMainCamera() const;
    // Looks through the named camera; a name the document has no camera of is kept (the view
    // then has no camera of its own) and the user is told "Missing Camera: <name>".
    void setCamera(const char* name);
    // One of the nine standard cameras. Every number first drops the main camera's framing (the
    // document's frame size and pixel aspect), which 1 takes again; any other number keeps the
    // camera.
    void selectCameraView(int which);
    bool hasMainCameraFraming() const { return mainCameraFlag_; }
    // An orthographic fixed view (front, top...) cannot be tumbled; the shelf's tool gives way.
    void updateCameraToolState();
    // The camera's aspect from the client rectangle, and the tool state's camera and viewport.
    void fitCameraToViewport(Camera* camera, const vqRect& client);

    // The camera manager that keeps the user views (not owned; null: none).
    void setCameraManager(OrvikCameraManager* manager) { cameraManager_ = manager; }
    OrvikCameraManager* getCameraManager() const { return cameraManager_; }
    // The camera menu bar over the view, which follows it onto another standard camera (not
    // owned; null: none).
    void setTopMenu(OrvikSceneViewTopMenu* bar) { topMenu_ = bar; }
    OrvikSceneViewTopMenu* getTopMenu() const { return topMenu_; }
    // After the user placed the view's camera from a menu: the main camera's new placement is a
    // tweak of the pose under the time marker, as a drag of it would be.
    void noteCameraPlaced();
    enum class UserViewSave { saved, replaced, keptExisting, nothingToSave };
    // Stores the view's camera as a user view under the name. A name in use asks whether to
    // replace that view; "No" keeps it. The caller asks the user for the name.
    UserViewSave saveUserView(const char* name);
    // Asks the user for the name ("My View" offered) and saves under it; Cancel saves nothing.
    UserViewSave saveUserView();
    // Puts the user view of that name on the view's camera (one undo step); false when there is
    // no such view, no camera or no manager.
    bool applyUserView(const char* name);

    // ---------------------------------------------------------------- background image
    // The picture at path behind the scene, through the document's image map named after the
    // camera (so that two views on one camera share it). An empty path removes the map; null
    // keeps the map and only shows or hides it. A picture that cannot be read tells the user,
    // keeps the map and draws nothing behind the scene. True when the picture was loaded.
    bool setBackgroundImage(const char* path, bool shown);
    // The map's picture path, or null without a map.
    const char* getBackgroundImagePath() const;
    AString backgroundMapName() const;

    // ---------------------------------------------------------------- a test render's still
    // The frame a test render made of the view, shown in its place (centred, the rest in the
    // view's background colour) while the flag is on. The flag goes off when the user presses in
    // the view, the view looks through another camera or the document is replaced: the still
    // stands for what the view showed when it was rendered.
    void setRenderedPicture(const RasterImage& picture);
    void setShowRenderedPicture(bool on);
    bool showsRenderedPicture() const { return showStill_ && still_.width > 0; }
    // The document's background picture (the one final renders show) behind the scene while the
    // view has none of its own; off by default.
    void setShowsDocumentBackground(bool on) { showsDocumentBackground_ = on; }

    // ---------------------------------------------------------------- display lists and framing
    // The nodes the view shows while there are no layer rows to follow; fit frames them.
    void setShownNodes(const std::vector<AString>& names, bool fit);
    const std::vector<AString>& getShownNodes() const { return shownNodes_; }
    // The nodes drawn and drawn as ghosts, with their locks, as the last rebuild left them.
    const NamedDisplayLists& getDisplayLists() const { return lists_; }
    // The outline profile of each shown extruded object (null for the others), for the drawing
    // views.
    const std::vector<Profile*>& getEditProfiles() const { return editProfiles_; }
    // Rebuilds the drawn and ghost lists and the pick filter from the layer rows, or from the
    // shown nodes when there are none.
    void rebuildDisplayLists();
    void updateDisplayLists() { rebuildDisplayLists(); }
    bool isNodeShown(Object* object) const;
    static bool isNodeLocked(DAGNode* node);
    // Frames the camera on the shown objects (only the selected ones with selectedOnly).
    // decideFlat: the view notes whether a single object or the characters of one text block
    // are framed (isFlatFraming).
    void fitView(bool selectedOnly, bool decideFlat);
    bool isFlatFraming() const { return flatFraming_; }
    void setSelectedOnly(bool on) { switches_.selectedOnly = on; }
    bool isSelectedOnly() const { return switches_.selectedOnly; }
    void setShowHiddenObjects(bool on) { switches_.showHidden = on; }
    void setHideNullObjects(bool on) { switches_.hideNullObjects = on; }
    void setUseShownNodes(bool on) { useShownNodes_ = on; }
    // Where the layer rows come from; none (the default): the view follows its shown nodes.
    void setLayerRowSource(std::function<std::vector<LayerRow>()> source) {
        layerRows_ = std::move(source);
    }

    // ---------------------------------------------------------------- swatch drops
    // The managers dropped swatches go to (a kind without one is refused); off, the view takes
    // no drags at all.
    void setSwatchDropManagers(const SwatchDropManagers& managers) { dropManagers_ = managers; }
    void setDropEnabled(bool on) { dropEnabled_ = on; }
    // The kind of the swatch being dragged over the view (swatchdrop::kNone without one), and the
    // outline shown at the pointer: x, y, width, height, x and y -1 when none is shown.
    int getDropKind() const { return dropKind_; }
    struct DropMarker {
        int x = -1, y = -1, width = 0, height = 0;
    };
    const DropMarker& getDropMarker() const { return dropMarker_; }

    // ---------------------------------------------------------------- in a split view holder
    // Whether the holder's layout gives the view a cell of its own (false when stacked).
    void setPaneFlag(bool on) { paneFlag_ = on; }
    bool getPaneFlag() const { return paneFlag_; }
    // A view floating over another: its edges as fractions of the holder's width and height.
    void setInsets(double left, double top, double right, double bottom);
    double getInsetLeft() const { return inset_[0]; }
    double getInsetTop() const { return inset_[1]; }
    double getInsetRight() const { return inset_[2]; }
    double getInsetBottom() const { return inset_[3]; }
    // Told at every press in the view (the holder makes it the active pane).
    void setActivationListener(std::function<void(OrvikSceneView&)> listener) {
        onActivated_ = std::move(listener);
    }

    // ---------------------------------------------------------------- tools
    ViewToolState& getToolState() { return *toolState_; }
    // Drags move objects along their own axes; the document's settings keep the choice.
    void setObjectAxisMode(bool on);
    // Whether the view takes keys (off: every key is swallowed), and edits objects with them.
    void setKeyboardEnabled(bool on) { keyboardEnabled_ = on; }
    void setEditingEnabled(bool on) { editingEnabled_ = on; }
    // Empties the document's selection (Escape), when the view selects at all.
    virtual void clearSelection();
    // The shelf the view follows (not owned; null: none). The view takes its tool state.
    void setToolShelf(ToolShelfState* shelf);
    ToolShelfState* getToolShelf() const { return toolShelf_; }
    void syncToolFromShelf(bool editLevelChanged, bool fetch, bool applyCursor) override;
    void setToolTarget(int target) override { toolState_->setTarget(target); }
    void setToolMouseMode(int mouseMode) override { toolState_->setMouseMode(mouseMode); }
    int getCurrentTool() const { return currentTool_; }
    int getCurrentSubTool() const { return currentSubTool_; }
    // The object under a point of the view, or null.
    Object* pickAt(int x, int y);

  private:
    SceneX* documentScene() const;
    void applyDroppedSwatch(int kind, OrvikStyle& swatch, const vqRect& client,
                            const vqPoint& point, bool alt);
    // Hands the tool state the current camera and the client rectangle.
    void bindToolState();
    // The first object drag after a project was opened, with poses to tweak, gives way to the
    // tweak warning: the gesture ends where it began and moves nothing. True when it did.
    bool dragGivesWayToTweakWarning(vqEvent& event);
    bool shows(const ChangeSet& changes) const;
    // The background image's map and picture size; false when the picture could not be read.
    bool useBackgroundMap(ImageMap* map);
    std::vector<Object*> framedObjects(bool selectedOnly) const;
    // A paint's block gets handles of the lists and the background map in the current scene.
    void fillDisplayHandles(ViewRenderParams& params) const;

    OrvikSceneManager& scenes_;
    OrvikTrackManager* tracks_;
    AString cameraName_;
    ViewRenderParams renderParams_;
    std::unique_ptr<ViewToolState> toolState_;
    ToolShelfState* toolShelf_ = nullptr;
    UiContext* commandContext_ = nullptr;
    OrvikCameraManager* cameraManager_ = nullptr;
    OrvikSceneViewTopMenu* topMenu_ = nullptr;
    bool mainCameraFlag_ = false;
    bool flatFraming_ = false;
    bool useShownNodes_ = false;
    DisplaySwitches switches_;
    // Names rather than handles: the view outlives the scenes it shows, and a handle must not
    // outlive its scene's name table. Each paint's block gets handles of its own.
    std::vector<AString> shownNodes_;
    NamedDisplayLists lists_;
    AString backgroundMap_;
    std::vector<Profile*> editProfiles_;
    // The still in OpenGL's row order (bottom row first), 8-bit RGBA.
    struct Still {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
    };
    Still still_;
    bool showStill_ = false;
    bool showsDocumentBackground_ = false;
    // Draws the still centred in a client area of width x height; false without one shown.
    bool drawStill(int width, int height) const;
    void fillDocumentBackground(SceneX& scene, ViewRenderParams& params) const;
    std::function<std::vector<LayerRow>()> layerRows_;
    int scheme_ = 1;
    int currentTool_ = -1;
    int currentSubTool_ = -1;
    bool drawingEnabled_ = true;
    bool selectionEnabled_ = true;
    bool keyboardEnabled_ = true;
    bool editingEnabled_ = true;
    bool paneFlag_ = true;
    double inset_[4] = {0, 0, 0, 0};
    std::function<void(OrvikSceneView&)> onActivated_;
    SwatchDropManagers dropManagers_;
    bool dropEnabled_ = true;
    int dropKind_ = 0;
    DropMarker dropMarker_;
    bool pressed_ = false;
    bool moved_ = false;
    vqPoint pressPoint_;
    vqPoint currentPoint_;
    ScopedChangeSubscription subscription_;
};
