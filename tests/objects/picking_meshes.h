#pragma once
// Meshes and a reference ray test for the picking tests and benchmark: random triangle soups,
// random planar convex polygons, a wavy grid of many quads, and the brute-force answer (every
// fan triangle of every face, Moller-Trumbore in double precision) that picking must agree with.

#include <cmath>
#include <random>
#include <vector>

#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "geometry/packed_obj_db.h"
#include "geometry/vector_helpers.h"
#include "tests/objects/test_meshes.h"

namespace picktest {

inline Vector3 scale(const Vector3& a, double s) {
    return {a[0] * s, a[1] * s, a[2] * s};
}
inline double length(const Vector3& a) {
    return std::sqrt(dotVector3(a, a));
}

inline Vector3 randomPoint(std::mt19937& rng, double half) {
    std::uniform_real_distribution<double> d(-half, half);
    return {d(rng), d(rng), d(rng)};
}

inline Vector3 randomUnit(std::mt19937& rng) {
    for (;;) {
        const Vector3 p = randomPoint(rng, 1.0);
        const double l = length(p);
        if (l > 0.1 && l <= 1.0) return scale(p, 1.0 / l);
    }
}

// Triangles with edges of at least minEdge (shorter ones say nothing to the picker's side test)
// inside the cube of the half-size, each with texture coordinates and its own normals.
inline PackedObjDB makeTriangleSoup(std::mt19937& rng, int count, double half, double size,
                                    double minEdge = 0.3) {
    PackedObjDB mesh;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    while (mesh.getFaceCount() < count) {
        const Vector3 c = randomPoint(rng, half - size);
        const Vector3 p[3] = {addVectors3(c, randomPoint(rng, size)), addVectors3(c, randomPoint(rng, size)),
                              addVectors3(c, randomPoint(rng, size))};
        if (length(subtractVectors3(p[1], p[0])) < minEdge || length(subtractVectors3(p[2], p[1])) < minEdge ||
            length(subtractVectors3(p[0], p[2])) < minEdge)
            continue;
        addTestFace(mesh,
                    {{p[0], {unit(rng), unit(rng)}, randomUnit(rng)},
                     {p[1], {unit(rng), unit(rng)}, randomUnit(rng)},
                     {p[2], {unit(rng), unit(rng)}, randomUnit(rng)}});
    }
    return mesh;
}

// Regular polygons of 3 to 6 corners (radius 0.5 to size) in random planes: planar and convex.
inline PackedObjDB makePlanarPolygons(std::mt19937& rng, int count, double half, double size) {
    PackedObjDB mesh;
    std::uniform_int_distribution<int> corners(3, 6);
    std::uniform_real_distribution<double> radius(0.5, size);
    for (int f = 0; f < count; ++f) {
        const Vector3 c = randomPoint(rng, half - size);
        const Vector3 n = randomUnit(rng);
        Vector3 u = normalizeVector3(crossVector3(n, randomUnit(rng)));
        const Vector3 v = crossVector3(n, u);
        const int k = corners(rng);
        const double r = radius(rng);
        IntArray list;
        for (int i = 0; i < k; ++i) {
            const double a = 2.0 * M_PI * i / k;
            const Vector3 p = addVectors3(c, addVectors3(scale(u, r * std::cos(a)), scale(v, r * std::sin(a))));
            list.append(mesh.addPackedVertex(float(p[0]), float(p[1]), float(p[2]),
                                             float(0.5 + 0.5 * std::cos(a)),
                                             float(0.5 + 0.5 * std::sin(a)), float(n[0]),
                                             float(n[1]), float(n[2])));
        }
        mesh.addElement(k, list.data(), 0, 0, -1);
    }
    mesh.flags |= PackedObjDB::kHasTexCoords | PackedObjDB::kHasNormals;
    return mesh;
}

// A wavy sheet of n x n quads over the square of the half-size, sharing its vertices.
inline PackedObjDB makeWavyGrid(int n, double half) {
    PackedObjDB mesh;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const double x = -half + 2.0 * half * i / n;
            const double y = -half + 2.0 * half * j / n;
            const double z = 0.3 * std::sin(x * 1.7) * std::cos(y * 1.3);
            mesh.addPackedVertex(float(x), float(y), float(z), float(i) / float(n),
                                 float(j) / float(n), 0.0f, 0.0f, 1.0f);
        }
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i;
            const int quad[4] = {a, a + 1, a + n + 2, a + n + 1};
            mesh.addElement(4, quad, 0, 0, -1);
        }
    }
    mesh.flags |= PackedObjDB::kHasTexCoords | PackedObjDB::kHasNormals;
    return mesh;
}

