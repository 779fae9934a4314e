#pragma once
// A warp layer (WarpUnit) shown as a subdivided plane: "Warpy", warped by the layer's three warps
// from an invisible unwarped reference "WarpyRef", with its materials "Warpy_Material" and
// "Warpy_BackMaterial", the image maps through which the layer's media enter them, and with the
// layer's shadow on the shadow plane "WarpyShad" (material "WarpyShad_Material", a shadow
// catcher). A build reuses what it finds by name and makes the planes afresh only when one is
// missing or the layer's geometry is marked dirty.

#include <string>

#include "core/matrix4.h"
#include "core/vectors.h"

class Object;
class ObjectP;
class PackedObjDB;
class SceneX;
class TextureSampler;
class Transform;
class WarpUnit;

namespace warplayer {
inline constexpr const char* kPlaneName = "Warpy";
inline constexpr const char* kReferenceName = "WarpyRef";
inline constexpr const char* kShadowName = "WarpyShad";
inline constexpr const char* kFrontMaterialName = "Warpy_Material";
inline constexpr const char* kBackMaterialName = "Warpy_BackMaterial";
inline constexpr const char* kShadowMaterialName = "WarpyShad_Material";
inline constexpr const char* kFrontMedia = "WarpMedia";
inline constexpr const char* kBackMedia = "WarpBackMedia";
inline constexpr const char* kReflectionMedia = "WarpReflectionMedia";
}  // namespace warplayer

// The image map name of a medium of layer `layerId`: "|ExtMap", the medium's name, the id.
std::string warpMediaMapName(const char* media, int layerId);

// The step between subdivisions of a level (1 to 10; any other level counts as 1): 10, 1, 0.1,
// 0.04, then 1/45, 1/95, 1/195, 1/295, 1/395, 1/495. A plane of the level has 1 / step segments
// a side (at least one).
double warpStepForDetail(double level);

// A plane, floor or cylinder primitive named `name` in the scene, its sizes from the layer's
// extents (SizeLeft + SizeRight wide, SizeTop + SizeBottom high), its preview and render
// smoothness (segments) set.
ObjectP* createWarpPlane(SceneX& scene, const char* name, double left, double right, double top,
                         double bottom, double previewSmoothness, double renderSmoothness);
ObjectP* createWarpFloor(SceneX& scene, const char* name, double left, double right, double top,
                         double bottom, double previewSmoothness, double renderSmoothness);
ObjectP* createWarpCylinder(SceneX& scene, const char* name, double previewSmoothness,
                            double renderSmoothness);

// Raises every vertex by the texture's value at its texture coordinate (channel 0 the mean of
// red, green and blue; 1 to 4 red, green, blue, alpha; others 0) times scale, plus offset. 0; -1
// when the mesh's texture coordinates do not match its vertices.
int displaceByTexture(PackedObjDB& mesh, const TextureSampler& sampler, double scale, double offset,
                      int channel);

// Builds or refreshes the layer's members in the scene and applies its warps: the draft build
// (quality Preview) or the final one (Render). False when a plane could not be made.
bool buildWarpLayer(SceneX& scene, WarpUnit& layer, bool draft, int layerId);

// Gives "Warpy" the transform and returns the centre of its world bounds at the Render level;
// the origin without a plane.
Vector3 getWarpLayerCenter(SceneX& scene, const Transform& transform);
