#pragma once
// Texture coordinates of a material layer at a point of a surface: the layer's mapping style
// (the mesh's own coordinates, or a spherical, planar, cylindrical, cubic, camera or drawing
// projection), its tiling and its texture transform turn a point into a footprint, a box in
// texture space from (umin, vmin, wmin) to (umax, vmax, wmax), over which image textures filter.
//
// The finishing step of object geometry maps every vertex once (wrap clear) and bakes the result
// into the mesh; the renderers map every shaded sample (wrap set).

#include <cstdint>

#include "core/vectors.h"

class MaterialStackItem;
struct SurfacePoint;

// What a mapping reads and writes at one point. The placement values are the layer's, copied in
// by the caller (copyLayerPlacement) before the mapping runs; the layer's object matrix is read
// from the layer itself, since every shaded sample maps each layer and copying those sixteen
// numbers in each time cost more than the mapping's own arithmetic.
struct MappingPoint {
    uint8_t usesMeshCoordinates = 0;
    Vector3 uvMin{0.0, 0.0, 0.0};
    Vector3 uvMax{0.0, 0.0, 0.0};
    uint8_t applySpread = 0;
    double applyWidth = 100.0;
    double applyHeight = 100.0;
    double invWidth = 0.01;
    double invHeight = 0.01;
    Vector3 applyCenter{0.0, 0.0, 0.0};
    // The point in the object's mapping space (changed in place by the mapping) and its normal.
    Vector3 position{0.0, 0.0, 0.0};
    Vector3 normal{0.0, 0.0, 0.0};
    // The footprint of the mesh's own texture coordinates.
    Vector3 meshUVMin{0.0, 0.0, 0.0};
    Vector3 meshUVMax{0.0, 0.0, 0.0};
    // The renderer's point being shaded, or null. The material reads from it what a mapping does
    // not know (the eye, the world position and normal for lighting, the pass and trace depth).
    const SurfacePoint* surface = nullptr;
};

// Copies the layer's spread flag, sizes (and their reciprocals, 1 for a size of 0) and centre
// into the point.
void copyLayerPlacement(const MaterialStackItem& layer, MappingPoint& point);

// Fills the point's footprint for the layer's mapping style, tiling and texture transform. The
// position is changed in place (spread, by the layer's object matrix; centre). With wrap, values
// are wrapped or clamped into the unit square as the tiling asks.
void computeMappingCoordinate(const MaterialStackItem& layer, MappingPoint& point, bool wrap);

// Spherical coordinates of a unit direction: (0, 1) at the north pole (y above 0.9999), (0, 0) at
// the south pole; otherwise the angle about y from the -z axis and the latitude, both 0 to 1.
void sphereCoordinates(const Vector3& direction, double& u, double& v);

// The sides of the box (min x, max x, min y, max y, min z, max z) that the style projects onto,
// truncated to integers; 0 by 0 for the styles without a projection size.
void getMappingExtent(int mappingStyle, const double box[6], int& width, int& height);

// Brings each value into [0, 1] by whole steps (a value of exactly 0 or 1 stays).
double wrapUnit(double value);
