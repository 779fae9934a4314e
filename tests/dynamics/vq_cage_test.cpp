// The soft-body cage: its lattice and springs, the mesh it deforms, a free fall onto the ground
// (the cage of an object without animation ignores its pins) and the twist and taper.

#include "dynamics/vq_cage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

PackedObjDB meshOf(std::initializer_list<Vector3> points) {
    PackedObjDB mesh;
    for (const Vector3& p : points)
        mesh.vertices.append(PackedVertex{.x = float(p[0]), .y = float(p[1]), .z = float(p[2])});
    return mesh;
}

// A 3 x 2 x 2 lattice fitted to the box from (0, 0, 0) to (2, 1, 1).
vqCage fittedCage() {
    vqCage cage(nullptr, nullptr);
    cage.points = {3, 2, 2};
    PackedObjDB box = meshOf({{0, 0, 0}, {2, 1, 1}});
    cage.fitToMesh(box);
    return cage;
}

TEST(VqCageTest, TheLatticeSpansTheMeshWithItsSprings) {
    vqCage cage = fittedCage();
    ASSERT_EQ(cage.workingParticles.count(), 12);
    EXPECT_EQ(cage.center, (Vector3{1, 0.5, 0.5}));
    EXPECT_EQ(cage.size, (std::array<double, 3>{2, 1, 1}));
    // Point (i, j, k) is particle (k ny + j) nx + i, from the box's low corner.
    EXPECT_EQ(cage.indexOf(2, 1, 1), 11);
    EXPECT_EQ(cage.positionRef(0, 0, 0), (Vector3{0, 0, 0}));
    EXPECT_EQ(cage.positionRef(1, 1, 0), (Vector3{1, 1, 0}));
    EXPECT_EQ(cage.positionRef(2, 1, 1), (Vector3{2, 1, 1}));
    // Stretch 8 + 6 + 6, bend 4 along x, four diagonals in each of two cells.
    EXPECT_EQ(cage.workingSprings.count(), 32);
    EXPECT_EQ(cage.thickness, 1.0);

    cage.pinMode = vqCage::kPinTop;
    cage.buildLattice();
    int pinned = 0;
    for (const vqParticle& p : cage.workingParticles)
        pinned += p.pinned;
    EXPECT_EQ(pinned, 6);
    EXPECT_TRUE(cage.workingParticles[cage.indexOf(1, 1, 0)].pinned);
}

TEST(VqCageTest, AnUnmovedLatticeLeavesTheMeshWhereItIs) {
    vqCage cage = fittedCage();
    PackedObjDB mesh = meshOf({{0.25, 0.5, 0.75}, {2, 1, 1}, {1.5, 0, 0.1}});
    const PackedObjDB before = mesh;
    cage.deformVertices(mesh);
    for (int i = 0; i < mesh.vertices.count(); ++i) {
        EXPECT_NEAR(mesh.vertices[i].x, before.vertices[i].x, 1e-6);
        EXPECT_NEAR(mesh.vertices[i].y, before.vertices[i].y, 1e-6);
        EXPECT_NEAR(mesh.vertices[i].z, before.vertices[i].z, 1e-6);
    }
    // Moving the lattice's top layer up carries the vertices with it, in proportion.
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 3; ++i)
            cage.positionRef(i, 1, k)[1] += 2.0;
    cage.deformVertices(mesh);
    EXPECT_NEAR(mesh.vertices[0].y, 0.5 * 3, 1e-6);
    EXPECT_NEAR(mesh.vertices[1].y, 3, 1e-6);

    // A cage without width deforms nothing, a flat one no NaN.
    vqCage empty(nullptr, nullptr);
    PackedObjDB untouched = before;
    empty.deformVertices(untouched);
    EXPECT_EQ(untouched.vertices[0], before.vertices[0]);
    vqCage flat(nullptr, nullptr);
    PackedObjDB sheet = meshOf({{0, 0, 0}, {2, 1, 0}});
    flat.fitToMesh(sheet);
    flat.deformVertices(sheet);
    EXPECT_TRUE(std::isfinite(sheet.vertices[1].z));
    EXPECT_NEAR(sheet.vertices[1].x, 2, 1e-6);
}

TEST(VqCageTest, WithoutAnimationTheCageFallsAndRestsOnTheGround) {
    vqCage cage(nullptr, nullptr);
    cage.points = {3, 3, 3};
    cage.pinMode = vqCage::kPinTop;  // no track: the pins are ignored
    PackedObjDB box = meshOf({{-1, 4, -1}, {1, 6, 1}});
    cage.fitToMesh(box);
    cage.windSpeed = 0;
    double lowest = 1e9, highest = -1e9;
    for (int frame : {10, 30, 50}) {
        ASSERT_EQ(cage.simulateToFrame(frame, false, true, nullptr), 0);
        for (const vqParticle& p : cage.workingParticles) {
            ASSERT_TRUE(std::isfinite(p.position[0]) && std::isfinite(p.position[1]) &&
                        std::isfinite(p.position[2]));
            EXPECT_GE(p.position[1], -1e-9) << "below the ground at frame " << frame;
        }
    }
    for (const vqParticle& p : cage.workingParticles) {
        lowest = std::min(lowest, p.position[1]);
        highest = std::max(highest, p.position[1]);
    }
    EXPECT_NEAR(lowest, 0.0, 1e-9) << "it reached the ground";
    EXPECT_LT(highest, 4.0) << "and fell from where it hung";
    EXPECT_EQ(cage.ignorePins, 1);
}

TEST(VqCageTest, TwistAndTaperAlongTheAxis) {
    struct Case {
        const char* name;
        int mode;
        double amount;
        Vector3 topCorner;  // where the top layer's (2, 2, 2) point goes
        int keptLayer;      // the layer that stays where it was
    };
    // About y through the lattice's centre (0, 0, 0), the lattice 2 wide: the top corner
    // (1, 1, 1) turned by +amount/2 turns (an eighth: onto the x axis), the taper narrowing the
    // top by amount and leaving the bottom as it was.
    const double r = std::sqrt(2.0);
    const Case cases[] = {
        {"a quarter turn", vqCage::kDeformTwist, 0.25, {r, 1, 0}, 1},
        {"taper by half", vqCage::kDeformTaper, 0.5, {0.5, 1, 0.5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vqCage cage(nullptr, nullptr);
        cage.points = {3, 3, 3};
        PackedObjDB box = meshOf({{-1, -1, -1}, {1, 1, 1}});
        cage.fitToMesh(box);
        cage.deformMode = c.mode;
        cage.deformAmount = c.amount;
        cage.simulateAndDeform(0, true, false);
        const Vector3 top = cage.positionRef(2, 2, 2);
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(top[a], c.topCorner[a], 1e-9) << "axis " << a;
        const Vector3 kept = cage.positionRef(2, c.keptLayer, 2);
        EXPECT_NEAR(kept[0], 1, 1e-9);
        EXPECT_NEAR(kept[2], 1, 1e-9);
    }
}

}  // namespace
