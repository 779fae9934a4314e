// The cloth flag: its grid, springs, triangles and pins, how it settles, how it is driven frame by
// frame from its settings' per-frame arrays, its loop and flatten blends, and what it does with
// settings no simulation can run with.

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "core/matrix_ops.h"
#include "core/seeded_random.h"
#include "dynamics/vq_flag.h"
#include "dynamics/vq_flag_simulation.h"
#include "tests/support/keyword_blocks.h"

namespace {

FlagUnit clusterUnit() {
    return FlagUnit("FlagCluster", 64, 48, 10);
}

std::vector<Vector3> positionsOf(const vqSpringSystem& system) {
    std::vector<Vector3> out;
    for (const vqParticle& p : system.workingParticles)
        out.push_back(p.position);
    return out;
}

bool allFinite(const vqSpringSystem& system) {
    for (const vqParticle& p : system.workingParticles) {
        for (int k = 0; k < 3; ++k) {
            if (!std::isfinite(p.position[k]) || !std::isfinite(p.previous[k])) return false;
        }
    }
    return true;
}

double kineticEnergy(const vqSpringSystem& system) {
    double sum = 0.0;
    for (const vqParticle& p : system.workingParticles) {
        double v2 = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double v = (p.position[k] - p.previous[k]) / system.timeStep;
            v2 += v * v;
        }
        sum += 0.5 * p.mass * v2;
    }
    return sum;
}

// Fills the per-frame arrays as a flag's owner does: gusty wind from the unit's seed, gravity, and
// a pole that stays where the unit's placement puts it.
void fillFrames(FlagUnit& unit, int frames) {
    unit.clearFrameData();
    seededRandom(int32_t(unit.SpeedGeneratorSeed) | 1);
    for (int f = 0; f < frames; ++f) {
        unit.frameWindSpeed.append(unit.windSpeed * (0.5 + seededRandom(0)));
        unit.frameWindDirection.append(windDirectionFromAngles(60.0 + 60.0 * seededRandom(0), 5.0));
        unit.frameGravity.append(unit.gravity);
        unit.framePoleTransform.append(unit.placement);
        unit.framePoleOffset.append(unit.FlagNudge);
    }
}

std::set<std::pair<int, int>> pinnedCells(const vqFlag& flag) {
    std::set<std::pair<int, int>> out;
    for (int i = 0; i < flag.workingParticles.count(); ++i) {
        if (flag.workingParticles[i].pinned) out.insert({i % flag.columns, i / flag.columns});
    }
    return out;
}

}  // namespace

