#include "objects/extrusion_geometry/cap_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "objects/extrusion/object_x_style.h"
#include "tests/support/poly_shape_samples.h"

using polysamples::Loop;
using polysamples::rectangle;
using CapSettings = ObjectX::FrontBackGeometrySettings;

namespace {

PolyShape2Array facesOf(std::initializer_list<Loop> loops) {
    PolyShape2 face;
    for (const Loop& loop : loops)
        face.addContour(loop.data(), int(loop.size()));
    face.orientLoops();
    PolyShape2Array faces;
    faces.append(face);
    return faces;
}

CapSettings capSettings(double depth) {
    CapSettings s;
    s.depth = depth;
    s.hasDepth = depth > 0.0;
    s.capParts = CapSettings::kFrontCap | CapSettings::kBackCap;
    return s;
}

struct CapMesh {
    PackedObjDB mesh;
    std::vector<int> front, back;  // element indices by facing
};

CapMesh build(const CapSettings& s, const PolyShape2Array& faces, const CapObjectInfo& info = {}) {
    CapMesh out;
    EXPECT_TRUE(buildCapMesh(s, info, faces, out.mesh));
    for (int e = 0; e < out.mesh.getFaceCount(); ++e) {
        const Vector3 n = out.mesh.getFaceNormal(e);
        (n[2] > 0 ? out.front : out.back).push_back(e);
    }
    return out;
}

// The element's area in the xy plane, counter-clockwise positive.
double signedArea(const PackedObjDB& mesh, int e) {
    const PackedElement& el = mesh.getElement(e);
    double a = 0.0;
    for (int k = 0; k < el.count; ++k) {
        const PackedVertex& p = mesh.vertices[mesh.corners[el.first + k]];
        const PackedVertex& q = mesh.vertices[mesh.corners[el.first + (k + 1) % el.count]];
        a += double(p.x) * q.y - double(q.x) * p.y;
    }
    return 0.5 * a;
}

double totalArea(const PackedObjDB& mesh, const std::vector<int>& elements) {
    double sum = 0.0;
    for (int e : elements)
        sum += signedArea(mesh, e);
    return sum;
}

std::multiset<int> tilesOf(const PackedObjDB& mesh, const std::vector<int>& elements) {
    std::multiset<int> tiles;
    for (int e : elements)
        tiles.insert(mesh.getElement(e).extra);
    return tiles;
}

}  // namespace

TEST(CapBuilder, SquareFrontAndBack) {
    CapSettings s = capSettings(1.0);
    s.frontMtlidx = 2;
    s.backMtlidx = 3;
    const CapMesh caps = build(s, facesOf({rectangle(-1, -1, 1, 1)}));
    const PackedObjDB& mesh = caps.mesh;
    ASSERT_EQ(mesh.getVertexCount(), 8);
    for (int i = 0; i < 8; ++i) {
        const PackedVertex& v = mesh.vertices[i];
        const bool front = i < 4;
        EXPECT_FLOAT_EQ(v.z, front ? 0.5f : -0.5f);
        EXPECT_EQ(v.nx, 0.0f);
        EXPECT_EQ(v.ny, 0.0f);
        EXPECT_EQ(v.nz, front ? 1.0f : -1.0f);
        const float u = (v.x + 1) / 2;
        EXPECT_FLOAT_EQ(v.u, front ? u : 1 - u);
        EXPECT_FLOAT_EQ(v.v, (v.y + 1) / 2);
    }
    ASSERT_EQ(caps.front.size(), 1u);
    ASSERT_EQ(caps.back.size(), 1u);
    const PackedElement& f = mesh.getElement(caps.front[0]);
    const PackedElement& b = mesh.getElement(caps.back[0]);
    EXPECT_EQ(f.count, 4);
    EXPECT_EQ(b.count, 4);
    EXPECT_EQ(f.kind, kElementFace);
    EXPECT_EQ(f.part, 2);
    EXPECT_EQ(f.part2, 2);
    EXPECT_EQ(b.part, 3);
    EXPECT_EQ(b.part2, 3);
    EXPECT_EQ(f.flagA + f.flagB + b.flagA + b.flagB, 0);
    // The back runs through the same points the other way.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(mesh.corners[b.first + k] - 4, mesh.corners[f.first + 3 - k]);
    EXPECT_NEAR(signedArea(mesh, caps.front[0]), 4.0, 1e-6);
    EXPECT_NEAR(signedArea(mesh, caps.back[0]), -4.0, 1e-6);
    // Tiles: 1 in front, 1 + the back grid's count (one 25-unit tile here) behind.
    EXPECT_EQ(f.extra, 1);
    EXPECT_EQ(b.extra, 2);
    EXPECT_EQ(mesh.flags, PackedObjDB::kHasTexCoords | PackedObjDB::kHasNormals);
}

