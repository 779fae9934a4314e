// Picking through the kd-tree index: the faces it hands over hold every face whose box a segment
// meets (segments lying in faces' planes, along shared edges, through corners, ending on a box),
// and picks of real objects (extruded characters of a real font, a sphere) answer through it with
// exactly the face, parameter, point, texture coordinate and normal of the full scan, also after
// the geometry changed.

#include "render/face_pick_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/bounds3d.h"
#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "geometry/packed_obj_db.h"
#include "objects/base/object_ports.h"
#include "tests/objects/picking_meshes.h"
#include "tests/objects/test_mesh_object.h"
#include "tests/support/fake_materials.h"
#include "tests/support/render_test_scene.h"

namespace face_pick_index_test {

// The faces the full scan boxes in: every face with three corners or more naming vertices whose
// box the segment meets.
std::set<int> facesBoxedBy(const PackedObjDB& mesh, const Vector3& s, const Vector3& e) {
    std::set<int> out;
    IntArray corners;
    for (int f = 0; f < mesh.getFaceCount(); ++f) {
        int kind = 0, part = 0;
        corners.setCount(0);
        if (mesh.getElementCorners(f, kind, part, corners) < 3 || kind != kElementFace) continue;
        Bounds3D box;
        for (int c : corners)
            box.extend(mesh.getVertex(c));
        if (segmentIntersectsBox(s, e, box)) out.insert(f);
    }
    return out;
}

struct Pick {
    int face = -1;
    double t = 1.0;
    Vector3 point{0, 0, 0};
    Vector3 uv{0, 0, 0};
    Vector3 normal{0, 0, 0};
};

Pick pickWith(Object& o, const Vector3& s, const Vector3& e, bool detailed) {
    Pick p;
    o.hitTestRayDetailed(s, e, p.face, p.t, detailed ? &p.point : nullptr,
                         detailed ? &p.uv : nullptr, detailed ? &p.normal : nullptr, false, false);
    return p;
}

// Both forms of picking along every segment, once through a full scan (no index builder
// installed) and once through the object's index: the same answers, to the bit.
void expectIndexedPicksEqualScan(Object& o, const std::vector<std::pair<Vector3, Vector3>>& rays,
                                 const std::string& label) {
    std::vector<Pick> scanned;
    {
        ObjectServices noBuilder;
        ScopedService<ObjectServices> none(noBuilder);
        EXPECT_FALSE(o.preparePickIndex(false)) << label;
        for (const auto& [s, e] : rays) {
            scanned.push_back(pickWith(o, s, e, false));
            scanned.push_back(pickWith(o, s, e, true));
        }
    }
    ASSERT_TRUE(o.preparePickIndex(false)) << label;
    int hits = 0;
    for (size_t r = 0; r < rays.size(); ++r) {
        for (int detailed = 0; detailed < 2; ++detailed) {
            const Pick want = scanned[2 * r + size_t(detailed)];
            const Pick got = pickWith(o, rays[r].first, rays[r].second, detailed != 0);
            ASSERT_EQ(got.face, want.face) << label << " ray " << r << " detailed " << detailed;
            EXPECT_EQ(got.t, want.t) << label << " ray " << r;
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(got.point[k], want.point[k]) << label << " ray " << r;
                EXPECT_EQ(got.uv[k], want.uv[k]) << label << " ray " << r;
                EXPECT_EQ(got.normal[k], want.normal[k]) << label << " ray " << r;
            }
            hits += got.face >= 0;
        }
    }
    EXPECT_GT(hits, int(rays.size()) / 2) << label << ": too few rays hit to compare";
}

