#include "geometry/packed_obj_db.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "core/matrix_ops.h"
#include "core/vector_ops.h"

namespace {

enum BuildList : uint64_t { kVertexList = 0, kTexList = 1, kNormalList = 2 };

uint64_t pendingKey(BuildList list, int index) {
    return (uint64_t(list) << 32) | uint32_t(index);
}

Vector3 positionOf(const PackedVertex& v) {
    return {v.x, v.y, v.z};
}

}  // namespace

PackedObjDB::PackedObjDB(const PackedObjDB& other) : GeometryInterface(other) {
    copyPacked(other);
}

PackedObjDB& PackedObjDB::operator=(const PackedObjDB& other) {
    if (this != &other) copyPacked(other);
    return *this;
}

void PackedObjDB::copyPacked(const PackedObjDB& other) {
    vertices = other.vertices;
    corners = other.corners;
    elements = other.elements;
    bounds = other.bounds;
    flags = other.flags;
    vertexValues = other.vertexValues;
    partTexCoords = other.partTexCoords;
}

void PackedObjDB::clear() {
    vertices.removeAll();
    corners.removeAll();
    elements.removeAll();
    bounds = Bounds3D();
}

int PackedObjDB::addPackedVertex(float x, float y, float z, float u, float v, float nx, float ny,
                                 float nz) {
    bounds.extend({x, y, z});
    return vertices.append(PackedVertex{u, v, nx, ny, nz, x, y, z});
}

int PackedObjDB::addElement(int count, const int* cornerList, int part, int part2, int extra) {
    count = std::clamp(count, 0, 0xFFFF);
    PackedElement e;
    e.kind = kElementFace;
    e.count = uint16_t(count);
    e.first = uint32_t(corners.count());
    e.part = int16_t(part);
    e.part2 = uint16_t(part2);
    e.extra = extra;
    for (int i = 0; i < count; ++i)
        corners.append(cornerList[i]);
    return elements.append(std::move(e));
}

int PackedObjDB::addVertex(const Vector3& p) {
    const int i = rawVertices.append({float(p[0]), float(p[1]), float(p[2])});
    if (!pending_.empty()) resolvePending(kVertexList, i);
    return i;
}

int PackedObjDB::addNormal(const Vector3& n) {
    const int i = rawNormals.append({float(n[0]), float(n[1]), float(n[2])});
    if (!pending_.empty()) resolvePending(kNormalList, i);
    return i;
}

int PackedObjDB::addTexCoord(const Vector3& t) {
    const int i = rawTexCoords.append({float(t[0]), float(t[1]), float(t[2])});
    if (!pending_.empty()) resolvePending(kTexList, i);
    return i;
}

void PackedObjDB::resolvePending(int list, int index) {
    auto range = pending_.equal_range(pendingKey(BuildList(list), index));
    for (auto it = range.first; it != range.second; ++it) {
        PackedVertex& pv = vertices[it->second];
        if (list == kVertexList) {
            const Vector3F& p = rawVertices[index];
            pv.x = p[0];
            pv.y = p[1];
            pv.z = p[2];
            bounds.extend({p[0], p[1], p[2]});
        } else if (list == kTexList) {
            pv.u = rawTexCoords[index][0];
            pv.v = rawTexCoords[index][1];
        } else {
            pv.nx = rawNormals[index][0];
            pv.ny = rawNormals[index][1];
            pv.nz = rawNormals[index][2];
        }
    }
    pending_.erase(range.first, range.second);
}

void PackedObjDB::fillFromBuildLists(PackedVertex& pv, const UnifiedVertex& key) const {
    if (key.vertex < rawVertices.count()) {
        const Vector3F& p = rawVertices[key.vertex];
        pv.x = p[0];
        pv.y = p[1];
        pv.z = p[2];
    }
    if (key.texCoord >= 0 && key.texCoord < rawTexCoords.count()) {
        pv.u = rawTexCoords[key.texCoord][0];
        pv.v = rawTexCoords[key.texCoord][1];
    }
    if (key.normal >= 0 && key.normal < rawNormals.count()) {
        const Vector3F& n = rawNormals[key.normal];
        pv.nx = n[0];
        pv.ny = n[1];
        pv.nz = n[2];
    }
}

