#pragma once
// Glyphs of an installed font extruded into closed solids for the fragmentation tests: the face
// flattened and welded as the caps are, both caps triangulated over the loops (holes joined to the
// outer loop around them) and a wall of quads along every loop edge, positions shared.

#include <array>
#include <vector>

#include "geometry/packed_obj_db.h"
#include "geometry/polygon_triangulator.h"
#include "tests/dynamics/closed_meshes.h"
#include "tests/support/glyph_faces.h"
#include "tests/support/poly_shape_checks.h"

namespace closedmesh {

// The glyph's face from z = 0 to z = depth, or an empty mesh when the face has no loop.
inline PackedObjDB extrudeFace(const PolyShape2& face, double depth) {
    const std::vector<std::vector<int>> found = polycheck::loopsOf(face);
    const int n = face.getPoints().count();
    std::vector<Vector2> points(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        points[size_t(i)] = face.getPoint(i);
    // Outer loops counter-clockwise, holes clockwise; each hole joins the smallest outer loop
    // around it.
    std::vector<std::vector<int>> loops = found;
    std::vector<int> outers;
    for (size_t i = 0; i < loops.size(); ++i) {
        if (loopArea2(points, loops[i]) > 0.0) outers.push_back(int(i));
    }
    std::vector<std::vector<std::vector<int>>> holes(outers.size());
    for (size_t i = 0; i < loops.size(); ++i) {
        if (loopArea2(points, loops[i]) > 0.0) continue;
        int owner = -1;
        for (size_t k = 0; k < outers.size(); ++k) {
            if (!pointInLoop(points, loops[size_t(outers[k])], points[size_t(loops[i][0])])) continue;
            if (owner < 0 || loopArea2(points, loops[size_t(outers[k])]) <
                                 loopArea2(points, loops[size_t(outers[size_t(owner)])]))
                owner = int(k);
        }
        if (owner >= 0) holes[size_t(owner)].push_back(loops[i]);
    }
    PackedObjDB mesh;
    std::vector<int> bottom(static_cast<size_t>(n)), top(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        bottom[size_t(i)] = addVertex(mesh, {points[size_t(i)][0], points[size_t(i)][1], 0.0}, {0, 0, -1});
        top[size_t(i)] = addVertex(mesh, {points[size_t(i)][0], points[size_t(i)][1], depth}, {0, 0, 1});
    }
    for (size_t k = 0; k < outers.size(); ++k) {
        std::vector<std::array<int, 3>> tris;
        triangulatePolygon2D(points, loops[size_t(outers[k])], holes[k], tris, true);
        for (const auto& t : tris) {
            addTriangle(mesh, top[size_t(t[0])], top[size_t(t[1])], top[size_t(t[2])]);
            addTriangle(mesh, bottom[size_t(t[2])], bottom[size_t(t[1])], bottom[size_t(t[0])]);
        }
    }
    // Outer loops run counter-clockwise and holes clockwise, so every wall faces out.
    for (const std::vector<int>& loop : loops) {
        const size_t m = loop.size();
        for (size_t i = 0; i < m; ++i) {
            const int a = loop[i], b = loop[(i + 1) % m];
            addQuad(mesh, bottom[size_t(a)], bottom[size_t(b)], top[size_t(b)], top[size_t(a)]);
        }
    }
    return mesh;
}

}  // namespace closedmesh
