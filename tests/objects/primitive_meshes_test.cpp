// The primitive meshes: each kind at a high segment count against its analytic surface area and
// enclosed volume, closed kinds closed (every edge of the welded positions shared by exactly two
// faces, once in each direction) with their faces and normals pointing out, texture coordinates
// as each kind lays them, the counts at the smallest segment counts, the face switches, grid
// layouts and flags, and sizes and counts that are out of range.

#include "objects/primitives/primitive_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <tuple>

#include "geometry/packed_obj_db.h"
#include "tests/objects/mesh_corners.h"

namespace {

constexpr double kPi = 3.141592653589793;

struct V3 {
    double x = 0, y = 0, z = 0;
};
V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double length(V3 a) {
    return std::sqrt(dot(a, a));
}

V3 positionOf(const PackedObjDB& m, int i) {
    const PackedVertex& v = m.vertices[i];
    return {v.x, v.y, v.z};
}

// Area and signed volume (divergence theorem) over the faces' fan triangles.
struct Measure {
    double area = 0;
    double volume = 0;
};
Measure measure(const PackedObjDB& m) {
    Measure out;
    for (int f = 0; f < m.elements.count(); ++f) {
        const std::vector<int> c = cornersOf(m, f);
        for (size_t k = 1; k + 1 < c.size(); ++k) {
            const V3 a = positionOf(m, c[0]), b = positionOf(m, c[k]), d = positionOf(m, c[k + 1]);
            out.area += length(cross(b - a, d - a)) / 2;
            out.volume += dot(a, cross(b, d)) / 6;
        }
    }
    return out;
}

// Positions welded within the tolerance: one id per distinct place (neighbouring cells searched,
// so values on either side of a cell boundary still meet).
std::vector<int> weld(const PackedObjDB& m, double tolerance) {
    std::map<std::tuple<long, long, long>, std::vector<int>> cells;
    std::vector<V3> places;
    std::vector<int> out;
    for (int i = 0; i < m.getVertexCount(); ++i) {
        const V3 p = positionOf(m, i);
        const long cx = std::lround(p.x / tolerance), cy = std::lround(p.y / tolerance),
                   cz = std::lround(p.z / tolerance);
        int found = -1;
        for (long dx = -1; dx <= 1 && found < 0; ++dx)
            for (long dy = -1; dy <= 1 && found < 0; ++dy)
                for (long dz = -1; dz <= 1 && found < 0; ++dz) {
                    const auto it = cells.find({cx + dx, cy + dy, cz + dz});
                    if (it == cells.end()) continue;
                    for (int id : it->second)
                        if (length(places[size_t(id)] - p) <= tolerance) found = id;
                }
        if (found < 0) {
            found = int(places.size());
            places.push_back(p);
            cells[{cx, cy, cz}].push_back(found);
        }
        out.push_back(found);
    }
    return out;
}

// Every edge between distinct welded places, counted per direction; closed and consistently
// wound when each appears exactly once each way. The number of edges that do not.
int openOrMiswoundEdges(const PackedObjDB& m, double tolerance) {
    const std::vector<int> id = weld(m, tolerance);
    std::map<std::pair<int, int>, int> directed;
    for (int f = 0; f < m.elements.count(); ++f) {
        const std::vector<int> c = cornersOf(m, f);
        for (size_t k = 0; k < c.size(); ++k) {
            const int a = id[size_t(c[k])], b = id[size_t(c[(k + 1) % c.size()])];
            if (a != b) ++directed[{a, b}];
        }
    }
    int bad = 0;
    for (const auto& [edge, count] : directed) {
        const auto back = directed.find({edge.second, edge.first});
        if (count != 1 || back == directed.end() || back->second != 1) ++bad;
    }
    return bad;
}

V3 faceNormal(const PackedObjDB& m, int f) {
    const std::vector<int> c = cornersOf(m, f);
    V3 n;
    for (size_t k = 0; k < c.size(); ++k) {
        const V3 a = positionOf(m, c[k]), b = positionOf(m, c[(k + 1) % c.size()]);
        n = n + V3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
    }
    return n;
}

V3 centroid(const PackedObjDB& m, int f) {
    const std::vector<int> c = cornersOf(m, f);
    V3 s;
    for (int i : c)
        s = s + positionOf(m, i);
    return {s.x / double(c.size()), s.y / double(c.size()), s.z / double(c.size())};
}

PrimitiveShape shapeOf(int32_t kind, double p1, double p2, double p3, int segments) {
    PrimitiveShape s;
    s.kind = kind;
    s.p1 = p1;
    s.p2 = p2;
    s.p3 = p3;
    s.segments = segments;
    return s;
}

PackedObjDB build(const PrimitiveShape& shape) {
    PackedObjDB m;
    buildPrimitiveMesh(shape, m);
    return m;
}

// Where outward points from a point of the surface: away from the centre, or for the torus away
// from the nearest point of its ring.
using Outward = std::function<V3(V3)>;
V3 fromCentre(V3 p) {
    return p;
}

}  // namespace