TEST(CapBuilder, PartsDepthAndBuildAngles) {
    const PolyShape2Array square = facesOf({rectangle(-1, -1, 1, 1)});
    struct Case {
        const char* name;
        int capParts;
        double depth;
        double start, end;
        int fronts, backs;  // polygons facing each way; -1: more than one
        double area;        // of each cap built
    } cases[] = {
        {"both", 3, 1.0, 0, 360, 1, 1, 4.0},
        {"front only", 1, 1.0, 0, 360, 1, 0, 4.0},
        {"back only", 2, 1.0, 0, 360, 0, 1, 4.0},
        {"neither", 0, 1.0, 0, 360, 0, 0, 0.0},
        {"flat", 3, 0.0, 0, 360, 1, 0, 4.0},
        {"a quarter sector", 3, 1.0, 0, 90, 1, 1, 1.0},
        {"three quarters", 3, 1.0, 90, 360, -1, -1, 3.0},
        {"equal angles", 3, 1.0, 45, 45, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapSettings s = capSettings(c.depth);
        s.capParts = c.capParts;
        s.buildAngleStart = c.start;
        s.buildAngleEnd = c.end;
        const CapMesh caps = build(s, square);
        auto expectCount = [](size_t count, int expected) {
            if (expected < 0)
                EXPECT_GT(count, 1u);
            else
                EXPECT_EQ(count, size_t(expected));
        };
        expectCount(caps.front.size(), c.fronts);
        expectCount(caps.back.size(), c.backs);
        EXPECT_NEAR(totalArea(caps.mesh, caps.front), c.fronts ? c.area : 0.0, 1e-6);
        EXPECT_NEAR(-totalArea(caps.mesh, caps.back), c.backs ? c.area : 0.0, 1e-6);
        if (c.depth == 0.0) {
            EXPECT_EQ(caps.mesh.getVertexCount(), 4);  // no back vertices
        }
    }
}

TEST(CapBuilder, TileNumbersFollowTheGrid) {
    CapSettings s = capSettings(1.0);
    s.meshingOn = 1;
    s.tileResolutionX = s.tileResolutionY = 1.0;
    const CapMesh caps = build(s, facesOf({rectangle(-1, -1, 1, 1)}));
    EXPECT_EQ(tilesOf(caps.mesh, caps.front), (std::multiset<int>{1, 2, 4, 5}));
    EXPECT_EQ(tilesOf(caps.mesh, caps.back), (std::multiset<int>{10, 11, 13, 14}));
    EXPECT_NEAR(totalArea(caps.mesh, caps.front), 4.0, 1e-6);

    // Tile sizes the grid cannot use leave every piece in tile 1 (front) and 2 (back).
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), 1e-300}) {
        SCOPED_TRACE(bad);
        s.tileResolutionX = bad;
        const CapMesh odd = build(s, facesOf({rectangle(-1, -1, 1, 1)}));
        EXPECT_NEAR(totalArea(odd.mesh, odd.front), 4.0, 1e-6);
        for (int e : odd.front)
            EXPECT_EQ(odd.mesh.getElement(e).extra, 1);
        for (int e : odd.back)
            EXPECT_EQ(odd.mesh.getElement(e).extra, 2);
    }
}

TEST(CapBuilder, TextureCoordinatesFitTheBoxAndTheImage) {
    // A face of no width: u is 0 everywhere.
    CapSettings s = capSettings(0.0);
    PolyShape2Array line = facesOf({{{0, 0}, {0, 0}, {0, 3}}});
    const CapMesh thin = build(s, line);
    EXPECT_GT(thin.mesh.getVertexCount(), 0);
    for (const PackedVertex& v : thin.mesh.vertices)
        EXPECT_EQ(v.u, 0.0f);

    // A 4 x 2 face (aspect 2) with a 100 x 100 image in front and a 400 x 100 one behind: the front
    // squeezes v by 2, the back (aspect at least 1) v by 2 / 4.
    s = capSettings(1.0);
    s.frontMtlidx = 0;
    s.backMtlidx = 1;
    CapObjectInfo info;
    info.partImageSize = [](int part, int& w, int& h) {
        w = part == 0 ? 100 : 400;
        h = 100;
        return true;
    };
    const CapMesh caps = build(s, facesOf({rectangle(0, 0, 4, 2)}), info);
    for (int i = 0; i < caps.mesh.getVertexCount(); ++i) {
        const PackedVertex& v = caps.mesh.vertices[i];
        const double plain = v.y / 2.0;
        const double f = i < 4 ? 2.0 : 0.5;
        EXPECT_NEAR(v.v, (plain - 0.5) / f + 0.5, 1e-6);
    }
    // The same material behind leaves the back alone.
    s.backMtlidx = 0;
    const CapMesh same = build(s, facesOf({rectangle(0, 0, 4, 2)}), info);
    for (int i = 4; i < same.mesh.getVertexCount(); ++i)
        EXPECT_NEAR(same.mesh.vertices[i].v, same.mesh.vertices[i].y / 2.0, 1e-6);
}