TEST(VqFlagBuildTest, GridSpringsAndTriangles) {
    struct Case {
        int nu, nv, selfCollision;
        int columns, rows;
    };
    for (const Case& c : {Case{21, 21, kSelfCollisionNone, 21, 21}, Case{1, 1, kSelfCollisionFast, 2, 2},
                          Case{3, 5, kSelfCollisionAccurate, 3, 5}, Case{0, -4, kSelfCollisionNone, 2, 2}}) {
        FlagUnit unit = clusterUnit();
        unit.Nu = c.nu;
        unit.Nv = c.nv;
        unit.SelfCollision = c.selfCollision;
        const vqFlag flag(&unit);
        SCOPED_TRACE(std::to_string(c.nu) + " x " + std::to_string(c.nv));
        ASSERT_EQ(flag.columns, c.columns);
        ASSERT_EQ(flag.rows, c.rows);
        const int C = c.columns, R = c.rows;
        EXPECT_EQ(flag.workingParticles.count(), C * R);
        EXPECT_EQ(flag.workingSprings.count(),
                  (C - 1) * R + (C - 2) * R + (R - 1) * C + (R - 2) * C + 2 * (C - 1) * (R - 1));
        EXPECT_EQ(flag.triangles.count(), 2 * (C - 1) * (R - 1));
        EXPECT_EQ(flag.width, 640);
        EXPECT_EQ(flag.height, 480);
        // Top left at (-320, 240), bottom right at (320, -240), in the plane z = 0.
        EXPECT_EQ(flag.workingParticles[0].position, (Vector3{-320, 240, 0}));
        EXPECT_NEAR(flag.workingParticles[C * R - 1].position[0], 320, 1e-9);
        EXPECT_NEAR(flag.workingParticles[C * R - 1].position[1], -240, 1e-9);
        const double dx = 640.0 / (C - 1), dy = 480.0 / (R - 1);
        EXPECT_EQ(flag.thickness, std::max(dx, dy));
        EXPECT_EQ(flag.squaredRadius, flag.thickness * flag.thickness);
        EXPECT_EQ(flag.collisionMode, c.selfCollision);
        // The first spring stretches along u in the last row, with 1 % of dx as its tolerance.
        EXPECT_EQ(flag.workingSprings[0].a, (R - 1) * C);
        EXPECT_NEAR(flag.workingSprings[0].tolerance, 0.01 * dx, 1e-12);
        EXPECT_NEAR(flag.workingSprings[0].restLength, dx, 1e-9);
        // Triangles carry their masks only when self collision is on.
        const bool filled = c.selfCollision != kSelfCollisionNone;
        EXPECT_EQ(flag.triangles[0].vertexMask != 0, filled);
        // Normals of the flat grid: (left - right) x (up - down), toward -z.
        EXPECT_EQ(flag.workingParticles[C + 1 < C * R ? C + 1 : 0].normal, (Vector3{0, 0, -1}));
    }
    // Border particles weigh EdgeMassPercent of Mass; the others Mass.
    FlagUnit unit = clusterUnit();
    unit.Mass = 2.0;
    unit.EdgeMassPercent = 50.0;
    unit.AirFriction = 20.0;
    unit.AccuracySteps = 0;
    const vqFlag flag(&unit);
    EXPECT_EQ(flag.workingParticles[0].mass, 1.0);
    EXPECT_EQ(flag.workingParticles[flag.indexOf(20, 20)].mass, 1.0);
    EXPECT_EQ(flag.workingParticles[flag.indexOf(5, 20)].mass, 1.0);
    EXPECT_EQ(flag.workingParticles[flag.indexOf(5, 6)].mass, 2.0);
    EXPECT_EQ(flag.workingParticles[flag.indexOf(5, 6)].inverseMass, 0.5);
    EXPECT_DOUBLE_EQ(flag.damping, 0.2);
    EXPECT_EQ(flag.relaxationIterations, 1);
    EXPECT_TRUE(flag.getNotes().isEmpty());
}

TEST(VqFlagBuildTest, MeshTypesChooseEachCellsDiagonal) {
    // The first shear spring of cell (1, 1) runs along A-D (particles 0 and columns + 1) for
    // choice 1, along B-C (particles 1 and columns) for choice 0.
    struct Case {
        int meshType;
        int firstCellChoice, secondCellChoice;
    };
    for (const Case& c : {Case{1, 1, 1}, Case{4, 1, 1}, Case{2, 0, 0}, Case{3, 1, 1}, Case{5, 1, 0},
                          Case{6, 0, 0}, Case{-2, 0, 0}}) {
        FlagUnit unit = clusterUnit();
        unit.Nu = 4;
        unit.Nv = 3;
        unit.MeshType = c.meshType;
        unit.SelfCollision = kSelfCollisionAccurate;
        const vqFlag flag(&unit);
        const int C = 4, R = 3;
        const int firstShear = (C - 1) * R + (C - 2) * R + (R - 1) * C + (R - 2) * C;
        for (int cell = 0; cell < 2; ++cell) {
            const vqSpring& s = flag.workingSprings[firstShear + 2 * cell];
            const int expected = cell == 0 ? c.firstCellChoice : c.secondCellChoice;
            const int a = cell, d = cell + C + 1;
            EXPECT_EQ(s.a == a && s.b == d, expected == 1) << "mesh type " << c.meshType;
            // The cell's triangles follow the same diagonal.
            const vqTriangle& t = flag.triangles[2 * cell];
            EXPECT_EQ(t.i0 == a && t.i2 == d, expected == 1) << "mesh type " << c.meshType;
        }
    }
    // Border masks: the top-left cell's first triangle (choice 1) has its top edge on the border
    // and its first vertex at a corner.
    FlagUnit unit = clusterUnit();
    unit.Nu = 4;
    unit.Nv = 3;
    unit.SelfCollision = kSelfCollisionFast;
    const vqFlag flag(&unit);
    EXPECT_EQ(flag.triangles[0].edgeMask, 1);
    EXPECT_EQ(flag.triangles[0].vertexMask, 1);
    EXPECT_EQ(flag.triangles[1].edgeMask, 2);  // (0, 1) -> (0, 0) on the left border
}

