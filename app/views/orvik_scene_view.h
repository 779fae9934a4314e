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
// so the view lets them go as soon as it learns that the document scene was replaced: from the
// announcement, or earlier, at its next event or paint, from the notice still waiting for the
// loop's delivery (the scene manager deletes the old scene before the delivery comes).
//
// It repaints when the document announces a change it shows. UI thread only.

#include <memory>

#include "app/views/tool_modes.h"
#include "app/views/view_tool_state.h"
#include "core/a_string.h"
#include "core/change_notices.h"
#include "render/view_render_params.h"
#include "toolkit/controls/vq_gl_window.h"

class Camera;
class Object;
class OrvikSceneManager;
class OrvikTrackManager;
class SceneX;

class OrvikSceneView : public vqGLWindow, public ChangeListener, public ToolShelfListener {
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
    bool onMouseDown(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onKeyDown(vqEvent& event) override;
    void onChanges(const ChangeSet& changes) override;

    // ---------------------------------------------------------------- camera and drawing
    const AString& getCameraName() const { return cameraName_; }
    // The camera the view looks through; null when the document has none of that name.
    Camera* getCamera() const;
    void setCameraName(const char* name);
    // The scheme's background and ghost opacities: 2 light, 3 dark, any other value medium.
    void setScheme(int scheme);
    int getScheme() const { return scheme_; }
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

    // ---------------------------------------------------------------- tools
    ViewToolState& getToolState() { return *toolState_; }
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
    // Hands the tool state the current camera and the client rectangle.
    void bindToolState();
    // Lets the tool state go of the old scene when a replacement waits to be delivered.
    void followSceneReplacement();
    bool shows(const ChangeSet& changes) const;

    OrvikSceneManager& scenes_;
    OrvikTrackManager* tracks_;
    AString cameraName_;
    ViewRenderParams renderParams_;
    std::unique_ptr<ViewToolState> toolState_;
    ToolShelfState* toolShelf_ = nullptr;
    int scheme_ = 1;
    int currentTool_ = -1;
    int currentSubTool_ = -1;
    bool drawingEnabled_ = true;
    bool selectionEnabled_ = true;
    bool keyboardEnabled_ = true;
    bool pressed_ = false;
    bool moved_ = false;
    vqPoint pressPoint_;
    vqPoint currentPoint_;
    // How many scene replacements waiting for delivery the view has let go of already.
    size_t replacementsSeen_ = 0;
    ScopedChangeSubscription subscription_;
};
