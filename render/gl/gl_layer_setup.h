#pragma once
// The material layers of the OpenGL object drawing: the callbacks the drawing walk calls whenever
// the layer (one MaterialStackItem) changes between face groups, so that consecutive groups of
// one layer share one set-up.
//
// setupLayerGL, the callback of the colour passes, chooses between the surface program (the
// styles Standard, Absolute, ShadowCatcher and Fresnel while shader shading is on) and
// fixed-function state; it feeds the program's uniforms from the layer's material, the scene's
// lights and the first shadow-casting light's shadow buffer, sets the fixed-function material
// (whose ambient colour and shininess the program reads too) and the current colour, builds the
// layer's channel textures on demand and binds them to texture units 0 to 8:
//
//   unit 0 colour, 1 specular, 2 bump, 3 reflectivity of the first material, 4 the frame's
//   shadow map, 5 to 8 colour, specular, bump and reflectivity of the second (Fresnel) material.
//
// Channel textures are addressed by channel slot: 0 colour, 1 specular, 2 bump, 4 reflectivity of
// the first material, 5, 6, 7 and 9 the same of the second. They are pictures of the channels in
// texture space, straight (not premultiplied), at most 2048 texels a side; they live in the
// material's texture slots and in the image cache, which frees them.

#include "core/vectors.h"

class CachedTexture;
class MaterialStackItem;
class MaterialX;
class Object;
class ViewRenderParams;

// What the walk hands the layer callbacks.
struct LayerSetupRecord {
    const ViewRenderParams* params = nullptr;
    // The frame's ambient light (colour x intensity summed over the visible AMBIENT lights), or
    // null when the scene has none.
    const float* overrideColor = nullptr;
    // Set by setupLayerGL when a layer needs the fixed-function reflection pass; cleared by the
    // walk before it starts.
    bool reflectionPass = false;
};

// A layer callback: true draws the layer's faces.
using LayerCallback = bool (*)(Object& object, MaterialStackItem& item, LayerSetupRecord& record);

// The colour passes' callback: setupLayerShading, bindLayerTextures, then the reflection test.
// Always true.
bool setupLayerGL(Object& object, MaterialStackItem& item, LayerSetupRecord& record);
// The depth pre-pass: every layer drawn with the state already set. True.
bool acceptLayer(Object& object, MaterialStackItem& item, LayerSetupRecord& record);
// The fixed-function reflection pass: the reflectivity texture, 2D, modulated by the reflectivity
// amount. False where the program draws reflections itself or there is no reflectivity texture.
bool setupReflectionLayerGL(Object& object, MaterialStackItem& item, LayerSetupRecord& record);

// The program or the fixed-function state of the layer, its uniforms, material and colour.
void setupLayerShading(Object& object, MaterialStackItem& item, const float* overrideColor,
                       const ViewRenderParams& params);
// Binds the layer's textures; true when it bound a fixed-function texture.
bool bindLayerTextures(Object& object, MaterialStackItem& item, const ViewRenderParams& params);

// Builds or drops the channel textures the layer's style wants under the block's shading.
void prepareLayerTextures(MaterialStackItem& item, const ViewRenderParams& params);
// Builds the texture of a channel slot when it is wanted and missing or out of date; drops it
// when it is not wanted.
void prepareChannelTexture(MaterialStackItem& item, int slot, bool wanted);
// Binds the texture (1D, or 2D with its filter and the wrap of the layer's tiling) to the unit,
// which stays active; texture 0 on the 2D target without one.
void bindChannelTexture(const ViewRenderParams& params, const MaterialStackItem& item, int unit,
                        CachedTexture* texture, bool is2D);

// The layer's material, or null.
MaterialX* layerMaterial(const MaterialStackItem& item);
// The visibility the layer is drawn at: a 2D drawing's ghost opacity by the object's selection,
// the object's own opacity at final quality, else 1.
double layerVisibility(Object& object, const ViewRenderParams& params);
// The styles the surface program shades.
bool usesSurfaceProgram(const MaterialX& material);
// Whether the layer's material shows textures in this display.
bool layerUsesTextures(const MaterialX* material, const ViewRenderParams& params);
// The layer's material has reflectivity and the display shows it.
bool layerNeedsReflectionPass(const MaterialStackItem* item, const ViewRenderParams& params);
// Shadow maps feed the surface program at the block's quality.
bool shaderShadowsEnabled(const ViewRenderParams& params);

// The cached texture of a channel slot (0, 1, 2, 4, 5, 6, 7, 9), or null.
CachedTexture* channelTexture(const MaterialX& material, int slot);

// The size a channel texture is built at: the size the channel wants, limited by the
// material's own texture size (each then held to 8..2048) when it has one, else by the user's
// preview texture size (at least 8 each).
void limitChannelTextureSize(int& width, int& height, int materialWidth, int materialHeight,
                             int preferredWidth, int preferredHeight);

// The texels of the Cartoon shading ramp.
constexpr int kCartoonRampSize = 64;
// The largest side of a channel texture.
constexpr int kLargestChannelTexture = 2048;
