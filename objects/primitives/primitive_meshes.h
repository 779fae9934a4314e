#pragma once
// The meshes of the generated primitives: sphere (an ellipsoid), plane and floor grids, box
// (cube and slab), cylinder, cone, torus and the three- and four-sided pyramids.
//
// Every primitive is centred on the origin and built from regular grids of packed vertices laid
// out row by row (the vertex of row j and column i of a grid that starts at b with C columns is
// b + j*C + i), with quads or triangles that carry the part index of their face or cap, so that
// each face of a box, cap of a cylinder or side of a pyramid takes its own material stack. The
// faces of the closed kinds wind counter-clockwise seen from outside. Where a surface meets
// itself (the seam of a round kind, a rim, a pole, an apex) the vertices on both sides hold the
// very same position, so the closed kinds are closed surfaces for whatever follows positions
// (cutting into fragments, watertight ray tests).
//
// Sizes (p1, p2, p3): sphere radii along x, y, z; plane and floor width and height; box width,
// height and depth; cylinder and cone radius along x, height, radius along z; torus ring radii
// along x and z and the tube radius; pyramids base size along x, height, base size along z.
//
// The segment count sets the smoothness of every kind; it is lowered where the mesh would pass
// kMaxPrimitiveVertices (and grid counts of planes likewise), so that no size or smoothness asks
// for an unbounded mesh.

#include <array>
#include <cstdint>
#include <functional>

class PackedObjDB;

// The primitive kinds, by their stored codes.
enum PrimitiveKind : int32_t {
    kPrimitiveCustom = 0,
    kPrimitiveSphere = 1,
    kPrimitivePlane = 2,
    kPrimitiveFloor = 3,
    kPrimitiveCube = 4,
    kPrimitiveSlab = 5,
    kPrimitiveCylinder = 6,
    kPrimitiveCone = 7,
    kPrimitiveTorus = 8,
    kPrimitivePyramid3 = 9,
    kPrimitivePyramid4 = 10,
    kPrimitiveDisk = 11,
    kPrimitiveNull = 12,
    kPrimitiveGroupNull = 13,
};

// The largest number of packed vertices a primitive is built with.
inline constexpr int64_t kMaxPrimitiveVertices = int64_t(1) << 21;
// The most segments a primitive's smoothness gives: where the smoothness sliders end. A stored
// smoothness beyond it builds this many.
inline constexpr int32_t kMaxPrimitiveSegments = 100;

// What a primitive mesh is built from.
struct PrimitiveShape {
    int32_t kind = kPrimitiveSphere;
    double p1 = 200.0, p2 = 0.0, p3 = 0.0;
    int32_t segments = 1;        // at least 1
    int32_t gridColumns = 0;     // plane and floor: explicit counts; 0 lets the segments decide
    int32_t gridRows = 0;
    uint8_t flagPart = 0;        // v runs the other way (the parts of a flag cluster)
    int32_t meshType = 0;        // plane and floor: the faces of a grid cell
    std::array<uint8_t, 6> faceOn{1, 1, 1, 1, 1, 1};  // faceOn1 .. faceOn6

    bool operator==(const PrimitiveShape&) const = default;
};

// The aspect (width / height) of the image on a part, when the part's texture coordinates are
// to be fitted to it; false when the part is not fitted.
using PartImageAspect = std::function<bool(int part, double& aspect)>;

// The number of packed vertices the shape builds with its segment count and grid counts as they
// stand (no lowering), in 64 bits.
int64_t primitiveVertexCount(const PrimitiveShape& shape);

// The shape with its segment count (at least 1) and grid counts lowered as far as needed to stay
// within kMaxPrimitiveVertices.
PrimitiveShape limitPrimitiveShape(const PrimitiveShape& shape);

// Empties the mesh, sets its flag word to 3 (texture coordinates and normals) and builds the
// shape into it (kinds outside 2 to 13 build the sphere; disk and the nulls build nothing). With
// fitAspect, each face's texture coordinates are fitted to its part's image after it is built.
void buildPrimitiveMesh(const PrimitiveShape& shape, PackedObjDB& mesh,
                        const PartImageAspect& fitAspect = {});