int PackedObjDB::addFace(int kind, int part, int vertexCount, const int* vertexList, int texCount,
                         const int* texList, int normalCount, const int* normalList, int extra) {
    if (!isValidElementKind(kind)) return -1;
    // An element holds at most 0xFFFF corners.
    vertexCount = std::min(vertexCount, 0xFFFF);
    if (!checkCornerLists(vertexCount, vertexList, texCount, texList, normalCount, normalList))
        return -1;

    PackedElement e;
    e.kind = uint16_t(kind);
    e.count = uint16_t(vertexCount);
    e.first = uint32_t(corners.count());
    e.part = int16_t(part);
    e.part2 = uint16_t(part);
    e.extra = extra;
    for (int i = 0; i < vertexCount; ++i) {
        const UnifiedVertex key{vertexList[i], i < texCount ? texList[i] : -1,
                                i < normalCount ? normalList[i] : -1};
        const int next = vertices.count();
        int index = mergeTable_.findOrInsert(key, next);
        if (index < 0) {
            PackedVertex pv;
            fillFromBuildLists(pv, key);
            index = vertices.append(pv);
            if (key.vertex < rawVertices.count()) {
                bounds.extend(positionOf(pv));
            } else {
                pending_.emplace(pendingKey(kVertexList, key.vertex), index);
            }
            if (key.texCoord >= rawTexCoords.count()) {
                pending_.emplace(pendingKey(kTexList, key.texCoord), index);
            }
            if (key.normal >= rawNormals.count()) {
                pending_.emplace(pendingKey(kNormalList, key.normal), index);
            }
        }
        corners.append(index);
    }
    if (texCount > 0) flags |= kHasTexCoords;
    if (normalCount > 0) flags |= kHasNormals;
    return elements.append(std::move(e));
}

void PackedObjDB::endBuild() {
    rawVertices.clear();
    rawNormals.clear();
    rawTexCoords.clear();
    mergeTable_.clear();
    pending_.clear();
}

int PackedObjDB::packLooseVertices() {
    if (vertices.count() > 0 || rawVertices.count() == 0) return 0;
    const int n = rawVertices.count();
    vertices.setCapacity(n);
    for (int i = 0; i < n; ++i) {
        PackedVertex pv;
        fillFromBuildLists(pv, UnifiedVertex{i, i, i});
        vertices.append(pv);
        bounds.extend(positionOf(pv));
    }
    return n;
}

int PackedObjDB::removeInvalidElements() {
    const int vertexCount = vertices.count();
    const int cornerCount = corners.count();
    int kept = 0;
    for (int f = 0; f < elements.count(); ++f) {
        const PackedElement& e = elements[f];
        bool valid = int64_t(e.first) + e.count <= cornerCount;
        for (int k = 0; valid && k < e.count; ++k) {
            const int c = corners[int(e.first) + k];
            valid = c >= 0 && c < vertexCount;
        }
        if (valid) {
            if (kept != f) elements[kept] = elements[f];
            ++kept;
        }
    }
    const int removed = elements.count() - kept;
    elements.setCount(kept);
    return removed;
}

int PackedObjDB::getTexCoordCount() const {
    return (flags & kHasTexCoords) ? vertices.count() : 0;
}

int PackedObjDB::getNormalCount() const {
    return (flags & kHasNormals) ? vertices.count() : 0;
}

Vector3 PackedObjDB::getVertex(int i) const {
    if (i < 0 || i >= vertices.count()) return {};
    return positionOf(vertices[i]);
}

Vector3 PackedObjDB::getNormal(int i) const {
    if (i < 0 || i >= vertices.count()) return {};
    const PackedVertex& v = vertices[i];
    return {v.nx, v.ny, v.nz};
}

Vector3 PackedObjDB::getTexCoord(int i) const {
    if (i < 0 || i >= vertices.count()) return {};
    return {vertices[i].u, vertices[i].v, 0.0};
}

