#pragma once
// The scene a new document starts with, and the members every document is taken to hold.
//
// A new document is not empty: a main camera ("dflt_cam"), the profile and lighting cameras, the
// eight reserved view cameras the views select by name, the default material and extrusion style
// (with the medium bevel when asked for) and the seven lights of the default rig. A document read
// from a file gets whatever of these an older or foreign file lacks from prepareReservedScenes.
// Names beginning with '|' are internal: scenes never renumber them.

#include <span>

class BuiltInScene;
class SceneX;

// A reserved view camera: its name, lens preset and standard view (document/standard_views.h).
struct ReservedCamera {
    const char* name;
    int lensPreset;
    int view;
};

// The eight reserved view cameras in the order both the default scene and the preparation of a
// read document make them.
std::span<const ReservedCamera> reservedViewCameras();

// The reserved names of the document's defaults.
inline constexpr const char* kDefaultMaterialName = "defaultMtl";
inline constexpr const char* kDefaultStyleName = "defaultObjXStyle";
inline constexpr const char* kDefaultBackgroundMapName = "defaultBGImageMap";
inline constexpr const char* kDefaultBevelName = "Bevel, Medium";
inline constexpr const char* kLightBinSceneName = "##Orvikalunde Light Bin Scene##";

// A new scene under the name, owned by the caller, holding the default members in their order:
// the three working cameras, the reserved view cameras, "defaultMtl" and "defaultObjXStyle" (both
// permanent), with a built-in scene its "Bevel, Medium" as the style's perimeter and hole profile
// (nothing while that scene is not loaded), and the full default light rig.
SceneX* buildDefaultScene(const char* name, const BuiltInScene* builtIns);

// Marks the scene's material "defaultMtl" and extrusion style "defaultObjXStyle" permanent, each
// when the scene has one of that name and kind. Nothing for a null scene.
void markDefaultMembersPermanent(SceneX* scene);

// Makes sure the document scene and the light-bin scene exist (made here when null, then owned by
// whoever holds the two pointers) and that the document holds "defaultMtl", "defaultObjXStyle"
// (neither marked permanent when made here) and every reserved view camera. A "defaultBGImageMap"
// the document holds is marked permanent. Members that exist keep their settings, so a second
// call adds nothing.
void prepareReservedScenes(SceneX*& documentScene, SceneX*& lightBinScene);