// The mesh's positions carried by m, in double precision, as the reference reads them.
struct WorldMesh {
    WorldMesh(const PackedObjDB& mesh, const Matrix4& m) : mesh(mesh) {
        for (int i = 0; i < mesh.getVertexCount(); ++i)
            positions.push_back(transformPoint(m, mesh.getVertex(i)));
    }
    const PackedObjDB& mesh;
    std::vector<Vector3> positions;
};

// The nearest crossing of the segment from s (direction d, parameters tMin to tMax) with the
// faces' fan triangles: its face (-1 for none), parameter and the smallest barycentric weight at
// the hit (how near an edge it lies).
struct ReferenceHit {
    int face = -1;
    double t = 0.0;
    double edgeWeight = 0.0;
};

inline ReferenceHit bruteForceHit(const WorldMesh& world, const Vector3& s, const Vector3& d,
                                  double tMin, double tMax) {
    const PackedObjDB& mesh = world.mesh;
    ReferenceHit best;
    best.t = tMax;
    IntArray corners;
    for (int f = 0; f < mesh.getFaceCount(); ++f) {
        int kind = 0, part = 0;
        corners.setCount(0);
        const int n = mesh.getElementCorners(f, kind, part, corners);
        for (int k = 0; k + 2 < n; ++k) {
            const Vector3& p0 = world.positions[size_t(corners[0])];
            const Vector3& p1 = world.positions[size_t(corners[k + 1])];
            const Vector3& p2 = world.positions[size_t(corners[k + 2])];
            const Vector3 e1 = subtractVectors3(p1, p0), e2 = subtractVectors3(p2, p0);
            const Vector3 pv = crossVector3(d, e2);
            const double det = dotVector3(e1, pv);
            if (std::fabs(det) < 1e-14) continue;
            const Vector3 tv = subtractVectors3(s, p0);
            const double u = dotVector3(tv, pv) / det;
            const Vector3 qv = crossVector3(tv, e1);
            const double v = dotVector3(d, qv) / det;
            if (u < 0.0 || v < 0.0 || u + v > 1.0) continue;
            const double t = dotVector3(e2, qv) / det;
            if (t < tMin || t > tMax || (best.face >= 0 && t >= best.t)) continue;
            best = {f, t, std::fmin(std::fmin(u, v), 1.0 - u - v)};
        }
    }
    return best;
}

}  // namespace picktest

namespace picktest {

// How far inside face f the line (s, d) passes: the largest, over its fan triangles, of the
// smallest barycentric weight of the crossing (negative outside every triangle).
inline double faceEdgeWeight(const WorldMesh& world, const Vector3& s, const Vector3& d, int f) {
    double best = -1e300;
    IntArray corners;
    int kind = 0, part = 0;
    const int n = world.mesh.getElementCorners(f, kind, part, corners);
    for (int k = 0; k + 2 < n; ++k) {
        const Vector3& p0 = world.positions[size_t(corners[0])];
        const Vector3& p1 = world.positions[size_t(corners[k + 1])];
        const Vector3& p2 = world.positions[size_t(corners[k + 2])];
        const Vector3 e1 = subtractVectors3(p1, p0), e2 = subtractVectors3(p2, p0);
        const Vector3 pv = crossVector3(d, e2);
        const double det = dotVector3(e1, pv);
        if (std::fabs(det) < 1e-14) continue;
        const Vector3 tv = subtractVectors3(s, p0);
        const double u = dotVector3(tv, pv) / det;
        const double v = dotVector3(d, crossVector3(tv, e1)) / det;
        best = std::fmax(best, std::fmin(std::fmin(u, v), 1.0 - u - v));
    }
    return best;
}

}  // namespace picktest
