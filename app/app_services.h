#pragma once
// The application's side of the services the lower layers ask for (core/services.h): one class
// per interface whose provider exists, each installed by the start-up (app/startup.h). The ones
// of app/services/ are handed the record of the application's managers (app/services/
// app_managers.h); the ones still declared here, whose animation answers are the animation
// bindings' (app/app_animation_bindings.cpp), read the same record through the start-up. Without
// the managers the defaults answer.
//
// Still served by their defaults, for want of a provider: CoreServices::linkedSelectionEnabled
// (the option lives in the preferences), of vqShellServices everything but the real-time sliders
// and the playback stop (the timeline's scrubbing, the picture chooser's files, the menus), and
// of MaterialServices
// everything but resources, the colour chooser and what the renderer answers (the document, its
// image cache, the renderer's contexts and movies).

#include <atomic>

#include "animation/animation_services.h"
#include "animation/object_selection_services.h"
#include "animation/orvik_track_manager.h"
#include "app/services/app_core_services.h"
#include "app/services/app_manager_services.h"
#include "app/services/app_text_services.h"
#include "app/services/app_undo_services.h"
#include "core/core_services.h"
#include "document/scene_manager.h"
#include "app/services/app_scene_manager_services.h"
#include "document/undo_services.h"
#include "managers/manager_services.h"
#include "managers/orvik_camera_manager.h"
#include "managers/orvik_flag_unit_manager.h"
#include "managers/orvik_forces_manager.h"
#include "managers/orvik_object_manager.h"
// the swatch libraries
#include "managers/orvik_object_style_manager.h"
// the material manager
#include "managers/orvik_material_manager.h"
// the light and lighting-style managers
#include "managers/orvik_light_manager.h"
#include "managers/orvik_lighting_style_manager.h"
#include "materials/material_services.h"
#include "objects/base/object_services.h"
#include "platform/rgb.h"
#include "render/render_service_bindings.h"
#include "render/render_services.h"
#include "text/orvik_text_manager.h"
#include "text/text_services.h"
#include "toolkit/window/vq_shell_services.h"
#include "toolkit/window/vq_busy_cursor.h"

// Hidden OpenGL windows count in the toolkit's window counters; label images come from the
// program's bitmap resources; the views ask the track manager what is soloed and shown.
class AppRenderServices : public RenderServices {
  public:
    void hiddenWindowCreated() override;
    void hiddenWindowDestroyed() override;
    bool resourceAlphaImage(int resourceId, FloatImage& image) override;
    // The track manager's solo, shown and current-frame answers (app_animation_bindings.cpp).
    bool hasTrackManager() override;
    bool anyTrackSoloed(bool& anyGhost) override;
    bool isNodeShown(DAGNode& node) override;
    int nodeSoloState(DAGNode& node) override;
    double sceneCurrentFrame() override;
    // Moving the document's scene through its frames for the renderers (app_animation_bindings.cpp).
    double sceneFramesPerSecond() override;
    // The application scene manager's multi-threaded rendering setting (on without one).
    bool multiThreadedRendering() override;
    void goToSceneFrame(double frame) override;
    void setSceneCurrentFrame(double frame) override;
    void reevaluateSceneAtCurrentFrame(SceneX& scene) override;
};

// Material pictures come from the program's bitmap resources, their thumbnails go through the
// toolkit's JPEG thumbnails; the shading's
// lights, rays and cancel poll are the renderer's.
class AppMaterialServices : public RenderMaterialServices {
  public:
    bool pictureResource(int resourceId, platform::Bitmap& picture) override;
    int writeThumbnail(CommandIO& io, const platform::Bitmap& picture, bool binary) override;
    int readThumbnail(CommandIO& io, platform::Bitmap& picture, bool binary) override;
    // The platform's colour chooser, its custom colours kept for the program's run.
    bool chooseColor(vqWindow* owner, const uint8_t initial[3], uint8_t chosen[3]) override;
    // The track manager's scene time (app_animation_bindings.cpp).
    double sceneTimeSeconds() override;
    // The application scene manager's document and image cache (none without one).
    Scene* documentScene() override;
    ImageCache* imageCache() override;
    // The preferences' shadow bounces and the scene manager's reflectivity blending (the
    // defaults without them). Both change only on the interface thread between renders.
    int maxShadowBounces() override;
    int reflectivityBlendingStyle() override;

