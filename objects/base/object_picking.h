#pragma once
// What picking and ray tracing test against an object's geometry, beside the Object operations
// that do it (Object::hitTestRayDetailed, Object::intersectsVolume, Object::prepareForRayTracing,
// Object::intersectRayFace, in object_picking.cpp):
//  - ConvexVolume: the eight corners and six planes of a view or marquee volume, and whether a
//    mesh reaches into it;
//  - ObjectRayHit: the record of one traced ray as an object's face test reads and fills it;
//  - PickIndexCache: the picking index an object keeps for the geometry it is picked on.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/vectors.h"
#include "geometry/plane.h"
#include "objects/base/object_services.h"

class Object;
class PackedObjDB;

// Eight corners, 0 to 3 on the near side and 4 to 7 on the far side, and six planes, each with
// its unit normal pointing out of the volume: a point p lies inside plane k when
// a x + b y + c z + d <= 0 (on the plane counts as inside). Corners in the order of a box's
// corners (x fastest, then y, then z, the near side first) give outward planes.
class ConvexVolume {
  public:
    static constexpr int kCornerCount = 8;
    static constexpr int kPlaneCount = 6;
    // All six bits of the per-vertex inside code.
    static constexpr int kAllInside = 0x3F;

    // Corners at the origin and every plane value 0.
    ConvexVolume() = default;
    // From four rays (near point, far point each): corner i is the near point of ray i and
    // corner i + 4 its far point; the planes are computed.
    ConvexVolume(const Vector3 nearPoints[4], const Vector3 farPoints[4]);

    // Plane k through the corner triples (1, 0, 2), (7, 6, 4), (6, 2, 0), (7, 5, 1), (5, 4, 0),
    // (7, 3, 2): normal the normalised (q1 - q0) x (q2 - q0); all four values 0 for collinear
    // corners.
    void computePlanes();

    // True when the mesh reaches into the volume: a vertex inside every plane, or else a face
    // whose corners are not all outside one plane and of which something is left after
    // clipping. False for a missing mesh or one without vertices.
    bool intersectsGeometry(const PackedObjDB* mesh) const;
    // Clips the polygon by the six planes in order (Sutherland-Hodgman); true when at least three
    // points remain after every plane.
    bool clipPolygon(const Vector3* points, int count) const;
    // The 6-bit inside code of a point: bit k when it lies inside plane k.
    int insideCode(const Vector3& p) const;

    std::array<Vector3, kCornerCount> corners{};
    std::array<Plane, kPlaneCount> planes{};
};

// A face test takes no hit nearer the ray's origin than this (in units of the ray's direction), so
// that a ray leaving a surface does not meet the surface it leaves.
constexpr double kRayFaceMinDistance = 0.001;

// One ray through an object's render geometry, in world space. The tracer fills origin,
// direction and skipDetail; a face test that hits fills the rest. Normals and gradients are
// interpolated from the corners and not renormalised except where said.
struct ObjectRayHit {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 0};
    // Set when only the distance, object and face are wanted (shadow rays).
    uint8_t skipDetail = 0;
    // The ray parameter of the hit (in units of the direction's length).
    double distance = 0;
    Object* hitObject = nullptr;
    int hitFace = -1;
    Vector3 hitPoint{0, 0, 0};
    Vector3 hitNormal{0, 0, 0};
    // (u, v, 0).
    Vector3 hitTexCoord{0, 0, 0};
    // Unit length, or zero when the object has no gradients.
    Vector3 gradientU{0, 0, 0};
    Vector3 gradientV{0, 0, 0};
    // The geometry's per-vertex value at the hit, -1 when it has none.
    double hitValue = -1;
};

// The barycentric weights (w0, w1, w2) of point p in the triangle (p0, p1, p2), by least squares
// over its two edges, so a point off the triangle's plane takes the weights of its projection.
// A triangle without area (the system's determinant below 1e-5 in magnitude) divides by 1.
std::array<double, 3> triangleWeights(const Vector3& p, const Vector3& p0, const Vector3& p1,
                                      const Vector3& p2);

// Fills the hit's normal, texture coordinate, gradients and value at barycentric weights w on the
// triangle of render-geometry vertices ids (valid indices into mesh's vertex lists): what
// Object::intersectRayFace leaves after finding the hit point, so that an engine that found the
// triangle and its weights itself describes the hit alike. The point and distance are not touched.
void describeRayHitAt(const Object& object, const PackedObjDB& mesh, const int ids[3],
                      const std::array<double, 3>& w, ObjectRayHit& hit);

// Picking index: what an object keeps to pick its geometry without testing every face. Picking
// first tests every face, as a new or changing geometry is best served; once the picks of one
// geometry state have tested about as many faces as building the index costs, the index is built
// (ObjectServices::buildPickIndex) and answers until the state changes. Either way the same face
// and parameter come out: the index only hands over the faces to test, which are then tested in
// ascending order exactly as the full scan tests them.
struct PickIndexCache {
    // The state the counts and the index belong to: the geometry port's stamp (0: unknown, never
    // indexed), the mesh and its lists.
    const PackedObjDB* mesh = nullptr;
    uint64_t stamp = 0;
    int quality = -1;
    int vertexCount = 0;
    int faceCount = 0;
    const void* vertexData = nullptr;
    const void* cornerData = nullptr;
    // Faces tested by full scans of this state so far.
    double scannedFaces = 0;
    // Whether the index was asked for (it may be null: no builder installed).
    bool built = false;
    std::unique_ptr<FacePickIndex> index;
    // The faces of one pick, kept for the next.
    std::vector<int> candidates;
};
