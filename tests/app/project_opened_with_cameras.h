#pragma once
// A saved project opened in this process by a scene manager of its own (no program: nothing shows
// or prepares it as it opens), then given the program's own animation services over that scene
// manager: its cameras' views are read and set as the program reads and sets them, and a track
// manager made here works on its scene.

#include <string>

#include "animation/animation_services.h"
#include "app/services/app_animation_services.h"
#include "app/services/app_managers.h"
#include "core/services.h"
#include "document/scene_manager.h"
#include "tests/document/project_opened_here.h"

namespace projecthere {

class OpenedWithCameras {
  public:
    explicit OpenedWithCameras(const std::string& path) : here_(path) {
        managers_.sceneManager = &here_.manager();
    }
    SceneX* scene() const { return here_.scene(); }
    OrvikSceneManager& manager() { return here_.manager(); }

  private:
    ProjectOpenedHere here_;
    AppManagers managers_;
    AppAnimationServices services_{managers_};
    ScopedService<AnimationServices> installed_{services_};
};

}  // namespace projecthere
