#pragma once
// The three small scenes swatches are rendered in: a ball for materials (and for lights, lit by
// the light alone), an arrow seen from above that shows a light's direction, and one extruded
// letter wearing an object style. Each is built from the objects of the application's built-in
// scene (SceneManagerServices::builtInScene), which must be loaded first; without it the scenes
// hold their camera, lights and materials but no object.
//
// Lights: without a lighting scene each builder sets up its own rig (document/default_lights.h);
// with one, the scene gets a copy of every light of it that is visible together with all its
// ancestors, under the same name and in the same order. Hidden lights are left out.
//
// Every builder returns a new scene owned by the caller; nothing here keeps a reference to it.

#include <memory>

class SceneX;

// The member names the thumbnails look for.
inline constexpr const char* kSwatchCameraName = "dflt_cam";
inline constexpr const char* kSwatchBallName = "ball";
inline constexpr const char* kSwatchBallMaterialName = "ballMtl";
inline constexpr const char* kSwatchBackdropName = "bkgd";
inline constexpr const char* kSwatchBackdropMaterialName = "bkgdMtl";
inline constexpr const char* kSwatchEnvironmentName = "env";
inline constexpr const char* kSwatchEnvironmentMaterialName = "envMtl";
inline constexpr const char* kSwatchArrowName = "arrow";
inline constexpr const char* kSwatchParentName = "parent";
inline constexpr const char* kObjectStyleObjectName = "oStyleObject";

// An orthographic camera framed on the ball "ball" in the material "ballMtl". With the backdrop,
// also a plane "bkgd" behind the ball showing the first built-in picture, and a sphere "env"
// around both that the ball reflects; neither takes part in the framing.
std::unique_ptr<SceneX> buildSwatchPreviewScene(const char* name, SceneX* lightingScene,
                                                bool withBackdrop);

// An orthographic camera looking down the z axis at "arrow" (a copy of the built-in direction
// icon, child of the group "parent"), turned to lie in the view with its pivot, 10 units above
// the centre of its box, at the origin.
std::unique_ptr<SceneX> buildLightPreviewScene(const char* name, SceneX* lightingScene);

// A perspective camera looking at "oStyleObject", a copy of the built-in sample letter brought in
// with its face profile and extrusion style, its pivot moved to the centre of its box and that
// centre to the origin.
std::unique_ptr<SceneX> buildObjectStylePreviewScene(const char* name, SceneX* lightingScene);