TEST(PrimitiveMeshes, ClosedKindsMatchTheirAreaAndVolumeAndFaceOut) {
    const double r = 50, h = 80, R = 60, tube = 15, a = 100, b = 70;
    const double slant4a = std::sqrt(h * h + (b / 2) * (b / 2));
    const double slant4b = std::sqrt(h * h + (a / 2) * (a / 2));
    // The three-sided pyramid: base corners and apex as its kind lays them.
    const double w3 = a / 2 * std::sqrt(0.75), d3 = b / 2;
    const V3 front{0, -h / 2, d3}, right{w3, -h / 2, -d3 / 2}, left{-w3, -h / 2, -d3 / 2},
        apex{0, h / 2, 0};
    auto triArea = [](V3 p, V3 q, V3 s) { return length(cross(q - p, s - p)) / 2; };
    const double base3 = triArea(front, right, left);
    const double sides3 =
        triArea(front, right, apex) + triArea(right, left, apex) + triArea(left, front, apex);
    const int s = 20;
    // The sampling bound of a circle cut into n chords, as a fraction of the true value.
    auto chord = [](double n) { return (2 * kPi / n) * (2 * kPi / n); };
    const double ring = 4 * (s / 2) + 4;
    struct Case {
        const char* label;
        PrimitiveShape shape;
        double area;
        double volume;
        double bound;  // relative
        Outward outward;
    } cases[] = {
        {"sphere", shapeOf(kPrimitiveSphere, r, r, r, s), 4 * kPi * r * r,
         4.0 / 3 * kPi * r * r * r, chord(ring), fromCentre},
        {"cube", shapeOf(kPrimitiveCube, a, h, b, 7), 2 * (a * h + h * b + b * a), a * h * b, 1e-6,
         fromCentre},
        {"slab", shapeOf(kPrimitiveSlab, a, 5, b, 3), 2 * (a * 5 + 5 * b + b * a), a * 5 * b, 1e-6,
         fromCentre},
        {"cylinder", shapeOf(kPrimitiveCylinder, r, h, r, s), 2 * kPi * r * r + 2 * kPi * r * h,
         kPi * r * r * h, chord(ring), fromCentre},
        {"cone", shapeOf(kPrimitiveCone, r, h, r, s),
         kPi * r * r + kPi * r * std::sqrt(r * r + h * h), kPi * r * r * h / 3, chord(ring),
         fromCentre},
        {"torus", shapeOf(kPrimitiveTorus, R, R, tube, s), 4 * kPi * kPi * R * tube,
         2 * kPi * kPi * R * tube * tube, 2 * chord(ring),
         [R](V3 p) {
             const double k = R / std::sqrt(p.x * p.x + p.z * p.z);
             return p - V3{p.x * k, 0, p.z * k};
         }},
        {"pyramid4", shapeOf(kPrimitivePyramid4, a, h, b, 6), a * b + a * slant4a + b * slant4b,
         a * b * h / 3, 1e-6, fromCentre},
        {"pyramid3", shapeOf(kPrimitivePyramid3, a, h, b, 5), base3 + sides3, base3 * h / 3, 1e-6,
         [](V3 p) { return p - V3{0, 0, 0.1}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const PackedObjDB m = build(c.shape);
        ASSERT_GT(m.elements.count(), 0);
        const Measure got = measure(m);
        EXPECT_NEAR(got.area, c.area, c.area * c.bound + 1e-3 * c.area * 1e-3);
        EXPECT_NEAR(got.volume, c.volume, c.volume * c.bound + 1e-3 * c.volume * 1e-3);
        // Inscribed tessellations never hold more than the solid.
        EXPECT_LE(got.volume, c.volume * (1 + 1e-6));
        EXPECT_EQ(openOrMiswoundEdges(m, 1e-3), 0);
        int inward = 0, badNormals = 0;
        for (int f = 0; f < m.elements.count(); ++f) {
            const V3 n = faceNormal(m, f);
            if (length(n) < 1e-6) continue;  // a pole's sliver
            if (dot(n, c.outward(centroid(m, f))) <= 0) ++inward;
            for (int i : cornersOf(m, f)) {
                const PackedVertex& v = m.vertices[i];
                if (dot({v.nx, v.ny, v.nz}, n) <= 0) ++badNormals;
            }
        }
        EXPECT_EQ(inward, 0);
        EXPECT_EQ(badNormals, 0);
    }
}

TEST(PrimitiveMeshes, TextureCoordinatesAreLaidAsEachKindSays) {
    const double P1 = 100, P2 = 60, P3 = 40;
    using Expect = std::function<bool(const PackedVertex&, int part, double& u, double& v)>;
    // The expected coordinates of a vertex (false: no expectation for it).
    struct Case {
        const char* label;
        int32_t kind;
        Expect expect;
    } cases[] = {
        {"plane", kPrimitivePlane,
         [&](const PackedVertex& p, int, double& u, double& v) {
             u = (p.x + P1 / 2) / P1;
             v = (p.y + P2 / 2) / P2;
             return true;
         }},
        {"floor", kPrimitiveFloor,
         [&](const PackedVertex& p, int, double& u, double& v) {
             u = (p.x + P1 / 2) / P1;
             v = 1 - (p.z + P2 / 2) / P2;
             return true;
         }},
        {"sphere: v by height", kPrimitiveSphere,
         [&](const PackedVertex& p, int, double& u, double& v) {
             v = std::acos(std::clamp(-double(p.y) / P1, -1.0, 1.0)) / kPi;
             u = p.u;
             return true;
         }},
        {"cube front", kPrimitiveCube,
         [&](const PackedVertex& p, int part, double& u, double& v) {
             if (part != 0) return false;
             u = (p.x + P1 / 2) / P1;
             v = (p.y + P2 / 2) / P2;
             return true;
         }},
        {"cylinder side and caps", kPrimitiveCylinder,
         [&](const PackedVertex& p, int part, double& u, double& v) {
             if (part == 0) {
                 v = (p.y + P2 / 2) / P2;
                 u = p.u;
             } else {
                 u = p.x / (2 * P1) + 0.5;
                 v = part == 1 ? 1 - (p.z / (2 * P1) + 0.5) : p.z / (2 * P1) + 0.5;
             }
             return true;
         }},
        {"cone side by height", kPrimitiveCone,
         [&](const PackedVertex& p, int part, double& u, double& v) {
             if (part != 0) return false;
             u = p.u;
             v = (p.y + P2 / 2) / P2;
             return true;
         }},
        {"torus", kPrimitiveTorus,
         [&](const PackedVertex& p, int, double& u, double& v) {
             u = p.u;
             v = p.v;
             return true;
         }},
        {"pyramid4 base", kPrimitivePyramid4,
         [&](const PackedVertex& p, int part, double& u, double& v) {
             if (part != 4) return false;
             u = (p.x + P1 / 2) / P1;
             v = (p.z + P1 / 2) / P1;
             return true;
         }},
        {"pyramid3 by height", kPrimitivePyramid3,
         [&](const PackedVertex& p, int part, double& u, double& v) {
             if (part == 3) return false;
             u = p.u;
             v = (p.y + P2 / 2) / P2;
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PrimitiveShape shape = shapeOf(c.kind, P1, P2, P3, 9);
        if (c.kind == kPrimitiveSphere || c.kind == kPrimitiveCylinder ||
            c.kind == kPrimitiveCone || c.kind == kPrimitivePyramid4)
            shape.p3 = shape.p1;  // the kept proportions
        if (c.kind == kPrimitiveSphere) shape.p2 = shape.p1;
        const PackedObjDB m = build(shape);
        ASSERT_GT(m.getVertexCount(), 0);
        std::vector<int> partOf(size_t(m.getVertexCount()), -1);
        for (int f = 0; f < m.elements.count(); ++f)
            for (int i : cornersOf(m, f))
                partOf[size_t(i)] = m.elements[f].part;
        int checked = 0;
        for (int i = 0; i < m.getVertexCount(); ++i) {
            const PackedVertex& p = m.vertices[i];
            EXPECT_TRUE(p.u >= 0 && p.u <= 1 && p.v >= 0 && p.v <= 1) << i;
            double u = 0, v = 0;
            if (!c.expect(p, partOf[size_t(i)], u, v)) continue;
            EXPECT_NEAR(p.u, u, 1e-4) << i;
            EXPECT_NEAR(p.v, v, 1e-4) << i;
            ++checked;
        }
        EXPECT_GT(checked, 0);
    }
}

TEST(PrimitiveMeshes, CountsAtTheSmallestSegmentCounts) {
    struct Case {
        const char* label;
        PrimitiveShape shape;
        int vertices;
        int elements;
    } cases[] = {
        {"sphere 1", shapeOf(kPrimitiveSphere, 50, 50, 50, 1), 15, 8},
        {"sphere 0 is 1", shapeOf(kPrimitiveSphere, 50, 50, 50, 0), 15, 8},
        {"sphere 2", shapeOf(kPrimitiveSphere, 50, 50, 50, 2), 5 * 9, 4 * 8},
        {"sphere 3 as 2", shapeOf(kPrimitiveSphere, 50, 50, 50, 3), 5 * 9, 4 * 8},
        // 4 steps around, 1 up, and two caps of a centre and 5 rim vertices.
        {"cylinder 1", shapeOf(kPrimitiveCylinder, 50, 100, 50, 1), 2 * 5 + 2 * 6, 4 + 2 * 4},
        {"cylinder 3 as 2", shapeOf(kPrimitiveCylinder, 50, 100, 50, 3), 6 * 9 + 2 * 10,
         5 * 8 + 2 * 8},
        {"cone 1", shapeOf(kPrimitiveCone, 50, 100, 50, 1), 2 * 5 + 6, 4 + 4},
        {"torus 1", shapeOf(kPrimitiveTorus, 50, 50, 12, 1), 9 * 5, 8 * 4},
        {"cube 1", shapeOf(kPrimitiveCube, 10, 10, 10, 1), 6 * 4, 6},
        {"pyramid3 1", shapeOf(kPrimitivePyramid3, 10, 10, 10, 1), 4 * 4, 4},
        {"pyramid4 2", shapeOf(kPrimitivePyramid4, 10, 10, 10, 2), 5 * 9, 5 * 4},
        {"disk", shapeOf(kPrimitiveDisk, 10, 10, 10, 5), 0, 0},
        {"null", shapeOf(kPrimitiveNull, 0, 0, 0, 5), 0, 0},
        {"group null", shapeOf(kPrimitiveGroupNull, 0, 0, 0, 5), 0, 0},
        {"custom builds the sphere", shapeOf(kPrimitiveCustom, 50, 50, 50, 1), 15, 8},
        {"unknown kind builds the sphere", shapeOf(77, 50, 50, 50, 1), 15, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const PackedObjDB m = build(c.shape);
        EXPECT_EQ(m.getVertexCount(), c.vertices);
        EXPECT_EQ(m.elements.count(), c.elements);
        EXPECT_EQ(primitiveVertexCount(c.shape), int64_t(c.vertices));
        EXPECT_EQ(m.flags, 3);
    }
}

TEST(PrimitiveMeshes, SwitchesGridsLayoutsAndTheFlagFlip) {
    // Only the front of a box: one face in the plane z = +depth/2, part 0.
    PrimitiveShape front = shapeOf(kPrimitiveCube, 10, 20, 30, 4);
    front.faceOn = {1, 0, 0, 0, 0, 0};
    PackedObjDB m = build(front);
    EXPECT_EQ(m.getVertexCount(), 25);
    for (const PackedVertex& v : m.vertices)
        EXPECT_FLOAT_EQ(v.z, 15.0f);
    for (const PackedElement& e : m.elements)
        EXPECT_EQ(e.part, 0);

    // Each switch of a box brings its own part.
    const int partOfSwitch[6] = {0, 2, 4, 1, 3, 5};
    for (int k = 0; k < 6; ++k) {
        PrimitiveShape one = shapeOf(kPrimitiveCube, 10, 20, 30, 2);
        one.faceOn = {0, 0, 0, 0, 0, 0};
        one.faceOn[size_t(k)] = 1;
        m = build(one);
        ASSERT_EQ(m.elements.count(), 4) << k;
        EXPECT_EQ(m.elements[0].part, partOfSwitch[k]) << k;
    }
    // Cylinder caps and cone base.
    PrimitiveShape capsOnly = shapeOf(kPrimitiveCylinder, 10, 20, 10, 4);
    capsOnly.faceOn = {0, 1, 1, 1, 1, 1};
    m = build(capsOnly);
    for (const PackedElement& e : m.elements)
        EXPECT_TRUE(e.part == 1 || e.part == 2);

    // Explicit grid counts win over the segments; layout 3 has no elements.
    PrimitiveShape plane = shapeOf(kPrimitivePlane, 100, 50, 100, 30);
    plane.gridColumns = 5;
    plane.gridRows = 2;
    EXPECT_EQ(build(plane).getVertexCount(), 18);
    struct Layout {
        int32_t meshType;
        int quads;
        int triangles;
    } layouts[] = {{0, 10, 0}, {1, 0, 20}, {2, 0, 20}, {3, 0, 0},
                   {4, 0, 20}, {5, 0, 20}, {6, 10, 0}, {42, 0, 0}};
    for (const Layout& l : layouts) {
        plane.meshType = l.meshType;
        m = build(plane);
        int quads = 0, triangles = 0;
        for (const PackedElement& e : m.elements)
            (e.count == 4 ? quads : triangles)++;
        EXPECT_EQ(quads, l.quads) << l.meshType;
        EXPECT_EQ(triangles, l.triangles) << l.meshType;
    }
    // Layout 1 and 2 cut the cell along different diagonals; 5 alternates them.
    plane.meshType = 1;
    const PackedObjDB one = build(plane);
    plane.meshType = 2;
    const PackedObjDB two = build(plane);
    EXPECT_NE(one.corners[2], two.corners[2]);
    plane.meshType = 5;
    const PackedObjDB mixed = build(plane);
    EXPECT_EQ(mixed.corners[2], one.corners[2]);  // cell (1, 1): i + j even
    EXPECT_EQ(mixed.corners[8], two.corners[8]);  // cell (1, 2): odd

    // The flag flip turns v over and leaves positions.
    plane.meshType = 0;
    PackedObjDB plain = build(plane);
    plane.flagPart = 1;
    PackedObjDB flipped = build(plane);
    ASSERT_EQ(plain.getVertexCount(), flipped.getVertexCount());
    for (int i = 0; i < plain.getVertexCount(); ++i) {
        EXPECT_EQ(plain.vertices[i].x, flipped.vertices[i].x);
        EXPECT_EQ(plain.vertices[i].y, flipped.vertices[i].y);
        EXPECT_FLOAT_EQ(flipped.vertices[i].v, 1.0f - plain.vertices[i].v);
    }
    EXPECT_FLOAT_EQ(flipped.vertices[0].v, 1.0f);  // the bottom row
    EXPECT_FLOAT_EQ(flipped.vertices[flipped.getVertexCount() - 1].v, 0.0f);
}

TEST(PrimitiveMeshes, ImageAspectFitsTheLongerDirection) {
    // A plane twice as wide as high under a square image: v squeezed to the middle half.
    PrimitiveShape plane = shapeOf(kPrimitivePlane, 200, 100, 200, 2);
    PackedObjDB m;
    int asked = 0;
    buildPrimitiveMesh(plane, m, [&](int part, double& aspect) {
        ++asked;
        EXPECT_EQ(part, 0);
        aspect = 1.0;
        return true;
    });
    EXPECT_EQ(asked, 1);
    for (const PackedVertex& v : m.vertices) {
        EXPECT_GE(v.v, 0.25f - 1e-6f);
        EXPECT_LE(v.v, 0.75f + 1e-6f);
    }
    // An image wider than the face squeezes u instead; a part not fitted is left alone.
    buildPrimitiveMesh(plane, m, [](int, double& aspect) {
        aspect = 8.0;
        return true;
    });
    EXPECT_FLOAT_EQ(m.vertices[0].u, 0.375f);  // (0 - 0.5) * (2 / 8) + 0.5
    EXPECT_FLOAT_EQ(m.vertices[0].v, 0.0f);
    buildPrimitiveMesh(plane, m, [](int, double&) { return false; });
    EXPECT_FLOAT_EQ(m.vertices[0].u, 0.0f);
    // A face without height has no aspect: nothing becomes a value that is not a number.
    plane.p2 = 0;
    buildPrimitiveMesh(plane, m, [](int, double& aspect) {
        aspect = 1.0;
        return true;
    });
    for (const PackedVertex& v : m.vertices)
        EXPECT_TRUE(std::isfinite(v.u) && std::isfinite(v.v));
}

TEST(PrimitiveMeshes, OutOfRangeCountsAndSizesStayBoundedAndFinite) {
    const int32_t kinds[] = {kPrimitiveSphere,   kPrimitivePlane,    kPrimitiveFloor,
                             kPrimitiveCube,     kPrimitiveSlab,     kPrimitiveCylinder,
                             kPrimitiveCone,     kPrimitiveTorus,    kPrimitivePyramid3,
                             kPrimitivePyramid4, kPrimitiveDisk,     kPrimitiveNull};
    for (int32_t kind : kinds) {
        for (int32_t segments : {0, 1, 100000, std::numeric_limits<int32_t>::max(), -5}) {
            SCOPED_TRACE(std::to_string(kind) + " at " + std::to_string(segments));
            PrimitiveShape s = shapeOf(kind, 50, 50, 50, segments);
            const PrimitiveShape limited = limitPrimitiveShape(s);
            EXPECT_GE(limited.segments, 1);
            EXPECT_LE(limited.segments, std::max(1, segments));
            EXPECT_LE(primitiveVertexCount(limited), kMaxPrimitiveVertices);
        }
    }
    // Grid counts of a flag plane far beyond any mesh, in either direction.
    PrimitiveShape grid = shapeOf(kPrimitivePlane, 10, 10, 10, 100000);
    grid.gridColumns = 1 << 30;
    grid.gridRows = 3;
    EXPECT_LE(primitiveVertexCount(limitPrimitiveShape(grid)), kMaxPrimitiveVertices);
    grid.gridColumns = 0;
    grid.gridRows = 1 << 30;
    EXPECT_LE(primitiveVertexCount(limitPrimitiveShape(grid)), kMaxPrimitiveVertices);

    // The lowered count is the largest that fits (the build at the bound is measured in bench/).
    PrimitiveShape cube = shapeOf(kPrimitiveCube, 10, 10, 10, 100000);
    const PrimitiveShape limited = limitPrimitiveShape(cube);
    cube.segments = limited.segments + 1;
    EXPECT_GT(primitiveVertexCount(cube), kMaxPrimitiveVertices);

    // Negative, zero and not-a-number sizes: meshes of the sizes as given, finite where the
    // sizes are, nothing else.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int32_t kind : kinds) {
        for (double size : {-40.0, 0.0}) {
            SCOPED_TRACE(std::to_string(kind) + " size " + std::to_string(size));
            const PackedObjDB m = build(shapeOf(kind, size, size, size, 4));
            for (const PackedVertex& v : m.vertices) {
                for (float value : {v.x, v.y, v.z, v.u, v.v, v.nx, v.ny, v.nz})
                    EXPECT_TRUE(std::isfinite(value));
                EXPECT_LE(std::fabs(v.x), 2 * std::fabs(size) + 1e-3);
            }
            PackedObjDB copy = m;
            EXPECT_EQ(copy.removeInvalidElements(), 0);
        }
        const PackedObjDB m = build(shapeOf(kind, nan, 10, nan, 3));
        PackedObjDB copy = m;
        EXPECT_EQ(copy.removeInvalidElements(), 0);
    }
}
