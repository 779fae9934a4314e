#pragma once
// The animation records reach cameras, extruded objects and text blocks through the subsystems
// that own them; the fragments of changed objects are cut again, and tracks duplicated, by the
// application's object manager and the document's undo. The scene the application's track
// manager works on is the document's, asked of the scene manager each time so that it follows
// every replacement of the document; a scene set here (a test's own) stands in its place.

#include "animation/animation_services.h"
#include "app/services/app_managers.h"

class AppAnimationServices : public AnimationServices {
  public:
    explicit AppAnimationServices(const AppManagers& managers) : managers_(managers) {}

    bool setTextBlockAnimateBy(Scene* scene, const char* name, int unit) override;
    bool getCameraView(SceneMember* camera, CameraView& out) override;
    bool setCameraView(SceneMember* camera, const CameraView& view) override;
    bool getExtrusionDepth(SceneMember* object, double& depth) override;
    SceneX* currentScene() override;
    // ---- the fragments of the track manager's changed objects cut again by the application's
    // object manager (managers/object_fragmenting.cpp)
    void rebuildFragments(const PtrArray<Object*>& objects) override;
    // ---- the track manager's track duplication through the application's object manager and
    // the document's undo
    void recordSceneUndo(const UndoAction& action) override;
    bool duplicateObjectsToNewTrack(const char* baseName, const PtrArray<DAGNode*>& nodes) override;

    void setCurrentScene(SceneX* scene) { scene_ = scene; }

  private:
    const AppManagers& managers_;
    SceneX* scene_ = nullptr;
};