TEST(VqFlagBuildTest, LockSettingsPinTheirParticles) {
    using Cells = std::set<std::pair<int, int>>;
    struct Case {
        int edge, points, nu, nv;
        Cells expected;
    };
    const Case cases[] = {
        {kLockEdgeLeft, kLockPointsCornersOneCenter, 5, 5, {{0, 0}, {0, 2}, {0, 4}}},
        {kLockEdgeLeft, kLockPointsTwoCenters, 3, 21, {{0, 5}, {0, 15}}},
        {kLockEdgeRight, kLockPointsCorners, 5, 4, {{4, 0}, {4, 3}}},
        {kLockEdgeTop, kLockPointsEdge, 3, 3, {{0, 0}, {1, 0}, {2, 0}}},
        {kLockEdgeBottom, kLockPointsCornersTwoCenters, 7, 3, {{0, 2}, {2, 2}, {4, 2}, {6, 2}}},
        {kLockEdgeLeftRight, kLockPointsCorners, 4, 4, {{0, 0}, {0, 3}, {3, 0}, {3, 3}}},
        {kLockEdgeTopBottom, kLockPointsTwoCenters, 8, 3, {{2, 0}, {6, 0}, {2, 2}, {6, 2}}},
        {kLockEdgeAll, kLockPointsCorners, 3, 3, {{0, 0}, {0, 2}, {2, 0}, {2, 2}}},
        {kLockEdgeCenter, kLockPointsEdge, 5, 4, {{2, 2}}},
        {kLockEdgeNone, kLockPointsEdge, 3, 3, {}},
        {kLockEdgeLeft, kLockPointsNone, 3, 3, {}},
        {kLockEdgeLeft, 99, 3, 3, {}},
        // Below two particles a side the built grid is what the lock rule sees.
        {kLockEdgeRight, kLockPointsEdge, 1, 1, {{1, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        FlagUnit unit = clusterUnit();
        unit.LockEdge = c.edge;
        unit.LockPoints = c.points;
        unit.Nu = c.nu;
        unit.Nv = c.nv;
        const auto flag = buildFlag(unit);
        EXPECT_EQ(pinnedCells(*flag), c.expected) << lockEdgeName(c.edge) << " " << c.points;
    }
    // Pins outside the grid are ignored.
    FlagUnit unit = clusterUnit();
    vqFlag flag(&unit);
    flag.pin(-1, 0);
    flag.pin(0, 21);
    EXPECT_TRUE(pinnedCells(flag).empty());
}

TEST(VqFlagSimulationTest, PinnedClothSettlesUnderGravity) {
    // A cloth held along its top row, laid out flat and level, swings down and comes to rest
    // hanging below its pins, each spring within its slack band.
    FlagUnit unit = clusterUnit();
    unit.Nu = unit.Nv = 7;
    unit.perFrameOn = 0;
    unit.windSpeed = 0.0;
    unit.LockEdge = kLockEdgeTop;
    unit.LockPoints = kLockPointsEdge;
    unit.FlagNudge = {0, 0, 0};
    unit.AccuracySteps = 50;
    unit.placement.setRotate({-90, 0, 0});
    const auto flag = buildFlag(unit);
    // Level to begin with: the cloth spans z, every particle at y = 0.
    EXPECT_NEAR(flag->positionAt(3, 6, 1)[1], 0.0, 1e-4);
    EXPECT_NEAR(flag->positionAt(3, 6, 1)[2], 240.0, 1e-9);

    double peak = 0.0;
    for (int f = 0; f <= 400; f += 25) {
        flag->simulateToFrame(f, false, true, nullptr);
        peak = std::max(peak, kineticEnergy(*flag));
    }
    EXPECT_GT(peak, 1e6);
    EXPECT_LT(kineticEnergy(*flag), 1e-6 * peak);
    const double pins = flag->positionAt(3, 0, 1)[1];
    EXPECT_NEAR(pins, 0.0, 1e-4);
    for (int u = 0; u < flag->columns; ++u) {
        const Vector3 low = flag->positionAt(u, flag->rows - 1, 1);
        // 480 long, and up to the 1 % stretch of its springs.
        EXPECT_GT(pins - low[1], 480.0 * 0.99);
        EXPECT_LT(pins - low[1], 480.0 * 1.0101);
        EXPECT_NEAR(low[2], flag->positionAt(u, 0, 1)[2], 1.0);  // straight below
    }
    for (const vqSpring& s : flag->workingSprings) {
        const Vector3& a = flag->workingParticles[s.a].position;
        const Vector3& b = flag->workingParticles[s.b].position;
        const double length =
            std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                      (a[2] - b[2]) * (a[2] - b[2]));
        EXPECT_LE(length, s.upper + 1e-6 * s.restLength);
        EXPECT_GE(length, s.lower - 1e-6 * s.restLength);
    }
    EXPECT_TRUE(flag->getNotes().isEmpty());
}

TEST(VqFlagSimulationTest, SameSettingsAndSeedGiveTheSameClothOnAnyThreadCount) {
    auto run = [](uint32_t seed, int threads) {
        FlagUnit unit = clusterUnit();
        unit.Nu = unit.Nv = 16;
        unit.SelfCollision = kSelfCollisionFast;
        unit.PreRollFrames = 3;
        unit.SpeedGeneratorSeed = seed;
        fillFrames(unit, 40);
        const int saved = omp_get_max_threads();
        omp_set_num_threads(threads);
        auto flag = buildFlag(unit);
        flag->parallelParticles = 1;  // every particle loop on the thread team
        flag->preRoll(unit.PreRollFrames);
        flag->simulateToFrame(10, false, true, nullptr);
        omp_set_num_threads(saved);
        return positionsOf(*flag);
    };
    const auto first = run(7, 4);
    EXPECT_EQ(run(7, 4), first);
    EXPECT_EQ(run(7, 1), first);
    EXPECT_NE(run(8, 4), first);
}

TEST(VqFlagSimulationTest, CollisionGridsFindWhatTheFullSearchFinds) {
    // A cloth folded in half at rest, its layers half a skin apart, held at its left edge and
    // blown by a gusty wind: the layers meet at once.
    auto run = [](int selfCollision, bool grid, int& collisions) {
        FlagUnit unit = clusterUnit();
        unit.Nu = unit.Nv = 12;
        unit.SelfCollision = selfCollision;
        unit.LockPoints = kLockPointsEdge;
        unit.PreRollFrames = 0;
        fillFrames(unit, 60);
        auto flag = buildFlag(unit);
        const int C = flag->columns;
        for (int v = 0; v < flag->rows; ++v) {
            for (int u = C / 2; u < C; ++u) {
                Vector3& p = flag->workingParticles[flag->indexOf(u, v)].position;
                p[0] = flag->workingParticles[flag->indexOf(C - 1 - u, v)].position[0];
                p[2] = 0.5 * flag->thickness;
            }
        }
        flag->storeInitialState();
        flag->collisionGrid = grid;
        flag->preRoll(0);
        collisions = 0;
        for (int f = 1; f <= 12; ++f) {
            flag->simulateToFrame(f, false, true, nullptr);
            for (const vqParticle& p : flag->workingParticles)
                collisions += p.collided;
        }
        return positionsOf(*flag);
    };
    for (int mode : {kSelfCollisionFast, kSelfCollisionAccurate}) {
        int withGrid = 0, withoutGrid = 0;
        EXPECT_EQ(run(mode, true, withGrid), run(mode, false, withoutGrid)) << "mode " << mode;
        EXPECT_EQ(withGrid, withoutGrid) << "mode " << mode;
        EXPECT_GT(withGrid, 0) << "the cloth should have touched itself, mode " << mode;
    }
}

TEST(VqFlagSimulationTest, GoingToAFrameEqualsSteppingThere) {
    for (int selfCollision : {kSelfCollisionNone, kSelfCollisionAccurate}) {
        auto fresh = [selfCollision](FlagUnit& unit) {
            unit.Nu = 8;
            unit.Nv = 6;
            unit.PreRollFrames = 5;
            unit.SelfCollision = selfCollision;
            fillFrames(unit, 60);
            auto flag = buildFlag(unit);
            flag->setCacheInterval(8);
            flag->preRoll(unit.PreRollFrames);
            return flag;
        };
        FlagUnit steppedUnit = clusterUnit(), jumpedUnit = clusterUnit();
        auto stepped = fresh(steppedUnit);
        std::vector<std::vector<Vector3>> frames(45);
        for (int f = 5; f < 45; ++f) {
            stepped->simulateToFrame(f, false, true, nullptr);
            frames[size_t(f)] = positionsOf(*stepped);
        }
        auto jumped = fresh(jumpedUnit);
        for (int f : {44, 21, 33, 17, 44, 6, 42}) {
            jumped->simulateToFrame(f, false, true, nullptr);
            EXPECT_EQ(positionsOf(*jumped), frames[size_t(f)])
                << "frame " << f << ", self collision " << selfCollision;
        }
        EXPECT_TRUE(jumped->getNotes().isEmpty());
    }
}

TEST(VqFlagSimulationTest, PerFrameEntriesAndPolePlacement) {
    FlagUnit unit = clusterUnit();
    unit.PreRollFrames = 5;
    unit.Nu = unit.Nv = 5;
    fillFrames(unit, 8);
    for (int i = 0; i < 8; ++i)
        unit.frameWindSpeed[i] = 100.0 + i;
    auto flag = buildFlag(unit);
    struct Step {
        int frame;
        int index;
    };
    for (Step s : {Step{0, 0}, Step{5, 0}, Step{6, 1}, Step{9, 4}, Step{40, 7}}) {
        flag->simulateToFrame(s.frame, false, true, nullptr);
        EXPECT_EQ(unit.currentIndex, s.index) << "frame " << s.frame;
        EXPECT_EQ(flag->windSpeed, 100.0 + s.index) << "frame " << s.frame;
    }
    unit.holdIndex = 1;
    unit.currentIndex = 2;
    flag->simulateToFrame(41, false, true, nullptr);
    EXPECT_EQ(flag->windSpeed, 102.0);

    // The pins follow the pole: the per-frame placement, or the unit's with FlagNudge scaled by
    // ScaleX after the pre-roll, or the unit's with FlagNudge as it is without per-frame values.
    const Vector3 pinStart = flag->initialParticles[0].position;  // (0, 0) is pinned
    ASSERT_TRUE(flag->workingParticles[0].pinned);
    unit.holdIndex = 0;
    Transform moved;
    moved.setTranslate({0, 0, 50});
    unit.framePoleTransform[7] = moved;
    flag->simulateToFrame(50, false, true, nullptr);
    EXPECT_EQ(flag->workingParticles[0].position,
              (Vector3{pinStart[0], pinStart[1] + 21.6, pinStart[2] + 50}));
    unit.perFramePoleOn = 0;
    flag->simulateToFrame(51, false, true, nullptr);
    EXPECT_NEAR(flag->workingParticles[0].position[1], pinStart[1] + 216.0, 1e-9);
    unit.perFrameOn = 0;
    flag->simulateToFrame(52, false, true, nullptr);
    EXPECT_NEAR(flag->workingParticles[0].position[1], pinStart[1] + 21.6, 1e-9);
    EXPECT_EQ(flag->windSpeed, unit.windSpeed);
}

TEST(VqFlagSimulationTest, FlattenBlendsTowardFrameZero) {
    auto at = [](double flatten) {
        FlagUnit unit = clusterUnit();
        unit.Nu = unit.Nv = 8;
        unit.PreRollFrames = 4;
        unit.Flatten = flatten;
        fillFrames(unit, 40);
        auto flag = buildFlag(unit);
        flag->preRoll(unit.PreRollFrames);
        flag->simulateToFrame(20, false, true, nullptr);
        return positionsOf(*flag);
    };
    FlagUnit unit = clusterUnit();
    unit.Nu = unit.Nv = 8;
    unit.PreRollFrames = 4;
    fillFrames(unit, 40);
    auto reference = buildFlag(unit);
    reference->simulateToFrame(0, true, true, nullptr);
    const auto flat = positionsOf(*reference);
    const auto animated = at(0.0);
    EXPECT_NE(animated, flat);
    const auto full = at(100.0);
    const auto half = at(50.0);
    for (size_t i = 0; i < flat.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(full[i][k], flat[i][k], 1e-9);
            EXPECT_NEAR(half[i][k], 0.5 * (flat[i][k] + animated[i][k]), 1e-9);
        }
    }
}

TEST(VqFlagSimulationTest, LoopReplaysItsPeriod) {
    FlagUnit unit = clusterUnit();
    unit.Nu = unit.Nv = 6;
    unit.PreRollFrames = 4;
    unit.LoopOn = 1;
    unit.LoopAnchor = 9;   // A = 10
    unit.LoopRepeat = 28;  // R = 30: a period of 20 frames
    unit.LoopBlend = 5;
    fillFrames(unit, 100);
    auto flag = buildFlag(unit);
    flag->preRoll(unit.PreRollFrames);
    const int P = 4;
    flag->simulateToFrame(P + 12, false, true, nullptr);
    const auto first = positionsOf(*flag);
    flag->simulateToFrame(P + 32, false, true, nullptr);  // one period later
    EXPECT_EQ(positionsOf(*flag), first);
    flag->simulateToFrame(P + 52, false, true, nullptr);
    EXPECT_EQ(positionsOf(*flag), first);
    // Within the blend the state lies between the period's end and its start.
    flag->simulateToFrame(P + 27, false, true, nullptr);
    EXPECT_TRUE(allFinite(*flag));
    // The loop preparation cached the frames up to the anchor.
    EXPECT_GE(flag->lastCachedFrame(), P + 10);
}

TEST(VqFlagBadInputTest, SettingsNoSimulationCanRunWithAreClampedAndNoted) {
    struct Case {
        const char* what;
        std::function<void(FlagUnit&)> edit;
        const char* note;  // a part of the expected note, or null for none
    };
    const Case cases[] = {
        {"zero mass", [](FlagUnit& u) { u.Mass = 0; }, nullptr},
        {"negative mass", [](FlagUnit& u) { u.Mass = -2; }, "Mass"},
        {"zero stiffness", [](FlagUnit& u) { u.Stretch = u.Bend = u.Shear = 0; }, nullptr},
        {"negative stiffness", [](FlagUnit& u) { u.Stretch = -5; }, "Stretch"},
        {"huge tolerance", [](FlagUnit& u) { u.Shear = 1e9; }, "Shear"},
        {"zero time step", [](FlagUnit& u) { u.timeStep = 0; }, nullptr},
        {"negative time step", [](FlagUnit& u) { u.timeStep = -1; }, "time step"},
        {"time step not a number", [](FlagUnit& u) { u.timeStep = std::nan(""); }, "time step"},
        {"wind not a number", [](FlagUnit& u) { u.windSpeed = std::nan(""); }, "wind speed"},
        {"wind of 1e30", [](FlagUnit& u) { u.windSpeed = 1e30; }, "wind speed"},
        {"per-frame wind of 1e30",
         [](FlagUnit& u) {
             for (double& w : u.frameWindSpeed) w = 1e30;
         },
         "wind speed"},
        {"per-frame direction not a number",
         [](FlagUnit& u) { u.frameWindDirection[3] = {std::nan(""), 0, 0}; }, "direction"},
        {"gravity not a number", [](FlagUnit& u) { u.frameGravity[2][1] = std::nan(""); }, "gravity"},
        {"negative air friction", [](FlagUnit& u) { u.AirFriction = -300; }, "AirFriction"},
        {"air friction above 100", [](FlagUnit& u) { u.AirFriction = 250; }, "AirFriction"},
        {"too many passes", [](FlagUnit& u) { u.AccuracySteps = 2000000000; }, "AccuracySteps"},
        {"negative size", [](FlagUnit& u) { u.Width = -64; }, nullptr},
        {"size not a number", [](FlagUnit& u) { u.ScaleY = std::nan(""); }, nullptr},
        {"huge size", [](FlagUnit& u) { u.ScaleX = 1e300; }, "width"},
        {"pre-roll too long", [](FlagUnit& u) { u.PreRollFrames = 2000000000; }, "PreRollFrames"},
        {"loop beyond range",
         [](FlagUnit& u) {
             u.LoopOn = 1;
             u.LoopAnchor = 2147483647;
             u.LoopRepeat = -2147483647;
         },
         "LoopAnchor"},
        {"flatten not a number", [](FlagUnit& u) { u.Flatten = std::nan(""); }, "Flatten"},
        {"all pinned",
         [](FlagUnit& u) {
             u.LockEdge = kLockEdgeTop;
             u.LockPoints = kLockPointsNone;
         },
         nullptr},
        {"none pinned", [](FlagUnit& u) { u.LockEdge = kLockEdgeNone; }, nullptr},
    };
    for (const Case& c : cases) {
        FlagUnit unit = clusterUnit();
        unit.Nu = unit.Nv = 6;
        unit.PreRollFrames = 2;
        unit.SelfCollision = kSelfCollisionFast;
        fillFrames(unit, 30);
        c.edit(unit);
        // The owner can stop a long run (a loop anchor far ahead is simulated up to first).
        int asked = 0;
        auto flag = buildFlag(unit, [&asked](int, int, int) { return ++asked > 60; });
        if (std::string(c.what) == "all pinned") {
            for (vqParticle& p : flag->workingParticles)
                p.pinned = 1;
        }
        flag->simulateToFrame(8, false, true, nullptr);
        EXPECT_TRUE(allFinite(*flag)) << c.what;
        std::string notes;
        for (const AString& note : flag->getNotes())
            notes += std::string(note.c_str()) + "\n";
        if (c.note)
            EXPECT_NE(notes.find(c.note), std::string::npos) << c.what << ": " << notes;
        else
            EXPECT_TRUE(notes.empty()) << c.what << ": " << notes;
    }
}

TEST(VqFlagBadInputTest, GridSidesAreClampedAndLongGridsStillStep) {
    // A side of 1000 is cut to the largest the flag builds, with a note; the other side of the
    // grid stays small so that the clamp is shown without building a quarter million springs.
    for (const std::pair<int, int>& sides : {std::pair{1000, 3}, std::pair{3, 1000}}) {
        FlagUnit unit = clusterUnit();
        unit.Nu = sides.first;
        unit.Nv = sides.second;
        unit.PreRollFrames = 0;
        unit.perFrameOn = 0;
        auto flag = buildFlag(unit);
        EXPECT_EQ(flag->columns, std::min(sides.first, vqFlag::kMaxGridSide));
        EXPECT_EQ(flag->rows, std::min(sides.second, vqFlag::kMaxGridSide));
        EXPECT_EQ(flag->workingParticles.count(), 3 * vqFlag::kMaxGridSide);
        ASSERT_EQ(flag->getNotes().count(), 1);
        const std::string expected = std::string(sides.first > 3 ? "Nu" : "Nv") + " was cut to " +
                                     std::to_string(vqFlag::kMaxGridSide) + " particles.";
        EXPECT_EQ(std::string(flag->getNotes()[0].c_str()), expected);
        EXPECT_EQ(flag->simulateToFrame(2, false, true, nullptr), 0);
        EXPECT_TRUE(allFinite(*flag));
    }
}

TEST(VqFlagBadInputTest, AnExplodingClothStaysFinite) {
    // Every force at its limit, the steps a second long, no damping and springs that never act.
    FlagUnit unit = clusterUnit();
    unit.Nu = unit.Nv = 6;
    unit.perFrameOn = 0;
    unit.windSpeed = 1e300;
    unit.gravity = {1e300, -1e300, 1e300};
    unit.timeStep = 1e9;
    unit.AirFriction = -1e9;
    unit.Stretch = unit.Bend = unit.Shear = 1e300;
    unit.LockEdge = kLockEdgeNone;
    auto flag = buildFlag(unit);
    for (int f = 0; f <= 300; f += 100) {
        EXPECT_EQ(flag->simulateToFrame(f, false, true, nullptr), 0);
        EXPECT_TRUE(allFinite(*flag)) << "frame " << f;
    }
    EXPECT_GE(flag->getNotes().count(), 4);
}

TEST(VqFlagTest, GridAccessAndAttachment) {
    FlagUnit unit = clusterUnit();
    unit.Nu = unit.Nv = 4;
    vqFlag flag(&unit);
    flag.workingParticles[flag.indexOf(1, 2)].previous = {0, 0, 0};
    flag.workingParticles[flag.indexOf(1, 2)].position = {2, 4, 6};
    EXPECT_EQ(flag.positionAt(1, 2, 0.5), (Vector3{1, 2, 3}));
    EXPECT_EQ(flag.positionAt(1, 2, 1.0), (Vector3{2, 4, 6}));
    EXPECT_EQ(flag.positionAt(-3, 99, 1.0), flag.workingParticles[flag.indexOf(0, 3)].position);
    flag.setNormal(3, 3, 0, 1, 0);
    EXPECT_EQ(flag.normalRef(3, 3), (Vector3{0, 1, 0}));
    flag.setMass(0, 0, 0.0);
    EXPECT_EQ(flag.workingParticles[0].inverseMass, 0.0);
    EXPECT_TRUE(vqFlag::isDotNotLess({1, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 1, 0}));
    EXPECT_FALSE(flag.canCollide(5, 5));
    EXPECT_FALSE(flag.canCollide(0, flag.indexOf(3, 3)));
    FlagUnit wide = clusterUnit();
    wide.Nu = 6;
    vqFlag wideFlag(&wide);
    EXPECT_TRUE(wideFlag.canCollide(0, wideFlag.indexOf(4, 0)));
    EXPECT_STREQ(flag.getClassName(), "vqFlag");

    // Through the attachment an object runs the flag: frame 0 starts it, the counter moves.
    const uint32_t before = flag.getChangeCounter();
    flag.storeInitialState();
    flag.attachment()->simulateToFrame(3, 0, 1, 0);
    EXPECT_EQ(flag.getSimulatedFrame(), 3);
    EXPECT_NE(flag.attachment()->getChangeCounter(), before);

    // A flag without a unit builds from the default one.
    vqFlag plain(nullptr);
    EXPECT_EQ(plain.columns, 21);
    EXPECT_EQ(plain.width, 640);
}

TEST(VqFlagTest, AClusterDrivesTheFlagThroughItsInterface) {
    // Settings in: the unit with its per-frame arrays; positions out, frame by scene time.
    FlagUnit unit = clusterUnit();
    unit.Nu = 9;
    unit.Nv = 7;
    unit.PreRollFrames = 6;
    fillFrames(unit, 50);
    std::unique_ptr<FlagSimulation> flag = makeFlagSimulation(unit);
    flag->setPlacementOnly(unit.placement.getMatrix(), unit.FlagNudge);
    flag->clearCache();
    EXPECT_EQ(flag->preRoll(unit.PreRollFrames), 6);
    EXPECT_EQ(flag->columns(), 9);
    EXPECT_EQ(flag->rows(), 7);
    EXPECT_EQ(flag->width(), 640);
    EXPECT_EQ(flag->height(), 480);
    auto frameOf = [&unit](double seconds) {
        return int(std::trunc(unit.SloMo * seconds * 30.0 + unit.PreRollFrames + 1));
    };
    std::vector<Vector3> previous;
    for (double t : {0.0, 0.5, 1.0}) {
        EXPECT_EQ(flag->simulateToFrame(frameOf(t), false, true), 0);
        EXPECT_EQ(flag->getSimulatedFrame(), frameOf(t));
        std::vector<Vector3> now;
        for (int v = 0; v < flag->rows(); ++v)
            for (int u = 0; u < flag->columns(); ++u) now.push_back(flag->positionAt(u, v, 1.0));
        EXPECT_NE(now, previous);
        previous = now;
        const Vector3 n = flag->normalAt(4, 3);
        EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0, 1e-9);
    }
    // Simulation switched off: frame 0, placed for the frame.
    EXPECT_EQ(flag->simulateToFrame(frameOf(1.0), false, false), 0);
    EXPECT_EQ(flag->getSimulatedFrame(), 0);
    EXPECT_NE(flag->attachment(), nullptr);
    EXPECT_TRUE(flag->notes().isEmpty());
}

