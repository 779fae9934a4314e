// PackedObjDB::computeVertexNormals: smooth vertex normals with a crease angle.
//
// In steps: the face normals, the packed vertices numbered by position, the faces around each
// position, then either every position smoothed whole or each corner smoothed over the faces
// within the crease angle of its own, a vertex whose corners need different normals split.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/vector_ops.h"
#include "geometry/packed_obj_db.h"

namespace {

// Only polygons of three corners or more have a normal; lines, point sets and slivers of two
// corners neither take nor give one.
bool smoothsAsFace(const PackedElement& e) {
    return e.kind == kElementFace && e.count >= 3;
}

// Per face: the Newell vector (its length grows with the area, which weights the sums) and its
// unit direction for the crease test.
struct FaceNormalPair {
    std::vector<Vector3> area, unit;
};

// Packed vertices that share a position smooth together, whatever else tells them apart.
struct PositionNumbering {
    std::vector<int> of;  // per packed vertex
    int count = 0;
};

PositionNumbering numberPositions(const PtrArray<PackedVertex>& vertices) {
    const int vertexCount = vertices.count();
    PositionNumbering positions;
    positions.of.resize(vertexCount);
    UnifiedVertexTable table;
    table.reserve(vertexCount);
    for (int i = 0; i < vertexCount; ++i) {
        const PackedVertex& v = vertices[i];
        const int found = table.findOrInsert(positionKey(v.x, v.y, v.z), positions.count);
        positions.of[i] = found >= 0 ? found : positions.count++;
    }
    return positions;
}

// The face corners around each position as compressed rows: the faces at position p are
// faceAt[rowStart[p]] to faceAt[rowStart[p + 1] - 1], in face order (a face that touches the
// position twice is there twice, one after the other).
struct FacesAroundPositions {
    std::vector<int> rowStart, faceAt;
};

FacesAroundPositions facesAroundPositions(const PackedObjDB& m,
                                          const PositionNumbering& positions) {
    FacesAroundPositions around;
    std::vector<int>& rowStart = around.rowStart;
    rowStart.assign(positions.count + 1, 0);
    const int elementCount = m.elements.count();
    for (int f = 0; f < elementCount; ++f) {
        const PackedElement& e = m.elements[f];
        if (!smoothsAsFace(e)) continue;
        for (int k = 0; k < e.count; ++k)
            ++rowStart[positions.of[m.corners[e.first + k]] + 1];
    }
    for (int p = 0; p < positions.count; ++p)
        rowStart[p + 1] += rowStart[p];
    around.faceAt.resize(rowStart[positions.count]);
    std::vector<int> fill(rowStart.begin(), rowStart.end() - 1);
    for (int f = 0; f < elementCount; ++f) {
        const PackedElement& e = m.elements[f];
        if (!smoothsAsFace(e)) continue;
        for (int k = 0; k < e.count; ++k)
            around.faceAt[fill[positions.of[m.corners[e.first + k]]]++] = f;
    }
    return around;
}

// No crease: every packed vertex takes the sum of the faces around its position; one whose
// faces cancel keeps the normal it had.
void smoothEveryPosition(PackedObjDB& m, const FaceNormalPair& faces,
                         const PositionNumbering& positions, const FacesAroundPositions& around) {
    std::vector<Vector3> sum(positions.count, Vector3{0, 0, 0});
    for (int p = 0; p < positions.count; ++p) {
        for (int j = around.rowStart[p]; j < around.rowStart[p + 1]; ++j) {
            const Vector3& n = faces.area[around.faceAt[j]];
            for (int k = 0; k < 3; ++k)
                sum[p][k] += n[k];
        }
    }
    const int vertexCount = m.vertices.count();
    for (int i = 0; i < vertexCount; ++i) {
        double length = 0.0;
        const Vector3 n = normalizeVector3(sum[positions.of[i]], &length);
        if (length > 0.0) m.setVertexNormal(i, n);
    }
}

// The normal of face f's corner at position p: the faces around p within the crease angle of f
// (f itself always), or f's own direction when they cancel.
Vector3 cornerNormal(const FaceNormalPair& faces, const FacesAroundPositions& around, int f, int p,
                     double cosLimit) {
    const Vector3& own = faces.unit[f];
    Vector3 sum = {0, 0, 0};
    int previous = -1;
    for (int j = around.rowStart[p]; j < around.rowStart[p + 1]; ++j) {
        const int g = around.faceAt[j];
        if (g == previous) continue;  // a face that touches the position twice counts once
        previous = g;
        if (dotVector3(own, faces.unit[g]) < cosLimit && g != f) continue;
        for (int c = 0; c < 3; ++c)
            sum[c] += faces.area[g][c];
    }
    double length = 0.0;
    const Vector3 n = normalizeVector3(sum, &length);
    return length > 0.0 ? n : own;
}

// The packed vertex at the corner, or the copy of it, that carries normal nf; a new copy is
// appended (with the corner's per-vertex value and saved texture coordinates) when none does.
// nextCopy chains each vertex to its copies.
int vertexCarrying(PackedObjDB& m, std::vector<int>& nextCopy, int corner, const Vector3F& nf) {
    int last = corner;
    for (int w = corner; w >= 0; w = nextCopy[w]) {
        const PackedVertex& pv = m.vertices[w];
        if (std::fabs(pv.nx - nf[0]) < 1e-5f && std::fabs(pv.ny - nf[1]) < 1e-5f &&
            std::fabs(pv.nz - nf[2]) < 1e-5f) {
            return w;
        }
        last = w;
    }
    PackedVertex copy = m.vertices[corner];
    copy.nx = nf[0];
    copy.ny = nf[1];
    copy.nz = nf[2];
    const int made = m.vertices.append(copy);
    nextCopy.push_back(-1);
    nextCopy[last] = made;
    if (m.vertexValues.count() > 0) m.vertexValues.append(m.vertexValues[corner]);
    for (Vector3FArray& saved : m.partTexCoords) {
        if (saved.count() > corner) {
            saved.setCount(std::max(saved.count(), made + 1));
            saved[made] = saved[corner];
        }
    }
    return made;
}

// Each corner smoothed over the faces within the crease angle of its own face. A packed vertex
// takes its first corner's normal; a later corner that needs another normal moves to a copy of
// the vertex (one copy per distinct normal), unless the vertex count is kept.
void smoothWithinCrease(PackedObjDB& m, const FaceNormalPair& faces,
                        const PositionNumbering& positions, const FacesAroundPositions& around,
                        double cosLimit, bool keepVertexCount) {
    const int vertexCount = m.vertices.count();
    std::vector<uint8_t> assigned(vertexCount, 0);
    std::vector<int> nextCopy(vertexCount, -1);
    const int elementCount = m.elements.count();
    for (int f = 0; f < elementCount; ++f) {
        const PackedElement& e = m.elements[f];
        if (!smoothsAsFace(e)) continue;
        for (int k = 0; k < e.count; ++k) {
            int& corner = m.corners[e.first + k];
            const Vector3 n = cornerNormal(faces, around, f, positions.of[corner], cosLimit);
            if (!assigned[corner]) {
                assigned[corner] = 1;
                m.setVertexNormal(corner, n);
                continue;
            }
            if (keepVertexCount) continue;
            corner = vertexCarrying(m, nextCopy, corner, {float(n[0]), float(n[1]), float(n[2])});
        }
    }
}

}  // namespace

void PackedObjDB::computeVertexNormals(double creaseDegrees, bool keepVertexCount) {
    if (!(creaseDegrees > 0.0)) creaseDegrees = 89.9;
    const int elementCount = elements.count();
    FaceNormalPair faces;
    faces.area.assign(elementCount, Vector3{0, 0, 0});
    faces.unit.assign(elementCount, Vector3{0, 0, 0});
    for (int f = 0; f < elementCount; ++f) {
        if (!smoothsAsFace(elements[f])) continue;
        faces.area[f] = faceAreaNormal(elements[f]);
        faces.unit[f] = normalizeVector3(faces.area[f]);
    }
    const PositionNumbering positions = numberPositions(vertices);
    const FacesAroundPositions around = facesAroundPositions(*this, positions);
    if (creaseDegrees >= 180.0) {
        smoothEveryPosition(*this, faces, positions, around);
    } else {
        smoothWithinCrease(*this, faces, positions, around,
                           std::cos(creaseDegrees * std::numbers::pi / 180.0), keepVertexCount);
    }
    flags |= kHasNormals;
}
