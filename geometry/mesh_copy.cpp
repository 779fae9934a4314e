#include "geometry/mesh_copy.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/diagnostics.h"
#include "core/vector_ops.h"
#include "geometry/plane.h"
#include "geometry/polygon_triangulator.h"
#include "geometry/unified_vertex.h"

namespace {

// The corner lists of one element, read once and reused for every element.
struct FaceLists {
    int kind = 0, part = -1, extra = -1;
    IntArray v, t, n;
};

// Strictly convex in its own plane: every corner turns the same way about the face normal, with
// no straight or folded corner.
bool isStrictlyConvex(const std::vector<Vector3>& p, const Vector3& normal) {
    const int n = int(p.size());
    if (n == 3) return true;
    for (int i = 0; i < n; ++i) {
        const Vector3& a = p[(i + n - 1) % n];
        const Vector3& b = p[i];
        const Vector3& c = p[(i + 1) % n];
        const Vector3 turn = crossVector3({b[0] - a[0], b[1] - a[1], b[2] - a[2]},
                                          {c[0] - b[0], c[1] - b[1], c[2] - b[2]});
        if (!(dotVector3(turn, normal) > 1e-12)) return false;
    }
    return true;
}

// Whether a polygon goes to the target as it is: one whose plane cannot be found, or one strictly
// convex in its plane. Asked of the corners in both orders, and yes only when both say so: for a
// face too thin or too far out for the arithmetic to tell, the answer must not hang on the order,
// since a writer may write the corners the other way round and the file must read back to the
// same faces.
bool keepsAsItIs(const std::vector<Vector3>& points, Plane& plane) {
    const auto keeps = [](const std::vector<Vector3>& p, Plane& found) {
        int planeResult = -1;
        found = computePolygonPlane(p.data(), int(p.size()), &planeResult);
        return planeResult != 0 || isStrictlyConvex(p, found.normal());
    };
    const std::vector<Vector3> reversed(points.rbegin(), points.rend());
    Plane reversedPlane;
    const bool forward = keeps(points, plane);  // the plane the triangles are made in
    return keeps(reversed, reversedPlane) && forward;
}

int pick(const IntArray& list, int i) {
    return i < list.count() ? list[i] : -1;
}

// Appends the source's vertices, texture coordinates and normals to the target's lists as they
// are.
void appendRawLists(const GeometryInterface& source, GeometryInterface& target) {
    for (int i = 0; i < source.getVertexCount(); ++i)
        target.addVertex(source.getVertex(i));
    for (int i = 0; i < source.getTexCoordCount(); ++i)
        target.addTexCoord(source.getTexCoord(i));
    for (int i = 0; i < source.getNormalCount(); ++i)
        target.addNormal(source.getNormal(i));
}

}  // namespace

void copyMeshTessellated(const GeometryInterface& source, PackedObjDB& target) {
    const int base[3] = {target.getPositionCount(), target.getTexCoordListCount(),
                         target.getNormalListCount()};
    appendRawLists(source, target);

    FaceLists f;
    IntArray v, t, n;
    std::vector<Vector3> points;
    std::vector<Vector2> flat;
    std::vector<int> loop;
    std::vector<std::array<int, 3>> triangles;
    auto shifted = [](const IntArray& in, int offset, IntArray& out) {
        out.removeAll();
        for (int x : in)
            out.append(x + offset);
    };
    for (int e = 0; e < source.getFaceCount(); ++e) {
        if (source.getFace(e, f.kind, f.part, f.v, f.t, f.n, f.extra) != 0) continue;
        shifted(f.v, base[0], v);
        shifted(f.t, base[1], t);
        shifted(f.n, base[2], n);
        const int count = f.v.count();
        points.clear();
        for (int k = 0; k < count; ++k)
            points.push_back(source.getVertex(f.v[k]));
        Plane plane;
        if (f.kind != kElementFace || count <= 3 || keepsAsItIs(points, plane)) {
            target.addFace(f.kind, f.part, v, t, n, f.extra);
            continue;
        }
        // Triangles in the face's own plane, wound like the face.
        Vector3 a, b;
        planeAxes(plane.normal(), a, b);
        flat.resize(count);
        loop.resize(count);
        for (int k = 0; k < count; ++k) {
            flat[k] = {dotVector3(points[k], a), dotVector3(points[k], b)};
            loop[k] = k;
        }
        triangles.clear();
        triangulatePolygon2D(flat, loop, {}, triangles);
        IntArray tv, tt, tn;
        for (const auto& tri : triangles) {
            tv.removeAll();
            tt.removeAll();
            tn.removeAll();
            for (int k : tri) {
                tv.append(v[k]);
                if (k < t.count()) tt.append(t[k]);
                if (k < n.count()) tn.append(n[k]);
            }
            if (tt.count() != 3) tt.removeAll();
            if (tn.count() != 3) tn.removeAll();
            target.addFace(kElementFace, f.part, tv, tt, tn, f.extra);
        }
    }
}

