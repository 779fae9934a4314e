#pragma once
// The colour of material layers at a point: a layer maps the point to a texture footprint
// (material_mapping.h) and has its material shade there, shading each side of a tile seam that
// the footprint straddles and weighting the two (or four) results by area; a stack composites its
// active layers from the bottom up with their blend modes; and a layer can be baked into an image
// over the unit texture square (the OpenGL preview's texture).
//
// The material's own shading belongs to the material class, whose shading the start-up installs
// as Service<LayerMaterialShading> (core/services.h). Without it a material shades to transparent
// black.

#include <cstdint>
#include <memory>

#include "core/services.h"
#include "materials/material_mapping.h"

class MaterialStack;
class MaterialStackItem;
class RasterImage;
class SceneMember;

// The renderer's shading options and requested channels, passed through to the material.
struct LayerShadingOptions {
    uint8_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
    uint8_t d = 0;
    int32_t e = 0;
    int32_t f = 0;
    int32_t g = 0;
};

class LayerMaterialShading {
  public:
    virtual ~LayerMaterialShading() = default;
    // The material's colour (RGBA, premultiplied) over the point's footprint (uvMin..uvMax),
    // written into out, which the caller has cleared: left transparent black.
    virtual void shade(SceneMember& /*material*/, float /*out*/[4], MappingPoint& /*point*/,
                       const LayerShadingOptions& /*options*/, uint8_t /*usesMeshCoordinates*/) {}
};

// The layer's colour at the point; transparent black for a layer without a material, or for a
// NoneClip footprint wholly outside the unit square. With usesMeshCoordinates the point's mesh
// footprint is used as it is; otherwise the layer's mapping makes it (wrapping).
void shadeMaterialLayer(const MaterialStackItem& layer, float out[4], MappingPoint& point,
                        const LayerShadingOptions& options, bool usesMeshCoordinates);

// The stack's active layers composited: an opaque Normal layer hides the layers below it; each
// colour's alpha is scaled by its layer's amount.
void shadeMaterialStack(const MaterialStack& stack, float out[4], MappingPoint& point,
                        const LayerShadingOptions& options);

// The layer shaded over the unit texture square into a new byte image of width x height (rows
// in parallel); null for a size below 2 in either direction. The channel picks the request value
// handed to the material.
std::unique_ptr<RasterImage> bakeMaterialLayer(const MaterialStackItem& layer, int width,
                                               int height, int channel);
