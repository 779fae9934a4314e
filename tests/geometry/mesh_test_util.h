#pragma once
// Meshes built for the geometry tests.

#include <cmath>
#include <map>
#include <tuple>

#include "geometry/packed_obj_db.h"

namespace meshtest {

// Adds the unit cube [0,1]^3 through GeometryInterface: 8 shared vertices, 6 outward quads.
inline void addCube(GeometryInterface& g, double size = 1.0) {
    for (int i = 0; i < 8; ++i)
        g.addVertex({(i & 1) * size, ((i >> 1) & 1) * size, ((i >> 2) & 1) * size});
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : faces)
        g.addFace(kElementFace, 0, 4, f, 0, nullptr, 0, nullptr, -1);
}

// The signed volume enclosed by the faces (fan triangles), by the divergence theorem; equals the
// volume only for a closed, outward-wound mesh.
inline double enclosedVolume(const PackedObjDB& m) {
    double v = 0.0;
    for (const PackedElement& e : m.elements) {
        if (e.kind != kElementFace) continue;
        const Vector3 a = m.getVertex(m.corners[e.first]);
        for (int k = 1; k + 1 < e.count; ++k) {
            const Vector3 b = m.getVertex(m.corners[e.first + k]);
            const Vector3 c = m.getVertex(m.corners[e.first + k + 1]);
            v += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                 a[2] * (b[0] * c[1] - b[1] * c[0]);
        }
    }
    return v / 6.0;
}

// True when every directed edge (between positions) is matched by the opposite edge: a closed,
// consistently wound surface.
inline bool isClosedSurface(const PackedObjDB& m) {
    using Key = std::tuple<float, float, float, float, float, float>;
    std::map<Key, int> edges;
    for (const PackedElement& e : m.elements) {
        for (int k = 0; k < e.count; ++k) {
            const PackedVertex& a = m.vertices[m.corners[e.first + k]];
            const PackedVertex& b = m.vertices[m.corners[e.first + (k + 1) % e.count]];
            edges[Key(a.x, a.y, a.z, b.x, b.y, b.z)]++;
        }
    }
    for (const auto& [k, n] : edges) {
        const auto& [ax, ay, az, bx, by, bz] = k;
        auto it = edges.find(Key(bx, by, bz, ax, ay, az));
        if (it == edges.end() || it->second != n) return false;
    }
    return true;
}

}  // namespace meshtest
