#include "app/services/app_object_services.h"

#include "document/scene_manager.h"
#include "dynamics/vq_flag_simulation.h"
#include "managers/orvik_flag_unit_manager.h"
#include "managers/orvik_forces_manager.h"
#include "render/scene_renderer.h"

std::unique_ptr<FlagSimulation> AppObjectServices::makeFlagSimulation(FlagUnit& unit) {
    if (OrvikFlagUnitManager* flags = managers_.flagUnitManager) return flags->buildFlag(&unit);
    return ::makeFlagSimulation(unit);
}

double AppObjectServices::windSpeedAt(int frame) {
    OrvikForcesManager* forces = managers_.forcesManager;
    return forces ? forces->windSpeedAtFrame(frame) : RenderObjectServices::windSpeedAt(frame);
}

double AppObjectServices::windDirectionAngle() {
    OrvikForcesManager* forces = managers_.forcesManager;
    return forces ? forces->WindDirAngle : RenderObjectServices::windDirectionAngle();
}

double AppObjectServices::windDirectionElevation() {
    OrvikForcesManager* forces = managers_.forcesManager;
    return forces ? forces->WindDirElevation : RenderObjectServices::windDirectionElevation();
}

double AppObjectServices::gravity() {
    OrvikForcesManager* forces = managers_.forcesManager;
    return forces ? forces->Gravity : RenderObjectServices::gravity();
}

void AppObjectServices::setCurrentFlag(FlagUnit* unit, FlagSimulation* simulation) {
    if (OrvikFlagUnitManager* flags = managers_.flagUnitManager)
        flags->setCurrentFlag(unit, simulation);
}

LightShadowSettings AppObjectServices::lightShadowSettings() {
    OrvikSceneManager* scenes = managers_.sceneManager;
    if (!scenes) return RenderObjectServices::lightShadowSettings();
    const ViewRenderParams& params = scenes->getRenderer().params;
    return {.renderShadows = params.castShadows != 0,
            .numShadowRays = params.shadowRays,
            .rayTraceShadows = params.rayTraceShadows != 0,
            .shadowsHaveTransparency = params.transparentShadows != 0};
}
