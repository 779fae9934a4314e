#pragma once
// Whether a packed mesh is a sound solid, for the extrusion tests and the glyph sweep: its faces
// taken as fans, vertices welded within a tolerance and snapped to a grid of 2^-20 units, so that
// the orientation predicates below are exact in 128-bit integers (coordinates up to 2^11 in size).
//
// - closed and consistently oriented: every directed edge is matched by exactly one edge running
//   the other way (an edge used once is open, one used more than twice non-manifold, two uses the
//   same way misoriented);
// - degenerate triangles: corners that are not welded together but lie on one line (height under
//   the grid step);
// - slivers: triangles of some height on the grid but an area under kSliverArea (two rings a
//   hair apart bridged by a triangle whose sides are all about a weld's length), which a
//   renderer draws as nothing and a normal cannot be taken from;
// - short edges: face edges between corners at different places closer than minEdge, which a
//   welding at that tolerance would collapse;
// - intersecting walls: pairs of triangles from firstWall on that share no welded vertex and
//   touch or cross, by an exact segment-triangle test.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "geometry/packed_obj_db.h"

namespace solidchecks {

using Int = __int128;
using IPoint = std::array<int64_t, 3>;

constexpr double kGridStep = 1.0 / (1 << 20);
constexpr double kSliverArea = 1e-7;

struct SolidReport {
    int triangles = 0;
    int openEdges = 0;
    int nonManifoldEdges = 0;
    int misorientedEdges = 0;
    int degenerateTriangles = 0;
    int slivers = 0;
    int shortEdges = 0;
    int intersectingPairs = 0;
    bool closed() const { return openEdges == 0 && nonManifoldEdges == 0; }
    bool oriented() const { return misorientedEdges == 0; }
};

struct Triangle {
    int v[3];
    bool wall;
};

inline Int orient2(const IPoint& a, const IPoint& b, const IPoint& c, int i, int j) {
    return Int(b[i] - a[i]) * Int(c[j] - a[j]) - Int(b[j] - a[j]) * Int(c[i] - a[i]);
}

inline int sign(Int v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// The sign of the volume of the tetrahedron (a, b, c, d): positive when d lies below the plane of
// a, b, c seen counter-clockwise.
inline int orient3(const IPoint& a, const IPoint& b, const IPoint& c, const IPoint& d) {
    const Int ax = a[0] - d[0], ay = a[1] - d[1], az = a[2] - d[2];
    const Int bx = b[0] - d[0], by = b[1] - d[1], bz = b[2] - d[2];
    const Int cx = c[0] - d[0], cy = c[1] - d[1], cz = c[2] - d[2];
    return sign(ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx));
}

// Whether segments ab and cd meet in the plane of axes i, j (touching included).
inline bool segmentsMeet2(const IPoint& a, const IPoint& b, const IPoint& c, const IPoint& d,
                          int i, int j) {
    const int o1 = sign(orient2(a, b, c, i, j)), o2 = sign(orient2(a, b, d, i, j));
    const int o3 = sign(orient2(c, d, a, i, j)), o4 = sign(orient2(c, d, b, i, j));
    auto within = [&](const IPoint& p, const IPoint& q, const IPoint& r) {
        return std::min(p[i], q[i]) <= r[i] && r[i] <= std::max(p[i], q[i]) &&
               std::min(p[j], q[j]) <= r[j] && r[j] <= std::max(p[j], q[j]);
    };
    if (o1 != o2 && o3 != o4 && o1 * o2 <= 0 && o3 * o4 <= 0) {
        if (o1 == 0 && o2 == 0) return within(a, b, c) || within(a, b, d) || within(c, d, a);
        return true;
    }
    if (o1 == 0 && within(a, b, c)) return true;
    if (o2 == 0 && within(a, b, d)) return true;
    if (o3 == 0 && within(c, d, a)) return true;
    if (o4 == 0 && within(c, d, b)) return true;
    return false;
}

// Whether segment ab meets triangle pqr lying in the same plane.
inline bool coplanarSegmentMeetsTriangle(const IPoint& a, const IPoint& b, const IPoint& p,
                                         const IPoint& q, const IPoint& r) {
    // Project along the axis the plane faces most.
    const Int nx = orient2(p, q, r, 1, 2), ny = orient2(p, q, r, 2, 0),
              nz = orient2(p, q, r, 0, 1);
    const Int ax = nx < 0 ? -nx : nx, ay = ny < 0 ? -ny : ny, az = nz < 0 ? -nz : nz;
    int i = 0, j = 1;
    if (ax >= ay && ax >= az) {
        i = 1;
        j = 2;
    } else if (ay >= az) {
        i = 2;
        j = 0;
    }
    if (segmentsMeet2(a, b, p, q, i, j) || segmentsMeet2(a, b, q, r, i, j) ||
        segmentsMeet2(a, b, r, p, i, j))
        return true;
    const int s = sign(orient2(p, q, r, i, j));
    const int s1 = sign(orient2(p, q, a, i, j)), s2 = sign(orient2(q, r, a, i, j)),
              s3 = sign(orient2(r, p, a, i, j));
    return s1 == s && s2 == s && s3 == s;
}

inline bool segmentMeetsTriangle(const IPoint& a, const IPoint& b, const IPoint& p,
                                 const IPoint& q, const IPoint& r) {
    const int sa = orient3(p, q, r, a), sb = orient3(p, q, r, b);
    if (sa * sb > 0) return false;
    if (sa == 0 && sb == 0) return coplanarSegmentMeetsTriangle(a, b, p, q, r);
    const int s1 = orient3(a, b, p, q), s2 = orient3(a, b, q, r), s3 = orient3(a, b, r, p);
    return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

inline bool trianglesMeet(const IPoint* t, const IPoint* u) {
    for (int k = 0; k < 3; ++k) {
        if (segmentMeetsTriangle(t[k], t[(k + 1) % 3], u[0], u[1], u[2])) return true;
        if (segmentMeetsTriangle(u[k], u[(k + 1) % 3], t[0], t[1], t[2])) return true;
    }
    return false;
}

// The mesh's triangles with welded, snapped corners.
class WeldedMesh {
  public:
    WeldedMesh(const PackedObjDB& mesh, double tolerance, int firstWall) {
        weld(mesh, tolerance);
        for (int e = 0; e < mesh.elements.count(); ++e) {
            const PackedElement& el = mesh.elements[e];
            const int c0 = ids_[mesh.corners[int(el.first)]];
            for (int k = 1; k + 1 < el.count; ++k) {
                triangles.push_back({{c0, ids_[mesh.corners[int(el.first) + k]],
                                      ids_[mesh.corners[int(el.first) + k + 1]]},
                                     e >= firstWall});
            }
        }
    }

    std::vector<IPoint> points;
    std::vector<Triangle> triangles;
    std::vector<Vector3> positions;  // per welded point

  private:
    void weld(const PackedObjDB& mesh, double tolerance) {
        // Union of vertices within the tolerance, found through cells of the tolerance's size.
        const int n = mesh.vertices.count();
        std::vector<int> parent(n);
        std::iota(parent.begin(), parent.end(), 0);
        auto root = [&](int i) {
            while (parent[i] != i)
                i = parent[i] = parent[parent[i]];
            return i;
        };
        auto cellOf = [&](const PackedVertex& v) {
            return std::array<int64_t, 3>{int64_t(std::floor(v.x / tolerance)),
                                          int64_t(std::floor(v.y / tolerance)),
                                          int64_t(std::floor(v.z / tolerance))};
        };
        std::map<std::array<int64_t, 3>, std::vector<int>> cells;
        for (int i = 0; i < n; ++i)
            cells[cellOf(mesh.vertices[i])].push_back(i);
        const double t2 = tolerance * tolerance;
        for (int i = 0; i < n; ++i) {
            const PackedVertex& a = mesh.vertices[i];
            const std::array<int64_t, 3> c = cellOf(a);
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dz = -1; dz <= 1; ++dz) {
                        const auto it = cells.find({c[0] + dx, c[1] + dy, c[2] + dz});
                        if (it == cells.end()) continue;
                        for (int j : it->second) {
                            const PackedVertex& b = mesh.vertices[j];
                            const double x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
                            if (x * x + y * y + z * z <= t2) parent[root(i)] = root(j);
                        }
                    }
        }
        ids_.assign(n, -1);
        std::vector<int> idOfRoot(n, -1);
        for (int i = 0; i < n; ++i) {
            const int r = root(i);
            if (idOfRoot[r] < 0) {
                idOfRoot[r] = int(points.size());
                const PackedVertex& v = mesh.vertices[r];
                points.push_back({std::llround(v.x / kGridStep), std::llround(v.y / kGridStep),
                                  std::llround(v.z / kGridStep)});
                positions.push_back({v.x, v.y, v.z});
            }
            ids_[i] = idOfRoot[r];
        }
    }

    std::vector<int> ids_;
};

inline bool sharesVertex(const Triangle& a, const Triangle& b) {
    for (int i : a.v)
        for (int j : b.v)
            if (i == j) return true;
    return false;
}

// Whether the triangle's corners are one point or lie on one line (on the grid).
inline bool isDegenerate(const WeldedMesh& m, const Triangle& t) {
    if (t.v[0] == t.v[1] || t.v[1] == t.v[2] || t.v[2] == t.v[0]) return true;
    const IPoint& a = m.points[t.v[0]];
    const IPoint& b = m.points[t.v[1]];
    const IPoint& c = m.points[t.v[2]];
    return orient2(a, b, c, 1, 2) == 0 && orient2(a, b, c, 2, 0) == 0 &&
           orient2(a, b, c, 0, 1) == 0;
}

// The triangle's area, from its welded corners' positions.
inline double area(const WeldedMesh& m, const Triangle& t) {
    const Vector3& a = m.positions[t.v[0]];
    const Vector3& b = m.positions[t.v[1]];
    const Vector3& c = m.positions[t.v[2]];
    const double ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
    const double vx = c[0] - a[0], vy = c[1] - a[1], vz = c[2] - a[2];
    return 0.5 * std::hypot(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx);
}

inline int countIntersectingWalls(const WeldedMesh& m) {
    struct Box {
        int64_t lo[3], hi[3];
    };
    std::vector<int> walls;
    std::vector<Box> boxes;
    for (int i = 0; i < int(m.triangles.size()); ++i) {
        const Triangle& t = m.triangles[i];
        if (!t.wall || isDegenerate(m, t)) continue;
        Box b;
        for (int a = 0; a < 3; ++a) {
            b.lo[a] = std::min({m.points[t.v[0]][a], m.points[t.v[1]][a], m.points[t.v[2]][a]});
            b.hi[a] = std::max({m.points[t.v[0]][a], m.points[t.v[1]][a], m.points[t.v[2]][a]});
        }
        walls.push_back(i);
        boxes.push_back(b);
    }
    if (walls.empty()) return 0;
    // A grid of about one triangle per cell over the walls' box.
    int64_t lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = boxes[0].lo[a];
        hi[a] = boxes[0].hi[a];
        for (const Box& b : boxes) {
            lo[a] = std::min(lo[a], b.lo[a]);
            hi[a] = std::max(hi[a], b.hi[a]);
        }
    }
    const int perSide = std::max(1, int(std::cbrt(double(walls.size()))));
    int64_t cell[3];
    for (int a = 0; a < 3; ++a)
        cell[a] = std::max<int64_t>(1, (hi[a] - lo[a]) / perSide + 1);
    std::unordered_map<int64_t, std::vector<int>> grid;
    auto forCells = [&](const Box& b, auto&& f) {
        for (int64_t x = (b.lo[0] - lo[0]) / cell[0]; x <= (b.hi[0] - lo[0]) / cell[0]; ++x)
            for (int64_t y = (b.lo[1] - lo[1]) / cell[1]; y <= (b.hi[1] - lo[1]) / cell[1]; ++y)
                for (int64_t z = (b.lo[2] - lo[2]) / cell[2]; z <= (b.hi[2] - lo[2]) / cell[2];
                     ++z)
                    f((x * (perSide + 1) + y) * (perSide + 1) + z);
    };
    for (int k = 0; k < int(walls.size()); ++k)
        forCells(boxes[k], [&](int64_t c) { grid[c].push_back(k); });
    std::vector<int> seenFrom(walls.size(), -1);
    int pairs = 0;
    for (int k = 0; k < int(walls.size()); ++k) {
        const Triangle& t = m.triangles[walls[k]];
        const IPoint tp[3] = {m.points[t.v[0]], m.points[t.v[1]], m.points[t.v[2]]};
        forCells(boxes[k], [&](int64_t c) {
            for (int other : grid[c]) {
                if (other <= k || seenFrom[other] == k) continue;
                seenFrom[other] = k;
                const Box& a = boxes[k];
                const Box& b = boxes[other];
                if (a.hi[0] < b.lo[0] || b.hi[0] < a.lo[0] || a.hi[1] < b.lo[1] ||
                    b.hi[1] < a.lo[1] || a.hi[2] < b.lo[2] || b.hi[2] < a.lo[2])
                    continue;
                const Triangle& u = m.triangles[walls[other]];
                if (sharesVertex(t, u)) continue;
                const IPoint up[3] = {m.points[u.v[0]], m.points[u.v[1]], m.points[u.v[2]]};
                if (trianglesMeet(tp, up)) ++pairs;
            }
        });
    }
    return pairs;
}

