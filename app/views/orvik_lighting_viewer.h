#pragma once
// OrvikLightingViewer: the small OpenGL view of the Light Editor in which the user turns the
// edited light by dragging. It shows the document's lights around a sphere, seen from the same
// direction as the main camera (through the document camera "lighting_cam", which the viewer's
// light-direction tool aims), and the scene renderer draws that picture
// (OrvikSceneRenderer::drawLightingView). There is no picking: a drag always turns the light the
// Light Editor gave the tool, a full width 360 degrees about y and a full height 180 degrees
// about x.
//
// The tool keeps pointers to "lighting_cam" and to the edited light of the document scene: the
// viewer lets them go when the scene manager says the document is about to be replaced, and
// setupCamera binds the tool to the new document's camera. A light no longer in the document
// (deleted in the meantime) is never turned.
//
// While a drag moves with Shift held only the viewer redraws; the Light Editor's swatch and the
// other views follow the light's announced change otherwise. UI thread only.

#include <functional>
#include <memory>

#include "app/views/light_direction_tool.h"
#include "core/change_notices.h"
#include "document/scene_manager.h"
#include "toolkit/controls/vq_gl_window.h"

class LightX;
class OrvikSceneManager;

class OrvikLightingViewer : public vqGLWindow,
                            public ChangeListener,
                            public SceneReplacementListener {
  public:
    static constexpr const char* kCameraName = "lighting_cam";

    // A viewer of the scene manager's document, with its own OpenGL context, subscribed to the
    // document's announcements for its life. No tool until setupCamera.
    OrvikLightingViewer(const vqRect& rect, vqWindow* parent, OrvikSceneManager& scenes);
    ~OrvikLightingViewer() override;

    // ---------------------------------------------------------------- the window
    void getTypeName(char* out) const override;
    bool onCommand(vqEvent&) override { return false; }
    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    void onChanges(const ChangeSet& changes) override;
    void sceneAboutToBeReplaced(SceneX& outgoing) override;
    void releaseSceneReferences() override;

    // ---------------------------------------------------------------- the tool
    // A new tool on the document's "lighting_cam" (given the client's aspect) with the viewport
    // (0, width - 1, height - 1, 0) of the client; the light it had is kept when it is still in
    // the document. Without the camera the tool has none and turns nothing.
    void setupCamera();
    // Null before the first setupCamera.
    LightDirectionTool* getDragTool() const { return tool_.get(); }
    // The edited light (null: none); kept only while it is a light of the document scene.
    void setLight(LightX* light);
    // Whether a press starts a drag (not for the ambient light).
    void setDraggable(bool draggable) { draggable_ = draggable; }
    bool isDraggable() const { return draggable_; }
    bool isDragging() const { return dragging_; }
    // The tool's camera looks along the document's main camera.
    void matchMainCamera();

    // Told after every step of a drag without Shift held, and at its release: what shows the
    // light besides the viewer brings itself up to date (the Light Editor's swatch).
    void setDragListener(std::function<void()> listener) { dragListener_ = std::move(listener); }

  private:
    Camera* lightingCamera() const;
    bool isDocumentLight(const LightX* light) const;

    OrvikSceneManager& scenes_;
    std::unique_ptr<LightDirectionTool> tool_;
    bool draggable_ = false;
    bool dragging_ = false;
    std::function<void()> dragListener_;
    ScopedChangeSubscription subscription_;
};
