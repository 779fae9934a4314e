// A flag cluster driven by the real cloth: its particle positions reach the flag mesh (one vertex
// per particle, finite) after a few frames, and damaged settings leave the mesh finite.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/scene_x.h"
#include "dynamics/vq_flag_simulation.h"
#include "objects/flags/flag_cluster.h"
#include "objects/primitives/object_p.h"
#include "tests/objects/fake_object_services.h"
#include "tests/support/fake_materials.h"

namespace {

class ClothServices : public FakeObjectServices {
  public:
    std::unique_ptr<FlagSimulation> makeFlagSimulation(FlagUnit& unit) override {
        return ::makeFlagSimulation(unit);
    }
};

class FlagClusterClothTest : public ::testing::Test {
  protected:
    FlagClusterClothTest() : services_(fake) {
        registerObjectPClass();
        new FakeMaterial(&scene, Object::kDefaultMaterialName);
    }

    // The cluster at its first frames: built, a few frames simulated, the mesh refreshed.
    static void run(FlagCluster& c) {
        c.getFlagUnit().PreRollFrames = 0;
        ASSERT_EQ(c.rebuildGeometry(0), 0);
        c.simulateToTime(4.0, true);
        ASSERT_EQ(c.rebuildGeometry(0), 0);
    }

    static void expectFiniteMesh(FlagCluster& c, const char* label) {
        ObjectP* flag = c.getFlagObject();
        ASSERT_NE(flag, nullptr) << label;
        PackedObjDB* mesh = flag->getDynamicGeometry(0, nullptr);
        ASSERT_NE(mesh, nullptr) << label;
        for (int i = 0; i < mesh->getVertexCount(); ++i) {
            const PackedVertex& p = mesh->vertices[i];
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
                << label << " vertex " << i;
        }
    }

    ScopedFakeMaterials materials;
    ClothServices fake;
    ScopedService<ObjectServices> services_;
    SceneX scene;
};

TEST_F(FlagClusterClothTest, ParticlesBecomeTheFlagMesh) {
    auto* c = new FlagCluster(&scene, "Banner");
    c->getFlagUnit().Nu = 12;
    c->getFlagUnit().Nv = 9;
    run(*c);
    FlagSimulation* sim = c->getSimulation();
    ASSERT_NE(sim, nullptr);
    PackedObjDB* mesh = c->getFlagObject()->getDynamicGeometry(0, nullptr);
    ASSERT_EQ(mesh->getVertexCount(), sim->columns() * sim->rows());
    expectFiniteMesh(*c, "12 x 9");
    // Vertex i is particle i, divided by ScaleX (the cluster has not moved).
    const double inverseScale = 1.0 / c->getFlagUnit().ScaleX;
    for (int v = 0; v < sim->rows(); v += 4) {
        for (int u = 0; u < sim->columns(); u += 5) {
            const Vector3 p = sim->positionAt(u, v, c->getFrameFraction());
            const PackedVertex& q = mesh->vertices[v * sim->columns() + u];
            EXPECT_NEAR(q.x, p[0] * inverseScale, 1e-3);
            EXPECT_NEAR(q.y, p[1] * inverseScale, 1e-3);
            EXPECT_NEAR(q.z, p[2] * inverseScale, 1e-3);
        }
    }
}

TEST_F(FlagClusterClothTest, DamagedSettingsLeaveTheMeshFinite) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        void (*apply)(FlagUnit&);
    };
    const Case cases[] = {
        {"one particle", [](FlagUnit& u) { u.Nu = u.Nv = 1; }},
        {"negative mass", [](FlagUnit& u) { u.Mass = -1.0; }},
        {"zero stiffness", [](FlagUnit& u) { u.Stretch = u.Bend = u.Shear = 0.0; }},
        {"NaN wind", [](FlagUnit& u) { u.windSpeed = kNaN; }},
        {"huge wind", [](FlagUnit& u) { u.windSpeed = 1e30; }},
        {"nothing pinned", [](FlagUnit& u) { u.LockEdge = kLockEdgeNone; }},
    };
    for (const Case& k : cases) {
        auto* c = new FlagCluster(&scene, "Damaged");
        c->getFlagUnit().Nu = 8;
        c->getFlagUnit().Nv = 6;
        k.apply(c->getFlagUnit());
        run(*c);
        expectFiniteMesh(*c, k.what);
        deleteSceneMember(c);
    }
}

}  // namespace