TEST(VqFlagSimulationTest, LoopPreparationEndsWhenTheCacheIsFull) {
    // The frames up to the loop's anchor are cached first; a cache that cannot take them must not
    // stall that preparation.
    FlagUnit unit = clusterUnit();
    unit.Nu = unit.Nv = 4;
    unit.PreRollFrames = 2;
    unit.LoopOn = 1;
    unit.LoopAnchor = 100;
    unit.LoopRepeat = 140;
    fillFrames(unit, 200);
    auto flag = buildFlag(unit);
    flag->cacheLimit = 1;
    flag->preRoll(unit.PreRollFrames);
    EXPECT_EQ(flag->simulateToFrame(20, false, true, nullptr), 0);
    EXPECT_EQ(flag->cache.count(), 1);
    EXPECT_TRUE(allFinite(*flag));
}

TEST(VqFlagSimulationTest, AnAbortStopsThePreRoll) {
    FlagUnit unit = clusterUnit();
    unit.Nu = unit.Nv = 4;
    int asked = 0;
    auto flag = buildFlag(unit, [&asked](int, int, int) { return ++asked > 5; });
    // Frames 0 to 4 are stepped, the sixth is refused: the state says frame 4.
    EXPECT_EQ(flag->preRoll(50), 4);
    EXPECT_EQ(flag->getSimulatedFrame(), 4);
    EXPECT_EQ(flag->preRolling, 0);
}

TEST(VqFlagTest, TheFlagRecordIsAnEndOnlyBlock) {
    FlagUnit unit = clusterUnit();
    vqFlag flag(&unit);
    // Particles and springs are plain values inside it, not records of their own.
    CommandEnabler* record = &flag;
    const std::string name = record->getClassName();
    EXPECT_EQ(blockText(*record), "begin " + name + "\nend " + name + "\n");
    const LoadResult load = readBlockInto(blockText(*record), *record);
    EXPECT_EQ(load.failures, 0) << name;
    EXPECT_EQ(load.finalDepth, 1) << name;
    EXPECT_EQ(readBlockInto("begin " + name + "\nend Other\n", *record).failures, 1) << name;
    // The base's defaults under the flag's own.
    EXPECT_EQ(flag.cacheInterval, 30);
    EXPECT_EQ(flag.cacheLimit, 200);
    EXPECT_EQ(flag.windSpeed, 11.0);
    EXPECT_EQ(flag.gravity, (Vector3{0, -9.8, 0}));
    EXPECT_EQ(flag.simulatedFrame, -1);
}