void copyPartFaces(const GeometryInterface& source, GeometryInterface& target, int part) {
    std::vector<int> mapV(source.getVertexCount(), -1);
    std::vector<int> mapT(source.getTexCoordCount(), -1);
    std::vector<int> mapN(source.getNormalCount(), -1);
    FaceLists f;
    IntArray v, t, n;
    for (int e = 0; e < source.getFaceCount(); ++e) {
        if (source.getFace(e, f.kind, f.part, f.v, f.t, f.n, f.extra) != 0) continue;
        if (part < 0 ? f.part >= 0 : f.part != part) continue;
        v.removeAll();
        t.removeAll();
        n.removeAll();
        for (int i : f.v) {
            if (i >= int(mapV.size())) continue;
            if (mapV[i] < 0) mapV[i] = target.addVertex(source.getVertex(i));
            v.append(mapV[i]);
        }
        for (int i : f.t) {
            if (i >= int(mapT.size())) continue;
            if (mapT[i] < 0) mapT[i] = target.addTexCoord(source.getTexCoord(i));
            t.append(mapT[i]);
        }
        for (int i : f.n) {
            if (i >= int(mapN.size())) continue;
            if (mapN[i] < 0) mapN[i] = target.addNormal(source.getNormal(i));
            n.append(mapN[i]);
        }
        target.addFace(f.kind, f.part, v, t, n, f.extra);
    }
}

void copyWithUnifiedVertices(const GeometryInterface& source, GeometryInterface& target) {
    UnifiedVertexTable table;
    FaceLists f;
    IntArray corners;
    const int vertexCount = source.getVertexCount();
    const int texCount = source.getTexCoordCount();
    const int normalCount = source.getNormalCount();
    for (int e = 0; e < source.getFaceCount(); ++e) {
        if (source.getFace(e, f.kind, f.part, f.v, f.t, f.n, f.extra) != 0) continue;
        corners.removeAll();
        for (int k = 0; k < f.v.count(); ++k) {
            const int vi = f.v[k];
            if (vi >= vertexCount) continue;
            int ti = pick(f.t, k), ni = pick(f.n, k);
            if (ti >= texCount) ti = -1;
            if (ni >= normalCount) ni = -1;
            const UnifiedVertex key{vi, ti, ni};
            int index = table.find(key);
            if (index < 0) {
                index = target.addVertex(source.getVertex(vi));
                target.addTexCoord(ti >= 0 ? source.getTexCoord(ti) : Vector3{0, 0, 0});
                target.addNormal(ni >= 0 ? source.getNormal(ni) : Vector3{0, 0, 0});
                table.findOrInsert(key, index);
            }
            corners.append(index);
        }
        target.addFace(f.kind, f.part, corners, corners, corners, f.extra);
    }
}

void quadrangulateMesh(const GeometryInterface& source, GeometryInterface& target, int n) {
    diagnostic("quadrangulating to %d sides.\n", n);
    const int base[3] = {target.getVertexCount(), target.getTexCoordCount(),
                         target.getNormalCount()};
    appendRawLists(source, target);

    FaceLists f;
    IntArray v, t, nn;
    for (int e = 0; e < source.getFaceCount(); ++e) {
        if (source.getFace(e, f.kind, f.part, f.v, f.t, f.n, f.extra) != 0) continue;
        const int count = f.v.count();
        auto piece = [&](int first, int last) {  // corner 0, then corners first..last
            v.removeAll();
            t.removeAll();
            nn.removeAll();
            auto add = [&](int k) {
                v.append(f.v[k] + base[0]);
                if (k < f.t.count()) t.append(f.t[k] + base[1]);
                if (k < f.n.count()) nn.append(f.n[k] + base[2]);
            };
            if (first > 0) add(0);
            for (int k = first; k <= last; ++k)
                add(k);
            target.addFace(f.kind, f.part, v, t, nn, f.extra);
        };
        if (f.kind != kElementFace || count <= n) {
            if (f.kind != kElementFace || count >= 3) piece(0, count - 1);
            continue;
        }
        if (n < 3) continue;
        // Fan pieces: corner 0 with corners k .. k + n - 2, each piece sharing its last corner
        // with the next.
        piece(0, n - 1);
        for (int k = n - 1; k < count - 1; k += n - 2) {
            const int last = std::min(k + n - 2, count - 1);
            if (last - k + 2 < 3) continue;
            piece(k, last);
        }
    }
}