TEST(CapBuilder, LatheCapsSitAtThePerimeterEnds) {
    // One open perimeter curve from (2, -1) up to (3, 1): the front (at the lower end) is the face
    // scaled to a larger side of 4 at z = -1, the back scaled to 6 at z = 1; the part bits swap.
    CapSettings s = capSettings(2.0);
    s.capParts = CapSettings::kBackCap;  // the front of a lathe
    CapObjectInfo info;
    info.extrusionKind = ObjectXStyle::kLathe;
    info.latheHeads.append({2, -1});
    info.latheTails.append({3, 1});
    const PolyShape2Array face = facesOf({rectangle(0, 0, 2, 1)});
    const CapMesh caps = build(s, face, info);
    ASSERT_EQ(caps.mesh.getVertexCount(), 8);
    ASSERT_EQ(caps.front.size(), 1u);
    EXPECT_TRUE(caps.back.empty());
    EXPECT_NEAR(totalArea(caps.mesh, caps.front), 4.0 * 2.0, 1e-5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(caps.mesh.vertices[i].z, -1.0f);
        EXPECT_FLOAT_EQ(caps.mesh.vertices[i + 4].z, 1.0f);
        EXPECT_NEAR(caps.mesh.vertices[i + 4].x, 1.0 + 3.0 * (caps.mesh.vertices[i].x - 1.0) / 2.0,
                    1e-5);
        // u is mirrored in front and not behind.
        EXPECT_NEAR(caps.mesh.vertices[i].u, 1.0 - (caps.mesh.vertices[i].x + 1.0) / 4.0, 1e-6);
        EXPECT_NEAR(caps.mesh.vertices[i + 4].u, (caps.mesh.vertices[i + 4].x + 2.0) / 6.0, 1e-6);
    }

    // Turned to the x axis, the caps' normals follow; no open curve, no caps.
    s.capParts = CapSettings::kFrontCap | CapSettings::kBackCap;
    s.buildAxis = ObjectXStyle::kAxisX;
    const CapMesh turned = build(s, face, info);
    ASSERT_EQ(turned.mesh.getVertexCount(), 8);
    EXPECT_NEAR(std::fabs(turned.mesh.vertices[0].nx), 1.0, 1e-6);
    EXPECT_NEAR(turned.mesh.vertices[0].nz, 0.0, 1e-6);
    info.latheHeads.setCount(0);
    info.latheTails.setCount(0);
    EXPECT_EQ(build(s, face, info).mesh.getVertexCount(), 0);
}

TEST(CapBuilder, SettingsThatAreNotNumbersGiveFiniteCaps) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const PolyShape2Array face = facesOf({rectangle(0, 0, 4, 2)});
    auto allFinite = [](const PackedObjDB& mesh) {
        for (const PackedVertex& v : mesh.vertices) {
            for (float f : {v.u, v.v, v.nx, v.ny, v.nz, v.x, v.y, v.z}) {
                if (!std::isfinite(f)) return false;
            }
        }
        return true;
    };
    CapSettings s = capSettings(nan);
    s.hasDepth = 1;
    s.meshingOn = 1;
    s.tileResolutionX = inf;
    s.tileResolutionY = nan;
    const CapMesh flat = build(s, face);
    EXPECT_TRUE(allFinite(flat.mesh));
    EXPECT_NEAR(totalArea(flat.mesh, flat.front), 8.0, 1e-6);

    CapObjectInfo lathe;
    lathe.extrusionKind = ObjectXStyle::kLathe;
    lathe.latheHeads.append({nan, 0});
    lathe.latheTails.append({1, 1});
    lathe.latheHeads.append({1, -1});
    lathe.latheTails.append({2, inf});
    s = capSettings(2.0);
    EXPECT_EQ(build(s, face, lathe).mesh.getVertexCount(), 0);
}

TEST(CapBuilder, NothingToCap) {
    CapSettings s = capSettings(1.0);
    PackedObjDB mesh;
    // No face at all is a failure; an empty face or a noodle without sections builds nothing.
    EXPECT_FALSE(buildCapMesh(s, {}, PolyShape2Array(), mesh));
    PolyShape2Array empty;
    empty.append(PolyShape2());
    EXPECT_TRUE(buildCapMesh(s, {}, empty, mesh));
    EXPECT_EQ(mesh.getVertexCount() + mesh.getFaceCount(), 0);
    CapObjectInfo noodle;
    noodle.extrusionKind = ObjectXStyle::kNoodle;
    EXPECT_TRUE(buildCapMesh(s, noodle, facesOf({rectangle(0, 0, 1, 1)}), mesh));
    EXPECT_EQ(mesh.getVertexCount() + mesh.getFaceCount(), 0);
}
