#pragma once
// GeometryInterface: the mesh-building interface shared by the growable mesh (ObjDB) and the
// packed mesh (PackedObjDB). Readers and the mesh copy functions fill and read any mesh through
// it: raw lists of vertices, normals and texture coordinates, and elements whose corners index
// those lists.
//
// Every element has a kind (ElementKind), a part (its material group, -1 for none) and an extra
// word (-1 when unset).

#include "core/arrays.h"
#include "core/vectors.h"

// The kinds of mesh elements; the codes are those the mesh files store.
enum ElementKind : int {
    kElementFace = 0,      // a polygon face
    kElementPolyline = 1,  // an open line through its corners
    kElementPointSet = 2,  // loose points
};

inline bool isValidElementKind(int kind) {
    return kind >= kElementFace && kind <= kElementPointSet;
}

class GeometryInterface {
  public:
    // The most corners a face reads back through getFace; longer faces read back with no corners.
    static constexpr int kMaxFaceCorners = 4096;

    virtual ~GeometryInterface() = default;

    // Each appends to its raw list and returns the new index.
    virtual int addVertex(const Vector3& p) = 0;
    virtual int addNormal(const Vector3& n) = 0;
    virtual int addTexCoord(const Vector3& t) = 0;
    // Appends an element. The corner lists are 0-based indices into the vertex, texture-coordinate
    // and normal lists; a list of count 0 means the element has none of those. Returns the new
    // element's index, or -1 when it is refused (a negative index, or not an ElementKind).
    virtual int addFace(int kind, int part, int vertexCount, const int* vertices, int texCount,
                        const int* texCoords, int normalCount, const int* normals, int extra) = 0;

    virtual int getVertexCount() const = 0;
    virtual int getTexCoordCount() const = 0;
    virtual int getNormalCount() const = 0;
    virtual int getFaceCount() const = 0;

    // Out-of-range indices give zero vectors.
    virtual Vector3 getVertex(int i) const = 0;
    virtual Vector3 getNormal(int i) const = 0;
    // u, v and a third component (0 where the mesh keeps only two).
    virtual Vector3 getTexCoord(int i) const = 0;
    // The element's kind, part, extra word and its three corner lists (each replaced). A list of
    // more than kMaxFaceCorners entries reads back empty. 0, or -1 for an index out of range.
    virtual int getFace(int i, int& kind, int& part, IntArray& vertices, IntArray& texCoords,
                        IntArray& normals, int& extra) const = 0;

    // The check both meshes make of addFace's arguments: a missing list or a negative count
    // becomes count 0; false when a listed index is negative.
    static bool checkCornerLists(int& vertexCount, const int* vertices, int& texCount,
                                 const int* texCoords, int& normalCount, const int* normals);

    // addFace with the corner lists as arrays.
    int addFace(int kind, int part, const IntArray& vertices, const IntArray& texCoords,
                const IntArray& normals, int extra = -1) {
        return addFace(kind, part, vertices.count(), vertices.data(), texCoords.count(),
                       texCoords.data(), normals.count(), normals.data(), extra);
    }
};

// An element being read from a file: its kind, part and corner lists, handed to its target mesh
// in one go.
class GeometryElement {
  public:
    GeometryElement(GeometryInterface* target, int kind) : target_(target), kind_(kind) {}
    virtual ~GeometryElement() = default;

    // Empties the three corner lists and sets the part back to -1.
    void clear();
    void setKind(int kind) { kind_ = kind; }
    void setPart(int part) { part_ = part; }
    void setTarget(GeometryInterface* target) { target_ = target; }

    // Each appends a 0-based index to its list.
    void addVertex(int i) { vertices_.append(i); }
    void addTexCoord(int i) { texCoords_.append(i); }
    void addNormal(int i) { normals_.append(i); }

    // Hands the element to the target's addFace with extra -1; that call's result, or -1 without
    // a target.
    int addToGeometry();

    int kind() const { return kind_; }
    int part() const { return part_; }
    const IntArray& vertices() const { return vertices_; }
    const IntArray& texCoords() const { return texCoords_; }
    const IntArray& normals() const { return normals_; }

  private:
    GeometryInterface* target_ = nullptr;
    int kind_ = 0;
    int part_ = -1;
    IntArray vertices_;
    IntArray texCoords_;
    IntArray normals_;
};

class FaceElement : public GeometryElement {
  public:
    explicit FaceElement(GeometryInterface* target) : GeometryElement(target, 0) {}
};

class LineElement : public GeometryElement {
  public:
    explicit LineElement(GeometryInterface* target) : GeometryElement(target, 1) {}
};

class PointElement : public GeometryElement {
  public:
    explicit PointElement(GeometryInterface* target) : GeometryElement(target, 2) {}
};