int PackedObjDB::getFace(int i, int& kind, int& part, IntArray& vertexList, IntArray& texList,
                         IntArray& normalList, int& extra) const {
    if (i < 0 || i >= elements.count()) return -1;
    const PackedElement& e = elements[i];
    kind = e.kind;
    part = e.part;
    extra = e.extra;
    vertexList.removeAll();
    texList.removeAll();
    normalList.removeAll();
    if (e.count > kMaxFaceCorners) return 0;
    const int* c = corners.data() + e.first;
    vertexList.setCount(e.count);
    std::copy(c, c + e.count, vertexList.data());
    if (flags & kHasTexCoords) texList = vertexList;
    if (flags & kHasNormals) normalList = vertexList;
    return 0;
}

int PackedObjDB::getElementCorners(int i, int& kind, int& part, IntArray& out, int* extra) const {
    if (i < 0 || i >= elements.count()) return -1;
    const PackedElement& e = elements[i];
    kind = e.kind;
    part = e.part;
    if (extra) *extra = e.extra;
    if (e.count > kMaxFaceCorners) return 0;
    const int start = out.count();
    out.setCount(start + e.count);
    std::copy(corners.data() + e.first, corners.data() + e.first + e.count, out.data() + start);
    return e.count;
}

Vector3 PackedObjDB::faceAreaNormal(const PackedElement& e) const {
    Vector3 n = {0, 0, 0};
    const int* c = corners.data() + e.first;
    for (int k = 0; k < e.count; ++k) {
        const PackedVertex& p = vertices[c[k]];
        const PackedVertex& q = vertices[c[k + 1 == e.count ? 0 : k + 1]];
        n[0] += (double(p.y) - q.y) * (double(p.z) + q.z);
        n[1] += (double(p.z) - q.z) * (double(p.x) + q.x);
        n[2] += (double(p.x) - q.x) * (double(p.y) + q.y);
    }
    return n;
}

Vector3 PackedObjDB::getFaceNormal(int i) const {
    if (i < 0 || i >= elements.count()) return {};
    const PackedElement& e = elements[i];
    if (e.count < 3) return {};
    return normalizeVector3(faceAreaNormal(e));
}

int PackedObjDB::setTexCoord(int i, float u, float v) {
    if (i < 0 || i >= vertices.count()) return -1;
    vertices[i].u = u;
    vertices[i].v = v;
    return 0;
}

int PackedObjDB::setVertexPosition(int i, const Vector3& p) {
    if (i < 0 || i >= vertices.count()) return -1;
    vertices[i].x = float(p[0]);
    vertices[i].y = float(p[1]);
    vertices[i].z = float(p[2]);
    return 0;
}

int PackedObjDB::setVertexNormal(int i, const Vector3& n) {
    if (i < 0 || i >= vertices.count()) return -1;
    vertices[i].nx = float(n[0]);
    vertices[i].ny = float(n[1]);
    vertices[i].nz = float(n[2]);
    return 0;
}

const Bounds3D& PackedObjDB::computeBounds() {
    bounds = Bounds3D();
    for (const PackedVertex& v : vertices)
        bounds.extend(positionOf(v));
    return bounds;
}

void PackedObjDB::transform(const Matrix4& m) {
    int singular = 0;
    const Matrix4 inverse = invertMatrix(m, &singular);
    for (PackedVertex& v : vertices) {
        const Vector3 p = transformPoint(m, positionOf(v));
        v.x = float(p[0]);
        v.y = float(p[1]);
        v.z = float(p[2]);
        const Vector3 n = {v.nx, v.ny, v.nz};
        // Normals follow the inverse transpose, so they stay perpendicular under a non-uniform
        // scale; a singular matrix leaves only its linear part to go by.
        const Vector3 t =
            singular ? transformVector(m, n)
                     : Vector3{dotVector3(n, inverse.getAxis(0)), dotVector3(n, inverse.getAxis(1)),
                               dotVector3(n, inverse.getAxis(2))};
        const Vector3 u = normalizeVector3(t);
        v.nx = float(u[0]);
        v.ny = float(u[1]);
        v.nz = float(u[2]);
    }
    computeBounds();
}