// The element edges between corners at different places closer than minEdge (before welding).
inline int countShortEdges(const PackedObjDB& mesh, double minEdge) {
    int count = 0;
    for (const PackedElement& el : mesh.elements) {
        for (int k = 0; k < el.count; ++k) {
            const PackedVertex& a = mesh.vertices[mesh.corners[int(el.first) + k]];
            const PackedVertex& b = mesh.vertices[mesh.corners[int(el.first) + (k + 1) % el.count]];
            const double length = std::hypot(double(a.x) - b.x, double(a.y) - b.y, double(a.z) - b.z);
            if (length > 0.0 && length < minEdge) ++count;
        }
    }
    return count;
}

// The report of the mesh, its vertices welded within weldTolerance; walls are the faces from
// element firstWall on.
inline SolidReport checkSolid(const PackedObjDB& mesh, int firstWall, double weldTolerance = 1e-4,
                              double minEdge = 1e-4) {
    const WeldedMesh m(mesh, weldTolerance, firstWall);
    SolidReport report;
    std::map<std::pair<int, int>, int> directed;
    for (const Triangle& t : m.triangles) {
        if (t.v[0] == t.v[1] || t.v[1] == t.v[2] || t.v[2] == t.v[0]) continue;
        ++report.triangles;
        if (isDegenerate(m, t))
            ++report.degenerateTriangles;
        else if (area(m, t) < kSliverArea)
            ++report.slivers;
        for (int k = 0; k < 3; ++k)
            ++directed[{t.v[k], t.v[(k + 1) % 3]}];
    }
    for (const auto& [edge, count] : directed) {
        if (edge.first > edge.second && directed.count({edge.second, edge.first})) continue;
        const auto back = directed.find({edge.second, edge.first});
        const int reverse = back == directed.end() ? 0 : back->second;
        if (count + reverse == 1)
            ++report.openEdges;
        else if (count + reverse > 2)
            ++report.nonManifoldEdges;
        else if (count != reverse)
            ++report.misorientedEdges;
    }
    report.shortEdges = countShortEdges(mesh, minEdge);
    report.intersectingPairs = countIntersectingWalls(m);
    return report;
}

}  // namespace solidchecks
