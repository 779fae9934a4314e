#pragma once
// One object of an OpenGL frame in one pass: placed by its world matrix, coloured by the
// selection, screen-door stippled while it fades or stands as a solo ghost, then either walked
// side by side, layer by layer and face group by face group (each layer set up by a layer
// callback, each group drawn by its material's style), or in the outline display drawn as line
// loops. Also the additive sphere-mapped reflection pass and, in 2D drawing, an extruded object's
// outline with its points and handles.
//
// Passes: 2 the depth pre-pass, 3 opaque, 4 blended, 5 reflection. The face groups are the
// elements of the object's display geometry; its packed vertices are handed to OpenGL once as
// one interleaved array (texture coordinate, normal, position).

#include <array>
#include <cstdint>

#include "objects/base/object.h"
#include "render/gl/gl_layer_setup.h"

class PackedObjDB;
class ViewRenderParams;

constexpr int kDepthPrepass = 2;
constexpr int kOpaquePass = 3;
constexpr int kBlendedPass = 4;
constexpr int kReflectionPass = 5;

// A frame's solo state, taken by the scene drawing while it collects the objects and handed to
// each object's drawing: whether a track is soloed (objects of a soloed track's normal solo state
// are then ghosted) and whether one is ghosted.
struct GLFrameSoloState {
    bool anySolo = false;
    bool anyGhost = false;
};

// What the drawing did, for measurements: face groups drawn, the draw calls they took (the
// groups of one layer go together) and layer set-ups run (each a change of material state).
// Counted from program start; a measurement resets them.
struct GLDrawCounts {
    long faceGroups = 0;
    long drawCalls = 0;
    long layerSetups = 0;
};
GLDrawCounts& glDrawCounts();

// A polygon stipple: 32 rows of 32 pixels, bottom row first, the leftmost pixel in the most
// significant bit of a row's first byte.
using StippleMask = std::array<uint8_t, 128>;
// The screen door of an object faded to the visibility: four pixels in 1024 at 0, then a quarter,
// a half, three quarters and every other pixel below 0.25, 0.5, 0.75 and 1.
const StippleMask& fadeStipple(double visibility);
// The diagonal screen door of ghosted objects.
const StippleMask& ghostStipple();

// Draws the object in pass 2, 3 or 4; `index` is its place in the draw list (the depth of a flat
// object in 2D drawing); `ambient` the frame's ambient light or null; `mark`, when given, is set
// when the object needs the reflection pass (and kept when it was set); `solo` the frame's.
void drawObjectGL(Object& object, const ViewRenderParams& params, int index, const float* ambient,
                  int pass, uint8_t* mark, const GLFrameSoloState& solo);

// The walk over the display geometry's face groups of the kind, for the pass, with the layer
// callback. Culling follows the object's side flags for the time of the walk.
void drawObjectLayersGL(const ViewRenderParams& params, Object& object,
                        const Object::DisplayGeometry& geometry, int pass, int groupKind,
                        LayerSetupRecord& record, LayerCallback callback);

// The reflection pass of an object drawn in the opaque pass with the same index, under the
// frame's solo state.
void drawObjectReflectionGL(Object& object, const ViewRenderParams& params, int index,
                            const float* ambient, const GLFrameSoloState& solo);
void drawReflectionPassGL(const Object::DisplayGeometry& geometry, Object& object,
                          const ViewRenderParams& params);

// glDrawElements of one face group: polygons for kind 0, a line loop for kind 1.
void drawFaceGroup(const PackedObjDB& mesh, int groupKind, int count, const uint32_t* indexes);
