#pragma once
// The objects' side of the application: flag clusters get their cloth from the dynamics, built,
// pinned and placed by the flag unit manager, which keeps the current one; the wind and gravity a
// flag records per frame are the forces manager's (the defaults without them); a cluster's
// motion is recorded through the track manager; ray trees, traced shadows and the material upkeep
// are the renderer's.

#include "app/services/app_managers.h"
#include "render/render_service_bindings.h"

class AppObjectServices : public RenderObjectServices {
  public:
    explicit AppObjectServices(const AppManagers& managers) : managers_(managers) {}

    std::unique_ptr<FlagSimulation> makeFlagSimulation(FlagUnit& unit) override;
    // The track manager records a cluster's motion (app/app_animation_bindings.cpp).
    int findTrackRowForNode(SceneMember* node) override;
    int sceneCurrentFrame(Scene* scene) override;
    int sceneFrameStart(Scene* scene) override;
    int sceneFrameEnd(Scene* scene) override;
    void evaluateForSimulation(Scene* scene, int frame, int row) override;
    void goToFrame(Scene* scene, int frame) override;
    bool isSimulationOn() override;
    // The document's shadow settings (the scene manager's renderer), which the project file and
    // the Light Editor set; the defaults without a scene manager.
    LightShadowSettings lightShadowSettings() override;

    double windSpeedAt(int frame) override;
    double windDirectionAngle() override;
    double windDirectionElevation() override;
    double gravity() override;
    void setCurrentFlag(FlagUnit* unit, FlagSimulation* simulation) override;

  private:
    const AppManagers& managers_;
};
