#pragma once
// ObjDB: the growable polygon mesh used while geometry is being built or read (the OBJ reader
// fills one for the profile members). It keeps the raw lists as given and each element with its
// own three corner lists, so nothing is merged or converted; the mesh copy functions turn it into
// a packed mesh.

#include <cstdint>

#include "core/arrays.h"
#include "core/ptr_array.h"
#include "geometry/geometry_interface.h"

class ObjDB final : public GeometryInterface {
  public:
    // The flag word: bit 1 when some element gave texture-coordinate indices, bit 2 when the mesh
    // carries its own vertex normals (some element gave normal indices).
    static constexpr int kHasTexCoords = 1;
    static constexpr int kHasNormals = 2;

    // One element: its corner lists are runs of the shared index list, vertices from first, then
    // the texture coordinates, then the normals.
    struct Element {
        bool operator==(const Element&) const = default;
        int kind = 0;
        int part = -1;
        int extra = -1;
        int first = 0;
        int vertexCount = 0;
        int texCount = 0;
        int normalCount = 0;
    };

    // Empties every list and the flag word.
    void clear();

    using GeometryInterface::addFace;
    int addVertex(const Vector3& p) override { return vertices.append(p); }
    int addNormal(const Vector3& n) override { return normals.append(n); }
    int addTexCoord(const Vector3& t) override { return texCoords.append(t); }
    int addFace(int kind, int part, int vertexCount, const int* vertexList, int texCount,
                const int* texList, int normalCount, const int* normalList, int extra) override;

    int getVertexCount() const override { return vertices.count(); }
    int getTexCoordCount() const override { return texCoords.count(); }
    int getNormalCount() const override { return normals.count(); }
    int getFaceCount() const override { return elements.count(); }
    Vector3 getVertex(int i) const override;
    Vector3 getNormal(int i) const override;
    Vector3 getTexCoord(int i) const override;
    int getFace(int i, int& kind, int& part, IntArray& vertexList, IntArray& texList,
                IntArray& normalList, int& extra) const override;

    Vector3Array vertices;
    Vector3Array normals;
    Vector3Array texCoords;
    PtrArray<Element> elements;
    IntArray cornerIndices;
    int flags = 0;
};
