#pragma once
// The renderer's side of the application: hidden OpenGL windows count in the toolkit's window
// counters; label images come from the program's bitmap resources; the views ask the track
// manager what is soloed and shown; the scene manager says whether to render on several threads.

#include "app/services/app_managers.h"
#include "render/render_services.h"

class AppRenderServices : public RenderServices {
  public:
    explicit AppRenderServices(const AppManagers& managers) : managers_(managers) {}

    void hiddenWindowCreated() override;
    void hiddenWindowDestroyed() override;
    bool resourceAlphaImage(int resourceId, FloatImage& image) override;
    // The track manager's solo, shown and current-frame answers (app/app_animation_bindings.cpp).
    bool hasTrackManager() override;
    bool anyTrackSoloed(bool& anyGhost) override;
    bool isNodeShown(DAGNode& node) override;
    int nodeSoloState(DAGNode& node) override;
    double sceneCurrentFrame() override;
    // Moving the document's scene through its frames for the renderers
    // (app/app_animation_bindings.cpp).
    double sceneFramesPerSecond() override;
    // The application scene manager's multi-threaded rendering setting (on without one).
    bool multiThreadedRendering() override;
    // The program's built-in scene's object of the name.
    Object* builtInObject(const char* name) override;
    // The application scene manager's view-offline flag (off without one).
    bool viewsOffline() override;
    void goToSceneFrame(double frame) override;
    void setSceneCurrentFrame(double frame) override;
    void reevaluateSceneAtCurrentFrame(SceneX& scene) override;

  private:
    const AppManagers& managers_;
};
