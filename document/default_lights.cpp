#include "document/default_lights.h"

#include "core/scene.h"
#include "core/transform.h"
#include "materials/shading_light.h"
#include "objects/cameras/light.h"

namespace {

constexpr int kAmbient = ShadingLight::kAmbient;
constexpr int kDirectional = ShadingLight::kDirectional;
constexpr int kNoFalloff = Light::NONE;

// The three switched-off lights share one warm dim setting facing the back.
DefaultLight spareLight(const char* name) {
    return {name, kDirectional, kNoFalloff, {0.39215f, 0.333f, 0.25882f, 1}, 0.8,
            Vector3{0, 180, 0}, false};
}

const DefaultLight kDefaultRig[kDefaultLightCount] = {
    {"Ambient", kAmbient, kNoFalloff, {0.099992f, 0.099992f, 0.099992f, 1}, 1.0, std::nullopt,
     true},
    {"Light 1", kDirectional, kNoFalloff, {1, 1, 1, 1}, 1.0, Vector3{-38.1, -42.2, 0}, true},
    {"Light 2", kDirectional, kNoFalloff, {1, 0.87f, 0.698f, 1}, 0.8, Vector3{48.38, 94.154, 0},
     true},
    {"Light 3", kDirectional, kNoFalloff, {1, 0.71f, 0.63f, 1}, 0.3, Vector3{10.588, -170, 0},
     true},
    spareLight("Light 4"),
    spareLight("Light 5"),
    spareLight("Light 6"),
};

const DefaultLight kPreviewRig[kPreviewLightCount] = {
    {"Ambient", kAmbient, kNoFalloff, {0.25f, 0.25f, 0.25f, 1}, 1.0, std::nullopt, true},
    {"Light 1", kDirectional, kNoFalloff, {1, 1, 1, 1}, 0.8, Vector3{-90, 0, 0}, true},
};

// A row's light, set up in the rig's order: a spare light is switched off first (it exists, ready
// for the user, but gives no light), then its type, falloff, colour, intensity and direction.
void applyLightRow(LightX& light, const DefaultLight& row) {
    if (!row.visible) light.setFlag(DAGNode::kVisible, false);
    light.setType(row.type);
    light.setFalloff(row.falloff);
    light.setColor(row.color);
    light.setIntensity(row.intensity);
    if (row.rotation) light.DAGNode::getTransform().setRotate(*row.rotation);
}

LightX* lightAt(Scene& scene, int index) {
    return LightX::fromMember(scene.getMember(kMemberTypeLight, index));
}

}  // namespace

const DefaultLight* findDefaultLight(int index) {
    return static_cast<unsigned>(index) < kDefaultLightCount ? &kDefaultRig[index] : nullptr;
}

const DefaultLight* findPreviewLight(int index) {
    return static_cast<unsigned>(index) < kPreviewLightCount ? &kPreviewRig[index] : nullptr;
}

void addDefaultLights(Scene* scene, int lightCount) {
    if (!scene) return;
    const int count = lightCount == 1 ? kShortDefaultLightCount : kDefaultLightCount;
    for (int i = 0; i < count; ++i) new LightX(scene, kDefaultRig[i].name);
    applyDefaultLightSettings(scene, lightCount == 1 ? 1 : 0);
}

void applyDefaultLightSettings(Scene* scene, int mode) {
    if (!scene) return;
    const int count = mode == 1 ? kShortDefaultLightCount : kDefaultLightCount;
    for (int i = 0; i < count; ++i) {
        if (LightX* light = lightAt(*scene, i)) applyLightRow(*light, kDefaultRig[i]);
    }
}

void addPreviewLights(Scene* scene) {
    if (!scene) return;
    for (const DefaultLight& row : kPreviewRig) applyLightRow(*new LightX(scene, row.name), row);
}