// Rays from around the object's world box towards points of it, and rays aimed exactly at
// corners of its faces (where several faces meet at the same parameter and the first must win).
std::vector<std::pair<Vector3, Vector3>> raysAt(Object& o, int count, unsigned seed) {
    const PackedObjDB* mesh = o.getDynamicGeometry(kQualityPreview, nullptr);
    const Matrix4 world = o.getWorldMatrix();
    Bounds3D box;
    for (int v = 0; v < mesh->getVertexCount(); ++v)
        box.extend(transformPoint(world, mesh->getVertex(v)));
    const Vector3 centre{(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2,
                         (box.minZ + box.maxZ) / 2};
    const double size = std::max({box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ});
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(-0.5, 0.5);
    std::vector<std::pair<Vector3, Vector3>> rays;
    for (int r = 0; r < count; ++r) {
        const Vector3 start =
            addVectors3(centre, picktest::scale(picktest::randomUnit(rng), 2.0 * size));
        Vector3 target;
        if (r % 3 == 0) {
            target = transformPoint(world, mesh->getVertex(int(rng() % unsigned(
                                                                   mesh->getVertexCount()))));
        } else {
            target = {centre[0] + unit(rng) * (box.maxX - box.minX),
                      centre[1] + unit(rng) * (box.maxY - box.minY),
                      centre[2] + unit(rng) * (box.maxZ - box.minZ)};
        }
        // On through the target, or stopping just short of it now and then.
        const double reach = r % 7 == 0 ? 0.999 : 2.0;
        rays.push_back({start, addVectors3(start, picktest::scale(subtractVectors3(target, start),
                                                                  reach))});
    }
    return rays;
}

TEST(FacePickIndex, HandsOverEveryFaceTheSegmentBoxesIn) {
    // A wavy sheet of quads over [-10, 10]^2 and a soup of triangles across it.
    PackedObjDB mesh = picktest::makeWavyGrid(40, 10.0);
    std::mt19937 rng(3);
    const PackedObjDB soup = picktest::makeTriangleSoup(rng, 300, 10.0, 1.5);
    IntArray corners;
    const int base = mesh.getVertexCount();
    for (const PackedVertex& v : soup.vertices)
        mesh.addPackedVertex(v.x, v.y, v.z, v.u, v.v, v.nx, v.ny, v.nz);
    for (int f = 0; f < soup.getFaceCount(); ++f) {
        int kind = 0, part = 0;
        corners.setCount(0);
        soup.getElementCorners(f, kind, part, corners);
        for (int& c : corners)
            c += base;
        mesh.addElement(corners.count(), corners.data(), 0, 0, -1);
    }
    const KdFacePickIndex index(mesh);

    // Segments of every kind the picking meets: through the sheet, lying in its flat rows along
    // grid lines (every face of the row boxes them in), through grid corners, starting inside,
    // ending exactly on a face's box, and along an axis.
    std::vector<std::pair<Vector3, Vector3>> segments = {
        {{0.1, 0.2, 20}, {0.3, -0.1, -20}},
        {{-15, 0.0, 0.0}, {15, 0.0, 0.0}},
        {{0.0, -15, 0.0}, {0.0, 15, 0.0}},
        {{-10, -10, 5}, {-10, -10, -5}},
        {{0.5, 0.5, 0.0}, {0.5, 0.5, 0.0001}},
        {{-12, 3.0, 0.05}, {-10.0, 3.0, 0.05}},
        {{10, 10, 30}, {-10, -10, -30}},
        {{2.5, -3.5, 0.3}, {2.5, -3.5, -0.3}},
    };
    std::uniform_real_distribution<double> d(-14.0, 14.0);
    for (int i = 0; i < 300; ++i)
        segments.push_back({{d(rng), d(rng), d(rng)}, {d(rng), d(rng), d(rng)}});
    size_t handedOver = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
        const auto& [s, e] = segments[i];
        std::vector<int> faces;
        ASSERT_TRUE(index.collectFaces(s, e, faces)) << "segment " << i;
        const std::set<int> got(faces.begin(), faces.end());
        for (int f : facesBoxedBy(mesh, s, e))
            EXPECT_TRUE(got.count(f)) << "segment " << i << " loses face " << f;
        handedOver += got.size();
    }
    // The point of the index: far fewer faces than the mesh holds.
    EXPECT_LT(handedOver, segments.size() * size_t(mesh.getFaceCount()) / 10);

    // Segments it cannot answer for are left to the scan.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        Vector3 s, e;
        const char* label;
    } refused[] = {
        {{nan, 0, 0}, {0, 0, 1}, "not a number"},
        {{0, 0, 1}, {0, 0, HUGE_VAL}, "infinite"},
        {{1, 1, 1}, {1, 1, 1}, "no length"},
        {{0, 0, 1e12}, {0, 0, -1e12}, "far outside the mesh"},
    };
    for (const auto& c : refused) {
        std::vector<int> faces;
        EXPECT_FALSE(index.collectFaces(c.s, c.e, faces)) << c.label;
        EXPECT_TRUE(faces.empty()) << c.label;
    }
}

