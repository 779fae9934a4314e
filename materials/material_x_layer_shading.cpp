// The material layers' shading bound to Material::shade: the layer's footprint becomes the
// surface point's texture footprint, and the renderer's shading options pass through unchanged.
// A mapping point carries only texture-space facts, so the rest of the surface point comes from
// the renderer's point when the caller hands one over, and stays at its defaults otherwise.

#include "materials/material_layer_shading.h"
#include "materials/material_x.h"
#include "materials/surface_point.h"

namespace {

class MaterialXLayerShading final : public LayerMaterialShading {
  public:
    void shade(SceneMember& member, float out[4], MappingPoint& mapping,
               const LayerShadingOptions& options, uint8_t usesMeshCoordinates) override {
        const Material* material = asMaterial(&member);
        if (!material) {
            out[0] = out[1] = out[2] = out[3] = 0.0f;
            return;
        }
        // A copy per call: bump mapping writes the normals, and the layers and the pieces of a
        // split footprint must each start from the renderer's point as it was.
        SurfacePoint point = mapping.surface ? *mapping.surface : SurfacePoint{};
        if (!mapping.surface) {
            point.position = mapping.position;
            point.normal = mapping.normal;
            point.objectPosition = mapping.position;
            point.objectNormal = mapping.normal;
        }
        point.ua = mapping.uvMin[0];
        point.va = mapping.uvMin[1];
        point.ub = mapping.uvMax[0];
        point.vb = mapping.uvMax[1];
        point.u = (mapping.uvMin[0] + mapping.uvMax[0]) / 2.0;
        point.v = (mapping.uvMin[1] + mapping.uvMax[1]) / 2.0;
        point.w = (mapping.uvMin[2] + mapping.uvMax[2]) / 2.0;

        ShadeOptions shading;
        shading.staticTime = options.a != 0;
        shading.styleOverride = options.b;
        shading.channelMask = options.c;
        shading.premultiply = options.d != 0;
        shading.materialIndex = 0;
        shading.passA = options.e;
        shading.passB = options.f;
        shading.depthArgument = options.g;
        // Only the texture bake shades over the mesh's own coordinates, reading raw maps.
        shading.singleMap = usesMeshCoordinates != 0;
        material->shade(out, point, shading);
    }
};

}  // namespace

LayerMaterialShading& materialXLayerShading() {
    static MaterialXLayerShading shading;
    return shading;
}