  private:
    platform::Rgb customColors_[16] = {
        {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255},
        {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255},
        {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255},
        {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}};
};

// The animation records reach cameras, extruded objects and text blocks through the subsystems
// that own them. The scene the application's track manager works on is kept here: the
// document's, set when a document opens (none until then). The track manager's deletions reach
// the application's object manager through the same object.
class AppAnimationServices : public AnimationServices, public ObjectSelectionServices {
  public:
    bool setTextBlockAnimateBy(Scene* scene, const char* name, int unit) override;
    bool getCameraView(SceneMember* camera, CameraView& out) override;
    bool setCameraView(SceneMember* camera, const CameraView& view) override;
    bool getExtrusionDepth(SceneMember* object, double& depth) override;
    SceneX* currentScene() override { return scene_; }
    // ---- the track manager's deletions through the application's object manager
    bool clearObjectSelection() override;
    bool deleteSelectedObjects() override;
    // ---- the fragments of the track manager's changed objects cut again by the application's
    // object manager (managers/object_fragmenting.cpp)
    void rebuildFragments(const PtrArray<Object*>& objects) override;
    // ---- the track manager's track duplication through the application's object manager and
    // the document's undo (app_services.cpp)
    void recordSceneUndo(const UndoAction& action) override;
    bool duplicateObjectsToNewTrack(const char* baseName, const PtrArray<DAGNode*>& nodes) override;

    void setCurrentScene(SceneX* scene) { scene_ = scene; }

  private:
    SceneX* scene_ = nullptr;
};

// Flag clusters get their cloth from the dynamics; ray trees, traced shadows and the material upkeep are the
// renderer's.
class AppObjectServices : public RenderObjectServices {
  public:
    std::unique_ptr<FlagSimulation> makeFlagSimulation(FlagUnit& unit) override;
    // The track manager records a cluster's motion (app_animation_bindings.cpp).
    int findTrackRowForNode(SceneMember* node) override;
    int sceneCurrentFrame(Scene* scene) override;
    int sceneFrameStart(Scene* scene) override;
    int sceneFrameEnd(Scene* scene) override;
    void evaluateForSimulation(Scene* scene, int frame, int row) override;
    void goToFrame(Scene* scene, int frame) override;
    bool isSimulationOn() override;

    // ---- the forces and the flag rebuilds, through the application's forces and flag unit
    // managers (the defaults without them): the wind and gravity a flag records per frame, and
    // every cloth built, pinned and placed by the flag unit manager, which keeps the current one.
    double windSpeedAt(int frame) override;
    double windDirectionAngle() override;
    double windDirectionElevation() override;
    double gravity() override;
    void setCurrentFlag(FlagUnit* unit, FlagSimulation* simulation) override;
};

// The toolkit's side of the program: the real-time sliders preference, which the scene settings
// set through the scene manager's services.
class AppShellServices : public vqShellServices {
  public:
    bool realtimeSliders() override { return realtimeSliders_.load(std::memory_order_relaxed); }
    void setRealtimeSliders(bool on) { realtimeSliders_.store(on, std::memory_order_relaxed); }
    // The OpenGL windows' contexts from the renderer's set-up (app_gl_window_contexts.cpp).
    std::unique_ptr<platform::gl::Context> createGLWindowContext(vqWindow* window,
                                                                 platform::gl::Drawable* surface,
                                                                 platform::gl::Drawable*& dc,
                                                                 std::string& whyNot) override;

  private:
    std::atomic<bool> realtimeSliders_{true};
};
