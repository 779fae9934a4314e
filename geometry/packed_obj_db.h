#pragma once
// PackedObjDB: the compact mesh that every object port produces and every renderer reads.
//
// A packed vertex holds everything a corner needs (texture coordinate, normal, position) as eight
// floats, so drawing walks one array. Elements index packed vertices through one shared corner
// list. While a reader builds the mesh through GeometryInterface, raw vertex, normal and texture
// coordinate lists collect what it adds, and every face corner's (vertex, texture, normal) index
// triple becomes a packed vertex, equal triples sharing one (CornerMergeTable). endBuild drops
// the build state; the packed lists stay.
//
// Builders that make packed vertices themselves (primitives, caps, side walls, the mesh text
// reader) append to the public arrays directly or through addPackedVertex and addElement.

#include <cstdint>
#include <unordered_map>

#include "core/arrays.h"
#include "core/bounds3d.h"
#include "core/matrix4.h"
#include "core/ptr_array.h"
#include "geometry/geometry_interface.h"
#include "geometry/plane.h"
#include "geometry/unified_vertex.h"

// Eight 32-bit floats in the order u, v, nx, ny, nz, x, y, z.
struct PackedVertex {
    bool operator==(const PackedVertex&) const = default;
    float u = 0, v = 0;
    float nx = 0, ny = 0, nz = 0;
    float x = 0, y = 0, z = 0;
};
static_assert(sizeof(PackedVertex) == 32, "eight floats");

// One element of a packed mesh; its corners are corners[first] to corners[first + count - 1].
struct PackedElement {
    uint16_t kind = kElementFace;  // an ElementKind
    uint16_t count = 0;
    uint32_t first = 0;
    int16_t part = 0;    // material group
    uint16_t part2 = 0;  // second group number (the back material)
    int32_t extra = -1;  // -1 when unset; the tile number of a cap polygon
    uint8_t flagA = 0;
    uint8_t flagB = 0;
};
static_assert(sizeof(PackedElement) == 20, "the compact record the renderers walk");

class PackedObjDB final : public GeometryInterface {
  public:
    // The flag word.
    static constexpr int kHasTexCoords = 0x1;
    static constexpr int kHasNormals = 0x2;

    // Empty, with the empty bounds.
    PackedObjDB() = default;
    // Copies the packed vertices, corners, elements, bounds, flag word, per-vertex values and
    // per-part texture coordinates; not the build lists nor the world-space (ray) caches.
    PackedObjDB(const PackedObjDB& other);
    PackedObjDB& operator=(const PackedObjDB& other);
    PackedObjDB(PackedObjDB&& other) noexcept = default;
    PackedObjDB& operator=(PackedObjDB&& other) noexcept = default;
    ~PackedObjDB() override = default;

    // Empties the packed vertices, corners and elements and resets the bounds; the flag word,
    // build lists and other lists are left alone.
    void clear();

    // Building.
    // Appends a packed vertex (extending the bounds); its index.
    int addPackedVertex(float x, float y, float z, float u, float v, float nx, float ny, float nz);
    // Appends a face element of the given corners; its index.
    int addElement(int count, const int* cornerList, int part, int part2, int extra);
    using GeometryInterface::addFace;
    // Each appends to its build list, as floats; the texture coordinate keeps all three values
    // (u and v reach the packed vertices). A corner added earlier that named this index gets its
    // value now.
    int addVertex(const Vector3& p) override;
    int addNormal(const Vector3& n) override;
    int addTexCoord(const Vector3& t) override;
    // Corner i becomes the packed vertex of (vertices[i], texCoords[i] or -1, normals[i] or -1),
    // equal triples sharing one; a texture index sets kHasTexCoords, a normal index kHasNormals.
    // An index beyond its build list is allowed: the corner takes the value once it is added.
    int addFace(int kind, int part, int vertexCount, const int* vertexList, int texCount,
                const int* texList, int normalCount, const int* normalList, int extra) override;
    // The sizes of the build lists (the range of the corner indices of addFace).
    int getPositionCount() const { return rawVertices.count(); }
    int getNormalListCount() const { return rawNormals.count(); }
    int getTexCoordListCount() const { return rawTexCoords.count(); }
    // Empties the build lists and frees the merge table; the packed mesh stays.
    void endBuild();
    // When there are positions but no packed vertex: one packed vertex per position (with the
    // normal and texture coordinate of the same index when those lists reach it). The number of
    // packed vertices made.
    int packLooseVertices();

    // Removes the elements whose corners run past the corner list or name a packed vertex that
    // does not exist (as a mesh read from a damaged file may hold), so that every other operation
    // can trust the corners. The number of elements removed.
    int removeInvalidElements();

    // Queries.
    int getVertexCount() const override { return vertices.count(); }
    int getFaceCount() const override { return elements.count(); }
    // The packed vertex count when the flag is set, else 0.
    int getTexCoordCount() const override;
    int getNormalCount() const override;
    Vector3 getVertex(int i) const override;
    Vector3 getNormal(int i) const override;
    // (u, v, 0).
    Vector3 getTexCoord(int i) const override;
    // The corners serve as vertex list, and as texture and normal list when the flag word says the
    // mesh has them. Faces of more than kMaxFaceCorners read back with no corners.
    int getFace(int i, int& kind, int& part, IntArray& vertexList, IntArray& texList,
                IntArray& normalList, int& extra) const override;
    PackedElement& getElement(int i) { return elements[i]; }
    const PackedElement& getElement(int i) const { return elements[i]; }
    // Appends the element's corners to out (nothing when it has more than kMaxFaceCorners) and
    // gives its kind, part and, when asked, extra word. The number appended, or -1 for an index
    // out of range.
    int getElementCorners(int i, int& kind, int& part, IntArray& out, int* extra = nullptr) const;
    // The unit normal of element i from its corner positions (Newell's method); zero for fewer
    // than three corners or no area.
    [[nodiscard]] Vector3 getFaceNormal(int i) const;

