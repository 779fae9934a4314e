#pragma once
// The scene manager's side of the application: its managers, the object and camera managers'
// steps when a document goes or every object is deleted. Each answers as the interface's default while the
// record holds no manager (before the application made them, after it deleted them).

#include "app/services/app_managers.h"
#include "document/scene_manager.h"

class AppSceneManagerServices : public SceneManagerServices {
  public:
    explicit AppSceneManagerServices(const AppManagers& managers) : managers_(managers) {}

    OrvikSceneManager* sceneManager() override { return managers_.sceneManager; }
    OrvikTrackManager* trackManager() override { return managers_.trackManager; }
    OrvikTextManager* textManager() override { return managers_.textManager; }
    const BuiltInScene* builtInScene() override { return managers_.builtInScene; }

    // ---- the object manager: every object selected with the panels brought up to date; the
    // selection deleted with its undo state, the tracks left empty going with it unasked (the
    // caller asked first); the current text-variable batch put into the text blocks.
    void selectAllObjects() override;
    void deleteObjectSelection() override;
    void applyTextVariables() override;
    // ---- the camera manager: the main camera captured into the current view; the closed
    // document's views deleted (those of a project read meanwhile take their place).
    void captureCurrentCameraView() override;
    void deleteNamedCameraViews() override;

  private:
    const AppManagers& managers_;
};