TEST(FacePickIndex, PicksOfRealObjectsEqualTheFullScan) {
    std::string why;
    rendertest::SceneOptions options;
    options.text = "Ag8";
    options.withFloor = false;
    auto made = rendertest::RenderTestScene::make(options, why);
    if (!made) GTEST_SKIP() << why;
    // Turned and moved, so that the segments are carried into each object's frame.
    for (ObjectX* c : made->characters)
        c->getTransform().setRotate({15, -25, 5});
    made->sphere->getTransform().setRotate({30, 10, 0});
    std::vector<Object*> objects(made->characters.begin(), made->characters.end());
    objects.push_back(made->sphere);
    unsigned seed = 1;
    for (Object* o : objects) {
        o->updateWorldCoordinates(0);
        ASSERT_NE(o->getDynamicGeometry(kQualityPreview, nullptr), nullptr) << o->getName();
        ASSERT_GT(o->getDynamicGeometry(kQualityPreview, nullptr)->getFaceCount(), 12)
            << o->getName();
        expectIndexedPicksEqualScan(*o, raysAt(*o, 240, seed++), o->getName());
    }
}

// A scene of test meshes whose objects build their pick indices through the renderer's services.
class FacePickIndexSheet : public ::testing::Test {
  protected:
    FacePickIndexSheet() { new FakeMaterial(&scene, "defaultMtl"); }

    ScopedFakeMaterials materials;
    SceneX scene;
    RenderObjectServices services;
    ScopedService<ObjectServices> installed{services};
};

TEST_F(FacePickIndexSheet, AnIndexAnswersOnlyForTheGeometryItWasBuiltFor) {
    auto* o = new TestMeshObject(&scene, "Sheet");
    o->setMesh(picktest::makeWavyGrid(30, 5.0));
    o->updateWorldCoordinates(0);
    ASSERT_TRUE(o->preparePickIndex(false));
    const Vector3 s{1.1, 0.7, 10}, e{1.1, 0.7, -10};
    const Pick before = pickWith(*o, s, e, true);
    ASSERT_GE(before.face, 0);

    // The sheet moves up and loses its first rows: the old index would hand over faces of the
    // old numbering at the old height.
    PackedObjDB moved = picktest::makeWavyGrid(20, 5.0);
    for (PackedVertex& v : moved.vertices)
        v.z += 2.0f;
    o->setMesh(moved);
    const Pick after = pickWith(*o, s, e, true);
    Pick scanned;
    {
        ObjectServices noBuilder;
        ScopedService<ObjectServices> none(noBuilder);
        auto* twin = new TestMeshObject(&scene, "Twin");
        twin->setMesh(moved);
        twin->updateWorldCoordinates(0);
        scanned = pickWith(*twin, s, e, true);
    }
    ASSERT_GE(scanned.face, 0);
    EXPECT_EQ(after.face, scanned.face);
    EXPECT_EQ(after.t, scanned.t);
    EXPECT_NEAR(after.point[2], 2.0, 0.5);
}

TEST_F(FacePickIndexSheet, RepeatedPicksKeepTheirAnswersWhenTheIndexTakesOver) {
    // Without a prepared index the first picks of a geometry scan every face; after enough of
    // them the index is built and answers the rest. No pick may tell the difference.
    auto* o = new TestMeshObject(&scene, "Sheet");
    o->setMesh(picktest::makeWavyGrid(24, 4.0));
    o->getTransform().setRotate({10, 20, 0});
    o->updateWorldCoordinates(0);
    const std::vector<std::pair<Vector3, Vector3>> rays = raysAt(*o, 12, 9);
    std::vector<Pick> first;
    for (const auto& [s, e] : rays)
        first.push_back(pickWith(*o, s, e, true));
    for (int round = 0; round < 60; ++round) {
        for (size_t r = 0; r < rays.size(); ++r) {
            const Pick p = pickWith(*o, rays[r].first, rays[r].second, true);
            ASSERT_EQ(p.face, first[r].face) << "round " << round << " ray " << r;
            ASSERT_EQ(p.t, first[r].t) << "round " << round << " ray " << r;
        }
    }
}

}  // namespace face_pick_index_test
