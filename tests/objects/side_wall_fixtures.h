#pragma once
// Side-wall builds in tests: faces made directly as polygon sets, bevel profiles as flattened
// contours, the settings of a Render build, and the measures the tests compare: volumes by the
// divergence theorem, vertex normals, finiteness.

#include <cmath>
#include <initializer_list>
#include <vector>

#include "geometry/packed_obj_db.h"
#include "geometry/poly_shape2.h"
#include "objects/extrusion_geometry/contour_offset.h"
#include "objects/extrusion_geometry/extrusion_sides.h"
#include "profiles/profile_geometry.h"
#include "tests/support/poly_shape_samples.h"

namespace sidewalls {

using Loop = std::vector<Vector2>;

inline PolyShape2 faceOf(std::initializer_list<Loop> loops) {
    PolyShape2 face;
    for (const Loop& loop : loops) {
        Vector2Array points;
        for (const Vector2& p : loop)
            points.append(p);
        face.addContour(points);
    }
    face.orientLoops();
    return face;
}

// The samples' own, so that a file using both sets finds one function.
using polysamples::rectangle;

inline Loop circle(double cx, double cy, double r, int n) {
    Loop loop;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        loop.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return loop;
}

// A profile of one contour through the points, in profile units (percent of the depth for a
// bevel).
inline ProfileGeometry profileOf(std::initializer_list<std::vector<Vector2>> contours,
                                 int kind = kContourOpen) {
    ProfileGeometry g;
    for (const std::vector<Vector2>& points : contours) {
        std::vector<Vector2> normals(points.size(), Vector2{0.0, 0.0});
        g.addContourWithPoints(kind, 1, int(points.size()), points.data(), normals.data(),
                               normals.data());
    }
    return g;
}

inline ObjectX::GeometrySettings renderSettings(double depth) {
    ObjectX::GeometrySettings s;
    s.depth = depth;
    s.partFlags = 15;
    s.faceClosed = 1;
    s.buildAngleStart = 0.0;
    s.buildAngleEnd = 360.0;
    return s;
}

inline ExtrusionSideInputs inputsOf(const ProfileGeometry* perimeter,
                                    const ProfileGeometry* hole = nullptr, int kind = 0) {
    ExtrusionSideInputs in;
    in.kind = kind;
    in.perimeter.flattened = perimeter;
    in.hole.flattened = hole ? hole : perimeter;
    in.offset = [](const Vector2Array& loop, double d, Vector2Array& out) {
        offsetContour(loop, d, out, 2);
    };
    return in;
}

inline PackedObjDB buildSides(const ObjectX::GeometrySettings& s, const ExtrusionSideInputs& in,
                              const PolyShape2& face) {
    PolyShape2Array faces;
    faces.append(face);
    PackedObjDB mesh;
    buildExtrusionSides(s, in, faces, mesh);
    return mesh;
}

inline Vector3 at(const PackedVertex& v) {
    return {v.x, v.y, v.z};
}

// The flux of (x, 0, 0) (axis 0), (0, y, 0) (axis 1) or (0, 0, z) (axis 2) through the faces, each taken as the fan
// of its corners: the enclosed volume when the faces close a solid, and over side walls alone
// the volume of a solid whose remaining faces are horizontal.
inline double flux(const PackedObjDB& mesh, int axis, int firstElement = 0) {
    double sum = 0.0;
    for (int e = firstElement; e < mesh.elements.count(); ++e) {
        const PackedElement& el = mesh.elements[e];
        const Vector3 p0 = at(mesh.vertices[mesh.corners[int(el.first)]]);
        for (int k = 1; k + 1 < el.count; ++k) {
            const Vector3 p1 = at(mesh.vertices[mesh.corners[int(el.first) + k]]);
            const Vector3 p2 = at(mesh.vertices[mesh.corners[int(el.first) + k + 1]]);
            const Vector3 u = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
            const Vector3 v = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
            const Vector3 area = {0.5 * (u[1] * v[2] - u[2] * v[1]),
                                  0.5 * (u[2] * v[0] - u[0] * v[2]),
                                  0.5 * (u[0] * v[1] - u[1] * v[0])};
            sum += area[axis] * (p0[axis] + p1[axis] + p2[axis]) / 3.0;
        }
    }
    return sum;
}

inline bool allFinite(const PackedObjDB& mesh) {
    for (const PackedVertex& v : mesh.vertices)
        for (float f : {v.u, v.v, v.nx, v.ny, v.nz, v.x, v.y, v.z})
            if (!std::isfinite(f)) return false;
    return true;
}

// The number of vertices used by faces whose normal is not unit within the tolerance.
inline int nonUnitNormals(const PackedObjDB& mesh, double tolerance = 1e-5) {
    int bad = 0;
    for (const PackedVertex& v : mesh.vertices) {
        const double len = std::sqrt(double(v.nx) * v.nx + double(v.ny) * v.ny + double(v.nz) * v.nz);
        if (!(std::fabs(len - 1.0) <= tolerance)) ++bad;
    }
    return bad;
}

// The faces whose corners' normals point against the face's own winding normal.
inline int facesAgainstNormals(const PackedObjDB& mesh) {
    int bad = 0;
    for (int e = 0; e < mesh.elements.count(); ++e) {
        const Vector3 n = mesh.getFaceNormal(e);
        if (n[0] == 0.0 && n[1] == 0.0 && n[2] == 0.0) continue;
        const PackedElement& el = mesh.elements[e];
        Vector3 sum = {0.0, 0.0, 0.0};
        for (int k = 0; k < el.count; ++k) {
            const PackedVertex& v = mesh.vertices[mesh.corners[int(el.first) + k]];
            sum = {sum[0] + v.nx, sum[1] + v.ny, sum[2] + v.nz};
        }
        if (sum[0] * n[0] + sum[1] * n[1] + sum[2] * n[2] <= 0.0) ++bad;
    }
    return bad;
}

}  // namespace sidewalls
