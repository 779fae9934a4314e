#include "document/default_scene.h"

#include <cstdio>

#include "core/scene_x.h"
#include "core/transform.h"
#include "document/built_in_scene.h"
#include "document/default_lights.h"
#include "document/standard_views.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/profile.h"

namespace {

constexpr ReservedCamera kReservedCameras[] = {
    {"|CamAlt1", 3, 4},  {"|CamAlt2", 3, 6},  {"|CamFront", 0, 0}, {"|CamBack", 0, 8},
    {"|CamLeft", 0, 1},  {"|CamRight", 0, 2}, {"|CamTop", 0, 3},   {"|CamBottom", 0, 9},
};

// The main camera looks at the origin from a raised front-right corner; its node transform
// carries the eye too, for the users that read the node rather than the view.
constexpr Vector3 kMainCameraEye{300, 200, 300};
// The name of a scene made without one.
constexpr const char* kNewSceneName = "scene";
constexpr double kMainCameraFieldOfView = 50;
constexpr double kNearClip = 0.1;
constexpr double kFarClip = 30000;

constexpr int kProfileCameraView = 0;
constexpr int kProfileCameraPreset = 0;
constexpr int kLightingCameraView = kCloseView;
constexpr int kLightingCameraPreset = 4;

void addMainCamera(SceneX& scene) {
    auto* camera = new CameraX(&scene, "dflt_cam");
    camera->setTarget(Vector3{0, 0, 0});
    camera->setEye(kMainCameraEye);
    camera->DAGNode::getTransform().setTranslate(kMainCameraEye);
    camera->setProjection(Camera::PERSPECTIVE);
    camera->setFieldOfView(kMainCameraFieldOfView);
    camera->setClip(kNearClip, kFarClip);
}

// A camera posed at a view with a lens preset; poseFirst gives the order of the two steps.
void addPresetCamera(SceneX& scene, const char* name, int preset, int view, bool poseFirst) {
    auto* camera = new CameraX(&scene, name);
    if (poseFirst) placeCameraAtStandardView(camera, view, true, 0, 0, false);
    applyCameraLensPreset(camera, preset);
    if (!poseFirst) placeCameraAtStandardView(camera, view, true, 0, 0, false);
}

// Brings the built-in medium bevel into the scene as the style's perimeter and hole profile.
void addDefaultBevel(SceneX& scene, ObjectXStyle& style, const BuiltInScene& builtIns) {
    const int index = builtIns.findProfileIndex(kDefaultBevelName);
    Profile* profile = builtIns.addProfile(&scene, index);
    if (!profile) return;
    style.setPerimProfile(profile->getName());
    style.setHoleProfile(profile->getName());
}

// True when the scene has a member of the type under the name. A member of another kind that
// holds the name (a damaged or hand-edited file named a material "|CamTop") gives it up first: a
// reserved member made under the name would otherwise take the name's entry over while the other
// kept the same name, and the project would be written with two members of one name.
bool holdsReservedName(SceneX& scene, int type, const char* name) {
    SceneMember* holder = scene.findMemberByName(name);
    if (!holder) return false;
    if (holder->getMemberType() == type) return true;
    char other[SceneMember::kNameBufferSize];
    std::snprintf(other, sizeof other, "%s", name);
    scene.makeUnreferencedName(other);
    holder->setName(other);
    return false;
}

}  // namespace

std::span<const ReservedCamera> reservedViewCameras() {
    return kReservedCameras;
}

SceneX* buildDefaultScene(const char* name, const BuiltInScene* builtIns) {
    auto* scene = new SceneX(name);
    addMainCamera(*scene);
    addPresetCamera(*scene, "profile_cam", kProfileCameraPreset, kProfileCameraView, true);
    addPresetCamera(*scene, "lighting_cam", kLightingCameraPreset, kLightingCameraView, true);
    for (const ReservedCamera& reserved : kReservedCameras)
        addPresetCamera(*scene, reserved.name, reserved.lensPreset, reserved.view, false);
    (new MaterialX(scene, kDefaultMaterialName))->setPermanent(true);
    auto* style = new ObjectXStyle(scene, kDefaultStyleName, ObjectXStyle::kAllParts);
    style->setPermanent(true);
    if (builtIns) addDefaultBevel(*scene, *style, *builtIns);
    addDefaultLights(scene, 0);
    return scene;
}

void markDefaultMembersPermanent(SceneX* scene) {
    if (!scene) return;
    if (SceneMember* material = scene->findMember(kMemberTypeMaterial, kDefaultMaterialName))
        material->setPermanent(true);
    if (ObjectXStyle* style = findObjectXStyle(*scene, kDefaultStyleName))
        style->setPermanent(true);
}

void prepareReservedScenes(SceneX*& documentScene, SceneX*& lightBinScene) {
    if (!documentScene) documentScene = new SceneX(kNewSceneName);
    if (!lightBinScene) lightBinScene = new SceneX(kLightBinSceneName);
    SceneX& scene = *documentScene;
    if (!holdsReservedName(scene, kMemberTypeMaterial, kDefaultMaterialName))
        new MaterialX(&scene, kDefaultMaterialName);
    if (!holdsReservedName(scene, kMemberTypeObjectXStyle, kDefaultStyleName))
        new ObjectXStyle(&scene, kDefaultStyleName, ObjectXStyle::kAllParts);
    if (SceneMember* map = scene.findMember(kMemberTypeImageMap, kDefaultBackgroundMapName))
        map->setPermanent(true);
    for (const ReservedCamera& reserved : kReservedCameras) {
        if (holdsReservedName(scene, kMemberTypeCamera, reserved.name)) continue;
        auto* camera = new CameraX(&scene, reserved.name);
        applyCameraLensPreset(camera, reserved.lensPreset);
        placeCameraAtStandardView(camera, reserved.view, true, 0, 0, false);
    }
}
