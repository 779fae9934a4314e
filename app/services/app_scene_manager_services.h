#pragma once
// The scene manager's side of the application: its managers, the object and camera managers'
// steps when a document goes or every object is deleted, the preferences, and the toolkit's
// real-time sliders and tool-tips switches. Each answers as the interface's default while the
// record holds no manager (before the application made them, after it deleted them).

#include "app/services/app_managers.h"
#include "document/scene_manager.h"

class AppShellServices;

class AppSceneManagerServices : public SceneManagerServices {
  public:
    AppSceneManagerServices(const AppManagers& managers, AppShellServices& shell)
        : managers_(managers), shell_(shell) {}

    OrvikSceneManager* sceneManager() override { return managers_.sceneManager; }
    // The track manager of the animation bindings (app/app_animation_bindings.h).
    OrvikTrackManager* trackManager() override;
    OrvikTextManager* textManager() override { return managers_.textManager; }
    const BuiltInScene* builtInScene() override { return managers_.builtInScene; }

    // ---- the object manager: its selection cleared; every object selected with the panels
    // brought up to date; the selection deleted as the Edit menu deletes it (tracks left empty
    // asked about, undo recorded); the current text-variable batch put into the text blocks.
    void clearObjectSelection() override;
    void selectAllObjects() override;
    void deleteObjectSelection() override;
    void applyTextVariables() override;
    // ---- the camera manager: the main camera captured into the current view; the closed
    // document's views deleted (those of a project read meanwhile take their place).
    void captureCurrentCameraView() override;
    void deleteNamedCameraViews() override;

    OrvikPrefs& preferences() override;
    void setRealtimeSliders(bool on) override;
    void setShowToolTips(bool on) override;

  private:
    const AppManagers& managers_;
    AppShellServices& shell_;
};
