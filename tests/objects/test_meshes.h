#pragma once
// Small packed meshes for the object tests: quads, a cube of split faces and an open box.

#include <initializer_list>

#include "core/matrix_ops.h"
#include "geometry/packed_obj_db.h"

// One corner of a face to add: position, texture coordinate, normal.
struct TestCorner {
    Vector3 p;
    Vector2 uv{0.0, 0.0};
    Vector3 n{0.0, 0.0, 1.0};
};

// Appends a face of its own vertices (nothing shared with other faces); its element index.
inline int addTestFace(PackedObjDB& mesh, std::initializer_list<TestCorner> corners, int part = 0,
                       int extra = -1) {
    IntArray indices;
    for (const TestCorner& c : corners)
        indices.append(mesh.addPackedVertex(float(c.p[0]), float(c.p[1]), float(c.p[2]),
                                            float(c.uv[0]), float(c.uv[1]), float(c.n[0]),
                                            float(c.n[1]), float(c.n[2])));
    mesh.flags |= PackedObjDB::kHasTexCoords | PackedObjDB::kHasNormals;
    return mesh.addElement(indices.count(), indices.data(), part, part, extra);
}

// A w x h rectangle in the plane z, facing +z, with u = x / w and v = y / h.
inline int addTestRectangle(PackedObjDB& mesh, double x0, double y0, double w, double h,
                            double z = 0.0, int part = 0, int extra = -1) {
    return addTestFace(mesh,
                       {{{x0, y0, z}, {0, 0}},
                        {{x0 + w, y0, z}, {1, 0}},
                        {{x0 + w, y0 + h, z}, {1, 1}},
                        {{x0, y0 + h, z}, {0, 1}}},
                       part, extra);
}

// The cube from -1 to 1, six faces of four vertices each, wound counter-clockwise seen from
// outside, with outward normals; withTop false leaves out the +z face (an open box).
inline PackedObjDB makeTestCube(bool withTop = true) {
    PackedObjDB mesh;
    // Each face: its outward axis and two in-plane axes (u x v = outward).
    struct Side {
        Vector3 n, u, v;
    };
    const Side sides[] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                          {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    int part = 0;
    for (const Side& s : sides) {
        if (!withTop && s.n[2] > 0.5) continue;
        auto corner = [&](double a, double b) {
            Vector3 p;
            for (int i = 0; i < 3; ++i)
                p[i] = s.n[i] + a * s.u[i] + b * s.v[i];
            return TestCorner{p, {(a + 1) / 2, (b + 1) / 2}, s.n};
        };
        addTestFace(mesh, {corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)}, part++ % 6);
    }
    return mesh;
}

// The mesh's vertex positions carried by m, as floats (the view-space positions a viewer sees).
inline Vector3FArray viewPositions(const PackedObjDB& mesh, const Matrix4& m) {
    Vector3FArray out;
    for (int i = 0; i < mesh.getVertexCount(); ++i) {
        const Vector3 p = transformPoint(m, mesh.getVertex(i));
        out.append({float(p[0]), float(p[1]), float(p[2])});
    }
    return out;
}
