#pragma once
// The lights the program sets up by itself: the default rig of a new document (an ambient light
// and six directional lights, the last three made but switched off; or its three-light form) and
// the two-light rig of the light-direction preview. The rig is applied to a scene's lights by
// their index in the scene's light array, whatever they are named.

#include <optional>

#include "core/vectors.h"

class Scene;

// One light of a rig. Without a rotation the light's transform is left alone (the ambient light).
struct DefaultLight {
    const char* name;
    int type;     // a ShadingLight::LightType
    int falloff;  // a Light::Falloff
    float color[4];
    double intensity;
    std::optional<Vector3> rotation;
    bool visible;
};

constexpr int kDefaultLightCount = 7;
// The three-light form of the rig.
constexpr int kShortDefaultLightCount = 3;
constexpr int kPreviewLightCount = 2;

// The row of the default rig at a light index, or of the preview rig; null outside.
const DefaultLight* findDefaultLight(int index);
const DefaultLight* findPreviewLight(int index);

// Creates "Ambient", "Light 1" and "Light 2" and, unless lightCount is 1, "Light 3" to "Light 6",
// then applies the rig of that form. Nothing for a null scene.
void addDefaultLights(Scene* scene, int lightCount);

// Applies the rig to the scene's lights by index: indices 0..2 for mode 1, 0..6 otherwise.
// Indices the scene has no light for are skipped.
void applyDefaultLightSettings(Scene* scene, int mode);

// Creates and sets up the two-light preview rig. Nothing for a null scene.
void addPreviewLights(Scene* scene);
