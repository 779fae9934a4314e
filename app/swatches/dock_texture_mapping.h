#pragma once
// How the images of a Material Docks dock's material lie on the selected objects: the mapping
// style, the texture transform and the tiling of the first layer of a part's front stack, and
// the projection that a mapping style fixes (its extent, centre and object matrix), per object or
// spread once over the whole selection.
//
// A change reaches every part of every selected object that wears the same material as the
// dock's part of that object, so that the material looks the same wherever it is applied.
// Parts whose front stack has no first layer are left alone. UI thread only.

#include <vector>

#include "core/matrix4.h"
#include "core/transform.h"
#include "materials/material_stack.h"

class Object;

// What the Material pane edits of a layer.
struct DockMappingSettings {
    int32_t mappingStyle = kMappingUVP;
    Transform transform;
    int32_t tilingStyle = kTilingRepeat;
    double tilingX = 1.0;
    double tilingY = 1.0;
};

// The layer's settings, as the pane shows them.
DockMappingSettings dockMappingOf(const MaterialStackItem& layer);
// The settings written into the layer; a tiling count below 1 (0, say) is raised to 1, the least
// a material can be repeated.
void storeStackMapping(MaterialStackItem& layer, const DockMappingSettings& settings);

// A part's first front layer.
struct DockLayer {
    int part = 0;
    MaterialStackItem* layer = nullptr;
};
// The first front layers of the object's parts that wear the material of its dock part's first
// front layer (that part's own among them); none when the dock part has no first layer.
std::vector<DockLayer> layersWearingDockMaterial(Object& object, int dockPart);

// The settings stored into those layers of every selected object, whose stacks are then brought
// up to date.
void storeDockMapping(const std::vector<Object*>& selection, int dockPart,
                      const DockMappingSettings& settings);

// Whether the selection is one fragmented object and its fragments (NULL primitives passed
// over, a fragment whose parent is selected counting as that parent): such a mapping spreads
// over the whole without asking.
bool isOneFragmentedObject(const std::vector<Object*>& selection);
// Whether a mapping of the style over the selection asks if it should spread: more than one
// object selected, and a style that projects (not UV or UVP).
bool asksToSpread(const std::vector<Object*>& selection, int mappingStyle);

// What the Camera mapping reads of the scene's main camera and its output.
struct MappingCamera {
    Matrix4 world;
    bool perspective = true;
    double lens = 50.0;
    double aperture = 35.0;
    double orthoWidth = 400.0;
    // Pixel aspect x render width / render height.
    double aspect = 1.0;
};

// The style and its projection written into the dock-material layers of the selected objects:
// spread over the union of the shown objects' world boxes, or each object over its own geometry
// box (a fragment over its selected parent's); the extent fitted to each part's texture
// proportions. The Camera style (camera given) always spreads and projects from the camera.
void applyMappingStyle(const std::vector<Object*>& selection, int dockPart, int mappingStyle,
                       bool spread, const MappingCamera* camera);
