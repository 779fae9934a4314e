// PackedObjDB::computeVertexNormals: smooth vertex normals with a crease angle.

#include <cmath>
#include <numbers>
#include <vector>

#include "core/vector_ops.h"
#include "geometry/packed_obj_db.h"

void PackedObjDB::computeVertexNormals(double creaseDegrees, bool keepVertexCount) {
    if (!(creaseDegrees > 0.0)) creaseDegrees = 89.9;
    const bool allSmooth = creaseDegrees >= 180.0;
    const double cosLimit = std::cos(creaseDegrees * std::numbers::pi / 180.0);
    const int vertexCount = vertices.count();
    const int elementCount = elements.count();

    // Face normals: the Newell vector (its length grows with the area, which weights the sums)
    // and its unit direction for the crease test.
    std::vector<Vector3> areaNormal(elementCount, Vector3{0, 0, 0});
    std::vector<Vector3> unitNormal(elementCount, Vector3{0, 0, 0});
    for (int f = 0; f < elementCount; ++f) {
        const PackedElement& e = elements[f];
        if (e.kind != kElementFace || e.count < 3) continue;
        areaNormal[f] = faceAreaNormal(e);
        unitNormal[f] = normalizeVector3(areaNormal[f]);
    }

    // Packed vertices that share a position smooth together, whatever else tells them apart.
    std::vector<int> positionId(vertexCount);
    int positionCount = 0;
    {
        UnifiedVertexTable table;
        table.reserve(vertexCount);
        for (int i = 0; i < vertexCount; ++i) {
            const PackedVertex& v = vertices[i];
            const int found = table.findOrInsert(positionKey(v.x, v.y, v.z), positionCount);
            positionId[i] = found >= 0 ? found : positionCount++;
        }
    }

    // The face corners around each position (compressed rows).
    std::vector<int> rowStart(positionCount + 1, 0);
    for (int f = 0; f < elementCount; ++f) {
        const PackedElement& e = elements[f];
        if (e.kind != kElementFace || e.count < 3) continue;
        for (int k = 0; k < e.count; ++k)
            ++rowStart[positionId[corners[e.first + k]] + 1];
    }
    for (int p = 0; p < positionCount; ++p)
        rowStart[p + 1] += rowStart[p];
    std::vector<int> faceAt(rowStart[positionCount]);
    {
        std::vector<int> fill(rowStart.begin(), rowStart.end() - 1);
        for (int f = 0; f < elementCount; ++f) {
            const PackedElement& e = elements[f];
            if (e.kind != kElementFace || e.count < 3) continue;
            for (int k = 0; k < e.count; ++k)
                faceAt[fill[positionId[corners[e.first + k]]]++] = f;
        }
    }

    if (allSmooth) {
        std::vector<Vector3> sum(positionCount, Vector3{0, 0, 0});
        for (int p = 0; p < positionCount; ++p) {
            for (int j = rowStart[p]; j < rowStart[p + 1]; ++j) {
                const Vector3& n = areaNormal[faceAt[j]];
                for (int k = 0; k < 3; ++k)
                    sum[p][k] += n[k];
            }
        }
        for (int i = 0; i < vertexCount; ++i) {
            double length = 0.0;
            const Vector3 n = normalizeVector3(sum[positionId[i]], &length);
            if (length > 0.0) setVertexNormal(i, n);
        }
        flags |= kHasNormals;
        return;
    }

    // Each corner: the faces around its position within the crease angle of its own face. A
    // packed vertex takes its first corner's normal; a later corner that needs another normal
    // moves to a copy of the vertex (one copy per distinct normal).
    std::vector<uint8_t> assigned(vertexCount, 0);
    std::vector<int> nextCopy(vertexCount, -1);
    for (int f = 0; f < elementCount; ++f) {
        const PackedElement& e = elements[f];
        if (e.kind != kElementFace || e.count < 3) continue;
        const Vector3& own = unitNormal[f];
        for (int k = 0; k < e.count; ++k) {
            int& corner = corners[e.first + k];
            const int p = positionId[corner];
            Vector3 sum = {0, 0, 0};
            int previous = -1;
            for (int j = rowStart[p]; j < rowStart[p + 1]; ++j) {
                const int g = faceAt[j];
                if (g == previous) continue;  // a face that touches the position twice counts once
                previous = g;
                if (dotVector3(own, unitNormal[g]) < cosLimit && g != f) continue;
                for (int c = 0; c < 3; ++c)
                    sum[c] += areaNormal[g][c];
            }
            double length = 0.0;
            Vector3 n = normalizeVector3(sum, &length);
            if (!(length > 0.0)) n = own;
            const Vector3F nf = {float(n[0]), float(n[1]), float(n[2])};

            int v = corner;
            if (!assigned[v]) {
                assigned[v] = 1;
                setVertexNormal(v, n);
                continue;
            }
            if (keepVertexCount) continue;
            // Find the vertex or copy of it that already carries this normal.
            int match = -1;
            for (int w = v; w >= 0; w = nextCopy[w]) {
                const PackedVertex& pv = vertices[w];
                if (std::fabs(pv.nx - nf[0]) < 1e-5f && std::fabs(pv.ny - nf[1]) < 1e-5f &&
                    std::fabs(pv.nz - nf[2]) < 1e-5f) {
                    match = w;
                    break;
                }
                v = w;
            }
            if (match < 0) {
                PackedVertex copy = vertices[corner];
                copy.nx = nf[0];
                copy.ny = nf[1];
                copy.nz = nf[2];
                match = vertices.append(copy);
                nextCopy.push_back(-1);
                nextCopy[v] = match;
                if (vertexValues.count() > 0) vertexValues.append(vertexValues[corner]);
                for (Vector3FArray& saved : partTexCoords) {
                    if (saved.count() > corner) {
                        saved.setCount(std::max(saved.count(), match + 1));
                        saved[match] = saved[corner];
                    }
                }
            }
            corner = match;
        }
    }
    flags |= kHasNormals;
}