    int setTexCoord(int i, float u, float v);
    // Stores the position as floats: 0, or -1 for an index out of range.
    int setVertexPosition(int i, const Vector3& p);
    int setVertexNormal(int i, const Vector3& n);

    // Recomputes bounds from the packed vertices and returns them.
    const Bounds3D& computeBounds();
    const Bounds3D& getBounds() const { return bounds; }
    // Maps every position by m (row vectors) and every normal by the inverse transpose of m's
    // linear part, renormalised; the bounds follow.
    void transform(const Matrix4& m);

    // Smooth vertex normals from the faces: at each corner, the area-weighted normals of the
    // faces around its position that lie within the crease angle (degrees; 89.9 when not
    // positive; 180 smooths every edge) of the corner's own face. A packed vertex whose corners
    // need different normals is split: the later corners get new packed vertices appended at the
    // end, so existing indices stay. With keepVertexCount nothing is split and such a vertex takes
    // the normal of its first corner. Sets kHasNormals.
    void computeVertexNormals(double creaseDegrees, bool keepVertexCount = false);

    // Writes the part's saved u, v (partTexCoords[part], one entry per packed vertex) into the
    // packed vertices: 0, or -1 when the part has no saved list.
    int restorePartTexCoords(int part);

    // World-space copy for ray tracing.
    // Sizes the world positions, normals and done bytes to the packed vertex count and clears every
    // done byte.
    void prepareWorldCopy();
    void setWorldVertex(int i, const Vector3F& position, const Vector3F& normal);
    bool isWorldVertexDone(int i) const { return worldDone[i] != 0; }
    // Fills the whole world copy at once: positions by world, normals by rotation.
    void transformWorldCopy(const Matrix4& world, const Matrix4& rotation);
    // Empties the world copy, the done bytes and the per-element lists (each list's block freed).
    void dropRayCaches();

    // Display.
    // For the elements whose part p has shadedParts[p] set (the caller knows which parts' front
    // materials shade by view): every corner's u and v both become the normal, turned by viewMatrix
    // and normalised, dotted with lightDirection, clamped to 0.01..0.99.
    void applyViewShading(const Matrix4& viewMatrix, const Vector3& lightDirection,
                          const ByteArray& shadedParts);
    // Orders the elements by part, keeping the order within a part.
    void sortElementsByPart();
    // Orders the elements farthest first by the distance of their corner centroid from eye (in
    // the mesh's space).
    void sortElementsBackToFront(const Vector3& eye);

    // Cutting and testing (packed_obj_db_cut.cpp).
    // Whether the segment from..to crosses a face (fan triangles, single precision), with the
    // crossing on the face of lowest index that is crossed written to hit. False when from and to
    // coincide. The faces are searched in parallel.
    bool intersectSegment(const Vector3F& from, const Vector3F& to, Vector3F& hit) const;
    // Empties both outputs, then fills out1 with the part of the mesh on the side the plane's
    // normal points to (signed distance >= 0) and out2 with the rest, faces that cross the plane
    // cut along it. With solid, each output is closed by faces on the cut whose part is
    // materialIndex, also where the plane crosses no face but parts the mesh along its edges.
    // 1 when the plane crossed a face of the mesh, else 0. A vertex closer to the plane than
    // onPlane counts as lying in it (and goes with both sides).
    int splitByPlane(bool solid, int materialIndex, const Plane& plane, PackedObjDB& out1,
                     PackedObjDB& out2, double onPlane = 1e-7) const;
    // Looks in parallel for packed vertices no element uses and, with flag bit 1, faces with fewer
    // than three distinct corners or no area. False when there are none; otherwise out becomes the
    // mesh without them and the result is true.
    bool rebuildAfterCut(PackedObjDB& out, int flag) const;
    // True when at least two of the three extents of the vertices' box are below 0.0001 or
    // inverted (an empty mesh among them).
    bool isDegenerate() const;

    // The packed mesh.
    PtrArray<PackedVertex> vertices;
    IntArray corners;
    PtrArray<PackedElement> elements;
    Bounds3D bounds;
    int flags = 0;
    // Per-vertex values (the ambient occlusion of the software renderer); count 0 means none.
    DoubleArray vertexValues;
    // Saved texture coordinates, one list per part with one entry per packed vertex.
    PtrArray<Vector3FArray> partTexCoords;
    // The world-space copy with one done byte per packed vertex.
    Vector3FArray worldVertices;
    Vector3FArray worldNormals;
    ByteArray worldDone;
    // One list per element for the ray tracer's own data, made when it needs them; a cache, so
    // not copied.
    PtrArray<FloatArray> elementLists;
    // The build lists of the GeometryInterface add operations.
    Vector3FArray rawVertices;
    Vector3FArray rawNormals;
    Vector3FArray rawTexCoords;

  private:
    void copyPacked(const PackedObjDB& other);
    void resolvePending(int list, int index);
    void fillFromBuildLists(PackedVertex& pv, const UnifiedVertex& key) const;
    // The Newell vector of a face's corner positions: its direction the face normal, its length
    // twice the face's area.
    Vector3 faceAreaNormal(const PackedElement& e) const;

    CornerMergeTable mergeTable_;
    // Corners that named an index beyond its build list: (list << 32 | index) -> packed vertex.
    std::unordered_multimap<uint64_t, int> pending_;
};

using PackedObjDBArray = PtrArray<PackedObjDB>;
