#pragma once
// The front and back caps of an extruded object: the face shape cut into convex polygons
// (optionally along a tile grid, and within the style's build-angle sector), with positions,
// normals and texture coordinates, appended to a packed mesh. The front cap lies at z = depth / 2
// facing +z, the back cap at z = -depth / 2 facing -z with its corners in reverse order; a lathe
// gets one pair of caps per open curve of its perimeter profile, at the curve's ends, turned to
// its build axis.
//
// Every cap polygon is one face element whose part and second group are the cap's material index
// and whose extra word is its tile number (a polygon with corners in a straight line starts at a
// corner from which its fan has no triangle of no area, and where it has none is given as a few
// elements that do): 1 without meshing, else 1 + column + row x columns of
// the tile grid cell holding the polygon's centre (the back's numbers follow the front's grid
// count). Tile sizes that are not positive or not finite leave every polygon in tile 1.

#include <functional>

#include "core/arrays.h"
#include "geometry/packed_obj_db.h"
#include "geometry/poly_shape2.h"
#include "objects/extrusion/object_x_ports.h"

// What the caps read of the object beyond its settings.
struct CapObjectInfo {
    int extrusionKind = 0;  // an ObjectXStyle::Kind
    bool hasNoodleSections = false;
    // A lathe's caps: the perimeter profile's open curve ends, the lower of each curve's two
    // ends in heads and the other in tails (one entry per curve in each).
    Vector2Array latheHeads;
    Vector2Array latheTails;
    // The image size of the first layer of a part when it is mapped UVP (false otherwise); may be
    // empty.
    std::function<bool(int part, int& width, int& height)> partImageSize;
};

// The most corners of one cap polygon.
constexpr int kMaxCapCorners = 4096;

// Builds the caps of the face array (the first face in front, the last at the back) into out,
// which is emptied first. False when the array holds no face; true otherwise, also when nothing
// is built.
bool buildCapMesh(const ObjectX::FrontBackGeometrySettings& settings, const CapObjectInfo& info,
                  const PolyShape2Array& faces, PackedObjDB& out);

// Appends the caps of the two welded (and grid-cut) shapes to the mesh.
void buildFrontBackCaps(const ObjectX::FrontBackGeometrySettings& settings,
                        const CapObjectInfo& info, const PolyShape2& front,
                        const PolyShape2& back, PackedObjDB& mesh);
