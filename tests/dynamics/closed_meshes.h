#pragma once
// Closed primitives for the fragmentation tests, wound counter-clockwise seen from outside, with
// every position shared by the faces around it: a box whose faces are grids of quads (so that
// cuts can pass exactly through vertices and along edges), a latitude-longitude sphere and a
// capped cylinder.

#include <cmath>
#include <vector>

#include "core/vectors.h"
#include "geometry/packed_obj_db.h"

namespace closedmesh {

inline int addVertex(PackedObjDB& mesh, const Vector3& p, const Vector3& n) {
    mesh.flags |= PackedObjDB::kHasNormals;
    return mesh.addPackedVertex(float(p[0]), float(p[1]), float(p[2]), 0.0f, 0.0f, float(n[0]),
                                float(n[1]), float(n[2]));
}

inline void addQuad(PackedObjDB& mesh, int a, int b, int c, int d) {
    const int corners[4] = {a, b, c, d};
    mesh.addElement(4, corners, 0, 0, -1);
}

inline void addTriangle(PackedObjDB& mesh, int a, int b, int c) {
    const int corners[3] = {a, b, c};
    mesh.addElement(3, corners, 0, 0, -1);
}

// The box from lo to hi, each face a grid of divisions x divisions quads; grid points shared
// across faces by position.
inline PackedObjDB makeGridBox(const Vector3& lo, const Vector3& hi, int divisions) {
    PackedObjDB mesh;
    const int n = divisions;
    // One index per lattice point on the surface.
    std::vector<int> index(size_t((n + 1) * (n + 1) * (n + 1)), -1);
    auto at = [&](int i, int j, int k) {
        int& slot = index[size_t((k * (n + 1) + j) * (n + 1) + i)];
        if (slot < 0) {
            const Vector3 p = {lo[0] + (hi[0] - lo[0]) * i / n, lo[1] + (hi[1] - lo[1]) * j / n,
                               lo[2] + (hi[2] - lo[2]) * k / n};
            slot = addVertex(mesh, p, {0, 0, 0});
        }
        return slot;
    };
    for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
            // -x and +x
            addQuad(mesh, at(0, a, b), at(0, a, b + 1), at(0, a + 1, b + 1), at(0, a + 1, b));
            addQuad(mesh, at(n, a, b), at(n, a + 1, b), at(n, a + 1, b + 1), at(n, a, b + 1));
            // -y and +y
            addQuad(mesh, at(a, 0, b), at(a + 1, 0, b), at(a + 1, 0, b + 1), at(a, 0, b + 1));
            addQuad(mesh, at(a, n, b), at(a, n, b + 1), at(a + 1, n, b + 1), at(a + 1, n, b));
            // -z and +z
            addQuad(mesh, at(a, b, 0), at(a, b + 1, 0), at(a + 1, b + 1, 0), at(a + 1, b, 0));
            addQuad(mesh, at(a, b, n), at(a + 1, b, n), at(a + 1, b + 1, n), at(a, b + 1, n));
        }
    }
    return mesh;
}

// A sphere of the radius about the centre: rings x segments, triangles at the poles.
inline PackedObjDB makeSphere(const Vector3& centre, double radius, int rings, int segments) {
    PackedObjDB mesh;
    const double pi = 3.14159265358979323846;
    auto point = [&](double theta, double phi) {
        const Vector3 n = {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                           std::cos(theta)};
        return addVertex(mesh, {centre[0] + radius * n[0], centre[1] + radius * n[1],
                                centre[2] + radius * n[2]},
                         n);
    };
    const int top = addVertex(mesh, {centre[0], centre[1], centre[2] + radius}, {0, 0, 1});
    const int bottom = addVertex(mesh, {centre[0], centre[1], centre[2] - radius}, {0, 0, -1});
    std::vector<std::vector<int>> ring(size_t(rings - 1));
    for (int r = 1; r < rings; ++r) {
        for (int s = 0; s < segments; ++s)
            ring[size_t(r - 1)].push_back(point(pi * r / rings, 2 * pi * s / segments));
    }
    for (int s = 0; s < segments; ++s) {
        const int t = (s + 1) % segments;
        addTriangle(mesh, top, ring[0][size_t(s)], ring[0][size_t(t)]);
        for (int r = 0; r + 1 < rings - 1; ++r) {
            addQuad(mesh, ring[size_t(r)][size_t(s)], ring[size_t(r + 1)][size_t(s)],
                    ring[size_t(r + 1)][size_t(t)], ring[size_t(r)][size_t(t)]);
        }
        addTriangle(mesh, bottom, ring[size_t(rings - 2)][size_t(t)],
                    ring[size_t(rings - 2)][size_t(s)]);
    }
    return mesh;
}

// A cylinder about the z axis from z0 to z1 with flat caps (triangle fans about their centres).
inline PackedObjDB makeCylinder(double radius, double z0, double z1, int segments) {
    PackedObjDB mesh;
    const double pi = 3.14159265358979323846;
    std::vector<int> low, high;
    for (int s = 0; s < segments; ++s) {
        const double phi = 2 * pi * s / segments;
        const Vector3 n = {std::cos(phi), std::sin(phi), 0.0};
        low.push_back(addVertex(mesh, {radius * n[0], radius * n[1], z0}, n));
        high.push_back(addVertex(mesh, {radius * n[0], radius * n[1], z1}, n));
    }
    const int lowCentre = addVertex(mesh, {0, 0, z0}, {0, 0, -1});
    const int highCentre = addVertex(mesh, {0, 0, z1}, {0, 0, 1});
    for (int s = 0; s < segments; ++s) {
        const int t = (s + 1) % segments;
        addQuad(mesh, low[size_t(s)], low[size_t(t)], high[size_t(t)], high[size_t(s)]);
        addTriangle(mesh, lowCentre, low[size_t(t)], low[size_t(s)]);
        addTriangle(mesh, highCentre, high[size_t(s)], high[size_t(t)]);
    }
    return mesh;
}

}  // namespace closedmesh
