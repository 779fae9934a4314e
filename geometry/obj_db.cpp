#include "geometry/obj_db.h"

namespace {

void copyList(const int* source, int count, IntArray& out) {
    out.removeAll();
    if (count > GeometryInterface::kMaxFaceCorners) return;
    out.setCount(count);
    for (int i = 0; i < count; ++i)
        out[i] = source[i];
}

}  // namespace

void ObjDB::clear() {
    vertices.removeAll();
    normals.removeAll();
    texCoords.removeAll();
    elements.removeAll();
    cornerIndices.removeAll();
    flags = 0;
}

int ObjDB::addFace(int kind, int part, int vertexCount, const int* vertexList, int texCount,
                   const int* texList, int normalCount, const int* normalList, int extra) {
    if (!isValidElementKind(kind)) return -1;
    if (!checkCornerLists(vertexCount, vertexList, texCount, texList, normalCount, normalList))
        return -1;
    Element e;
    e.kind = kind;
    e.part = part;
    e.extra = extra;
    e.first = cornerIndices.count();
    e.vertexCount = vertexCount;
    e.texCount = texCount;
    e.normalCount = normalCount;
    for (int i = 0; i < vertexCount; ++i)
        cornerIndices.append(vertexList[i]);
    for (int i = 0; i < texCount; ++i)
        cornerIndices.append(texList[i]);
    for (int i = 0; i < normalCount; ++i)
        cornerIndices.append(normalList[i]);
    if (texCount > 0) flags |= kHasTexCoords;
    if (normalCount > 0) flags |= kHasNormals;
    return elements.append(e);
}

Vector3 ObjDB::getVertex(int i) const {
    return i >= 0 && i < vertices.count() ? vertices[i] : Vector3{};
}

Vector3 ObjDB::getNormal(int i) const {
    return i >= 0 && i < normals.count() ? normals[i] : Vector3{};
}

Vector3 ObjDB::getTexCoord(int i) const {
    return i >= 0 && i < texCoords.count() ? texCoords[i] : Vector3{};
}

int ObjDB::getFace(int i, int& kind, int& part, IntArray& vertexList, IntArray& texList,
                   IntArray& normalList, int& extra) const {
    if (i < 0 || i >= elements.count()) return -1;
    const Element& e = elements[i];
    kind = e.kind;
    part = e.part;
    extra = e.extra;
    const int* base = cornerIndices.data() + e.first;
    copyList(base, e.vertexCount, vertexList);
    copyList(base + e.vertexCount, e.texCount, texList);
    copyList(base + e.vertexCount + e.texCount, e.normalCount, normalList);
    return 0;
}