int PackedObjDB::restorePartTexCoords(int part) {
    if (part < 0 || part >= partTexCoords.count()) return -1;
    const Vector3FArray& saved = partTexCoords[part];
    const int n = std::min(saved.count(), vertices.count());
    for (int i = 0; i < n; ++i) {
        vertices[i].u = saved[i][0];
        vertices[i].v = saved[i][1];
    }
    return 0;
}

void PackedObjDB::prepareWorldCopy() {
    const int n = vertices.count();
    worldVertices.removeAll();
    worldNormals.removeAll();
    worldDone.removeAll();
    worldVertices.setCount(n);
    worldNormals.setCount(n);
    worldDone.setCount(n);
    std::fill(worldDone.begin(), worldDone.end(), uint8_t(0));
}

void PackedObjDB::setWorldVertex(int i, const Vector3F& position, const Vector3F& normal) {
    worldVertices[i] = position;
    worldNormals[i] = normal;
    worldDone[i] = 1;
}

void PackedObjDB::transformWorldCopy(const Matrix4& world, const Matrix4& rotation) {
    prepareWorldCopy();
    for (int i = 0; i < vertices.count(); ++i) {
        const PackedVertex& v = vertices[i];
        const Vector3 p = transformPoint(world, positionOf(v));
        const Vector3 n = transformVector(rotation, {v.nx, v.ny, v.nz});
        setWorldVertex(i, {float(p[0]), float(p[1]), float(p[2])},
                       {float(n[0]), float(n[1]), float(n[2])});
    }
}

void PackedObjDB::dropRayCaches() {
    worldVertices.removeAll();
    worldNormals.removeAll();
    worldDone.removeAll();
    elementLists.clear();  // frees each list's block with it
}

void PackedObjDB::applyViewShading(const Matrix4& viewMatrix, const Vector3& lightDirection,
                                   const ByteArray& shadedParts) {
    for (const PackedElement& e : elements) {
        if (e.part < 0 || e.part >= shadedParts.count() || !shadedParts[e.part]) continue;
        for (int k = 0; k < e.count; ++k) {
            PackedVertex& v = vertices[corners[e.first + k]];
            const Vector3 n = normalizeVector3(transformVector(viewMatrix, {v.nx, v.ny, v.nz}));
            const float shade = float(std::clamp(dotVector3(n, lightDirection), 0.01, 0.99));
            v.u = shade;
            v.v = shade;
        }
    }
}

void PackedObjDB::sortElementsByPart() {
    std::stable_sort(
        elements.begin(), elements.end(),
        [](const PackedElement& a, const PackedElement& b) { return a.part < b.part; });
}

void PackedObjDB::sortElementsBackToFront(const Vector3& eye) {
    const int n = elements.count();
    std::vector<std::pair<double, int>> order(n);
    for (int i = 0; i < n; ++i) {
        const PackedElement& e = elements[i];
        Vector3 centre = {0, 0, 0};
        for (int k = 0; k < e.count; ++k) {
            const PackedVertex& v = vertices[corners[e.first + k]];
            centre[0] += v.x;
            centre[1] += v.y;
            centre[2] += v.z;
        }
        const double s = e.count > 0 ? 1.0 / e.count : 0.0;
        const Vector3 d = {centre[0] * s - eye[0], centre[1] * s - eye[1], centre[2] * s - eye[2]};
        order[i] = {-dotVector3(d, d), i};
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    PtrArray<PackedElement> sorted(n);
    for (const auto& o : order)
        sorted.append(std::move(elements[o.second]));
    elements = std::move(sorted);
}

bool PackedObjDB::isDegenerate() const {
    Bounds3D box;
    for (const PackedVertex& v : vertices)
        box.extend(positionOf(v));
    int thin = 0;
    if (!(box.maxX - box.minX >= 0.0001)) ++thin;
    if (!(box.maxY - box.minY >= 0.0001)) ++thin;
    if (!(box.maxZ - box.minZ >= 0.0001)) ++thin;
    return thin >= 2;
}
