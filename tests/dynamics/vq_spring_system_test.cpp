// The spring-mass system: springs, particles and triangles, the collision geometry, the frame
// stepping, the cache and the collision passes, on a small system of the tests' own.

#include <gtest/gtest.h>

#include <cmath>

#include "core/busy_cursor.h"
#include "core/matrix_ops.h"
#include "dynamics/vq_spring_system.h"
#include "tests/dynamics/closed_meshes.h"
#include "tests/support/busy_cursor_recorder.h"

namespace {

// A row of particles joined by springs, falling under a constant acceleration; particle 0 may be
// pinned. Counts the frames its forces were asked for.
class ChainSystem : public vqSpringSystem {
  public:
    explicit ChainSystem(int count, double spacing = 1.0) {
        for (int i = 0; i < count; ++i)
            workingParticles.append(vqParticle({i * spacing, 0.0, 0.0}, 1.0));
        for (int i = 1; i < count; ++i)
            workingSprings.append(vqSpring(workingParticles, i - 1, i, 0.01, 0.0));
    }
    void applyFrameForces(int frame, int moveMode) override {
        lastForcesFrame = frame;
        lastMoveMode = moveMode;
    }
    void applyParticleForce(vqParticle& p, int) override { p.accelerationTerm = acceleration; }
    void updateDerivedData() override {}
    bool canCollide(int i, int j) override { return std::abs(i - j) >= 2; }

    Vector3 acceleration{0.0, -9.8, 0.0};
    int lastForcesFrame = -100;
    int lastMoveMode = -1;
};

std::vector<Vector3> springPositionsOf(const vqSpringSystem& system) {
    std::vector<Vector3> out;
    for (const vqParticle& p : system.workingParticles)
        out.push_back(p.position);
    return out;
}

bool springsAllFinite(const vqSpringSystem& system) {
    for (const vqParticle& p : system.workingParticles) {
        for (double c : p.position)
            if (!std::isfinite(c)) return false;
    }
    return true;
}

}  // namespace

TEST(VqSpringTest, RelaxationFollowsTheBandRule) {
    struct Case {
        const char* what;
        double distance;  // of the two particles along x; L = 1, t = 0.1
        bool pinA, pinB, force;
        bool result;
        double newA, newB;  // x afterwards
    };
    const Case cases[] = {
        {"inside the band", 1.05, false, false, false, false, 0.0, 1.05},
        {"on the upper limit", 1.1, false, false, false, false, 0.0, 1.1},
        {"on the lower limit", 0.9, false, false, false, false, 0.0, 0.9},
        {"stretched, both free", 1.5, false, false, false, true, 0.2, 1.3},
        {"stretched, A pinned", 1.5, true, false, false, true, 0.0, 1.1},
        {"stretched, B pinned", 1.5, false, true, false, true, 0.4, 1.5},
        {"both pinned", 1.5, true, true, false, true, 0.0, 1.5},
        {"both pinned, forced", 1.5, true, true, true, true, 0.2, 1.3},
        {"compressed", 0.8, false, false, false, true, -0.05, 0.85},
    };
    for (const Case& c : cases) {
        vqParticleArray particles;
        particles.append(vqParticle({0, 0, 0}, 1));
        particles.append(vqParticle({c.distance, 0, 0}, 1));
        const vqSpring spring(particles, 0, 1, 0.1, 1.0);
        particles[0].pinned = c.pinA;
        particles[1].pinned = c.pinB;
        EXPECT_EQ(spring.satisfy(particles, 1.0 / 30, c.force), c.result) << c.what;
        EXPECT_NEAR(particles[0].position[0], c.newA, 1e-12) << c.what;
        EXPECT_NEAR(particles[1].position[0], c.newB, 1e-12) << c.what;
        // The same rule, reported instead of applied.
        particles[0].position = {0, 0, 0};
        particles[1].position = {c.distance, 0, 0};
        Vector3 outA{-7, -7, -7}, outB{-7, -7, -7};
        EXPECT_EQ(spring.satisfyInto(particles, 1.0 / 30, c.force, outA, outB), c.result);
        if (c.result && (c.force || !c.pinA)) {
            EXPECT_NEAR(outA[0], c.newA, 1e-12) << c.what;
        }
        if (c.result && (c.force || !c.pinB)) {
            EXPECT_NEAR(outB[0], c.newB, 1e-12) << c.what;
        }
    }
}

TEST(VqSpringTest, BucklingLiftsAlongTheNormalsAndDegenerateSpringsRest) {
    vqParticleArray particles;
    particles.append(vqParticle({0, 0, 0}, 1));
    particles.append(vqParticle({0.5, 0, 0}, 1));
    const vqSpring spring(particles, 0, 1, 0.1, 1.0);  // 0.5 < L - 4t = 0.6: buckles
    EXPECT_TRUE(spring.satisfy(particles, 0.1, false));
    // e = (0.9 - 0.5) * 0.005 along each normal (0, 0, 1).
    EXPECT_NEAR(particles[0].position[2], 0.002, 1e-12);
    EXPECT_NEAR(particles[1].position[2], 0.002, 1e-12);
    EXPECT_NEAR(particles[1].position[0] - particles[0].position[0], 0.9, 1e-12);

    // A time step of 0 switches springs off; coinciding particles have no direction to act on.
    EXPECT_FALSE(spring.satisfy(particles, 0.0, false));
    particles[1].position = particles[0].position;
    EXPECT_FALSE(spring.satisfy(particles, 0.1, false));
    EXPECT_TRUE(std::isfinite(particles[0].position[0]) && std::isfinite(particles[1].position[0]));

    // A rest length of 0 takes the current distance; derived limits and 1/t.
    particles[0].position = {0, 0, 0};
    particles[1].position = {3, 4, 0};
    const vqSpring measured(particles, 0, 1, 0.5, 0.0);
    EXPECT_NEAR(measured.restLength, 5.0, 1e-12);
    EXPECT_NEAR(measured.upperSquared, 5.5 * 5.5, 1e-12);
    EXPECT_NEAR(measured.buckleSquared, 9.0, 1e-12);
    EXPECT_EQ(measured.inverseTolerance, 2.0);
    EXPECT_EQ(vqSpring(particles, 0, 1, 0.0, 1.0).inverseTolerance, 0.0);
}

TEST(VqSpringSystemRecordsTest, CopiesKeepPinsAndTrianglesKeepOnlyIndices) {
    vqParticle pinned({1, 2, 3}, 0.0);
    EXPECT_EQ(pinned.inverseMass, 0.0);
    EXPECT_EQ(pinned.previous, (Vector3{1, 2, 3}));
    pinned.pinned = 1;
    pinned.collisionCount = 3;
    vqParticle free({0, 0, 0}, 2.0);
    EXPECT_EQ(free.inverseMass, 0.5);
    free = pinned;
    EXPECT_EQ(free.position, (Vector3{1, 2, 3}));
    EXPECT_EQ(free.pinned, 0);
    EXPECT_EQ(free.collisionCount, 0);
    pinned.moveBy(1, 1, 1, false);
    EXPECT_EQ(pinned.position, (Vector3{1, 2, 3}));
    pinned.moveBy(1, 1, 1, true);
    EXPECT_EQ(pinned.position, (Vector3{2, 3, 4}));

    vqParticleArray particles;
    for (int i = 0; i < 3; ++i)
        particles.append(vqParticle({double(i), 0, 0}, 1));
    vqTriangle t;
    t.init(particles, 0, 1, 2, /*edge 1-2*/ 2, /*vertex 0*/ 1);
    EXPECT_EQ(particles[0].touched, 0);
    EXPECT_EQ(particles[1].touched, 1);
    EXPECT_EQ(particles[2].touched, 1);
    EXPECT_EQ(particles[0].collided, 1);
    t.box.extend({1, 1, 1});
    const vqTriangle copy = t;
    EXPECT_EQ(copy.i2, 2);
    EXPECT_EQ(copy.edgeMask, 0);
    EXPECT_TRUE(copy.box.isEmpty());
}

TEST(VqSpringSystemGeometryTest, CollisionTests) {
    using S = vqSpringSystem;
    // A motion into a sphere of radius 1 about the origin enters at distance 1 before it.
    S::SphereHit hit = S::sweptSphereHit({-3, 0, 0}, {0.5, 0, 0}, {0, 0, 0}, 1.0);
    ASSERT_TRUE(hit.hit);
    EXPECT_NEAR(hit.entryDistance, 2.0, 1e-12);
    EXPECT_NEAR(hit.length, 3.5, 1e-12);
    EXPECT_NEAR(hit.entry[0], -1.0, 1e-12);
    EXPECT_FALSE(S::sweptSphereHit({-3, 0, 0}, {-1.5, 0, 0}, {0, 0, 0}, 1.0).hit);  // ends outside
    EXPECT_FALSE(S::sweptSphereHit({0.5, 0, 0}, {0.9, 0, 0}, {0, 0, 0}, 1.0).hit);  // leaving
    EXPECT_FALSE(S::sweptSphereHit({0, 3, 0}, {0.5, 0.1, 0}, {0, 0, 0}, 0.0).hit);

    S::SegmentPoint near = S::closestPointOnSegment({1, 1, 0}, {0, 0, 0}, {2, 0, 0});
    EXPECT_TRUE(near.on);
    EXPECT_EQ(near.point, (Vector3{1, 0, 0}));
    EXPECT_EQ(near.distanceSquared, 1.0);
    EXPECT_FALSE(S::closestPointOnSegment({3, 1, 0}, {0, 0, 0}, {2, 0, 0}).on);

    S::TriangleHit cross =
        S::segmentHitsTriangle({0.2, 0.2, 1}, {0.2, 0.2, -3}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    ASSERT_TRUE(cross.hit);
    EXPECT_NEAR(cross.point[2], 0.0, 1e-12);
    EXPECT_NEAR(cross.nearEnd[2], 1.0, 1e-12);  // tau = 0.25: back to the start
    EXPECT_FALSE(
        S::segmentHitsTriangle({0.8, 0.8, 1}, {0.8, 0.8, -1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}).hit);
    EXPECT_FALSE(
        S::segmentHitsTriangle({0, 0, 1}, {1, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}).hit);

    Bounds3D box({0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(S::pointInBox(box, {1, 1, 1}));
    EXPECT_FALSE(S::pointInBox(box, {1, 1, 1.0001}));
    EXPECT_TRUE(S::segmentEndsNear({0, 0, 0}, {5, 0, 0}, {5, 0.5, 0}, 1.0));
}

TEST(VqSpringSystemTest, FramesStepForwardAndComeBackThroughTheCache) {
    auto fresh = [] {
        auto s = std::make_unique<ChainSystem>(6);
        s->workingParticles[0].pinned = 1;
        s->storeInitialState();
        s->setCacheInterval(5);
        return s;
    };
    // Stepped one frame at a time.
    auto stepped = fresh();
    std::vector<std::vector<Vector3>> frames;
    for (int f = 0; f <= 23; ++f) {
        EXPECT_EQ(stepped->simulateToFrame(f, false, true, nullptr), 0);
        frames.push_back(springPositionsOf(*stepped));
    }
    EXPECT_EQ(stepped->getSimulatedFrame(), 23);
    // Records at multiples of the interval; the pinned particle never moved.
    ASSERT_EQ(stepped->cache.count(), 5);
    EXPECT_EQ(stepped->cache[0].frame, 0);
    EXPECT_EQ(stepped->lastCachedFrame(), 20);
    EXPECT_EQ(stepped->workingParticles[0].position, (Vector3{0, 0, 0}));

    // Straight to the last frame, then back to earlier ones, each equal to the stepped state.
    auto jumped = fresh();
    jumped->simulateToFrame(23, false, true, nullptr);
    EXPECT_EQ(springPositionsOf(*jumped), frames[23]);
    for (int f : {17, 3, 12, 12, 22, 0, 9}) {
        int restored = -1;
        EXPECT_EQ(jumped->simulateToFrame(f, false, true, &restored), 0);
        EXPECT_EQ(springPositionsOf(*jumped), frames[size_t(f)]) << "frame " << f;
        EXPECT_EQ(jumped->getSimulatedFrame(), f);
        EXPECT_EQ(jumped->workingParticles[0].pinned, 1) << "restoring keeps the pins";
    }
    // Frame 0 from elsewhere started again: the cache holds frame 0 only, then grows again.
    EXPECT_EQ(jumped->cache[0].frame, 0);

    // A request for the frame already there changes nothing; restart always starts again.
    const uint32_t counter = jumped->getChangeCounter();
    EXPECT_EQ(jumped->simulateToFrame(9, false, true, nullptr), 0);
    EXPECT_EQ(jumped->getChangeCounter(), counter);
    EXPECT_EQ(jumped->simulateToFrame(9, true, true, nullptr), 0);
    EXPECT_EQ(springPositionsOf(*jumped), frames[9]);
    EXPECT_EQ(jumped->cache.count(), 1);  // a pre-roll leaves one record, at its last frame
    EXPECT_EQ(jumped->cache[0].frame, 9);
    // Frames below 1 count as 0.
    jumped->simulateToFrame(-5, false, true, nullptr);
    EXPECT_EQ(jumped->getSimulatedFrame(), 0);
    EXPECT_EQ(springPositionsOf(*jumped), frames[0]);
}

TEST(VqSpringSystemTest, SimulateOffPlacesFrameZeroForTheFrame) {
    ChainSystem s(4);
    s.storeInitialState();
    s.simulateToFrame(10, false, true, nullptr);
    s.simulateToFrame(7, false, false, nullptr);
    EXPECT_EQ(s.getSimulatedFrame(), 0);
    EXPECT_EQ(s.lastForcesFrame, 7);
    EXPECT_EQ(s.lastMoveMode, 0);
}

TEST(VqSpringSystemTest, AbortStopsBeforeTheNextFrame) {
    ChainSystem s(4);
    s.storeInitialState();
    s.simulateToFrame(2, false, true, nullptr);
    const auto before = springPositionsOf(s);
    int asked = 0;
    s.setAbortCallback([&asked](int a, int frames, int c) {
        EXPECT_EQ(a, 0);
        EXPECT_EQ(frames, 8);
        EXPECT_EQ(c, 0);
        return ++asked > 0;
    });
    EXPECT_EQ(s.simulateToFrame(10, false, true, nullptr), -1);
    EXPECT_EQ(springPositionsOf(s), before);
    EXPECT_EQ(s.getSimulatedFrame(), 2);
    // Stopped after three frames: the state and its frame number agree.
    asked = 0;
    s.setAbortCallback([&asked](int, int, int) { return ++asked > 3; });
    EXPECT_EQ(s.simulateToFrame(10, false, true, nullptr), -1);
    EXPECT_EQ(s.getSimulatedFrame(), 5);
    s.setAbortCallback(nullptr);
    ChainSystem reference(4);
    reference.storeInitialState();
    reference.simulateToFrame(5, false, true, nullptr);
    EXPECT_EQ(springPositionsOf(s), springPositionsOf(reference));
}

TEST(VqSpringSystemTest, PlacementAndPins) {
    ChainSystem s(3);
    s.workingParticles[2].pinned = 1;
    s.storeInitialState();
    s.setPlacement(makeTranslationMatrix(10, 0, 0), {0, 1, 0});
    EXPECT_EQ(s.workingParticles[1].position, (Vector3{11, 1, 0}));
    EXPECT_EQ(s.workingParticles[1].previous, (Vector3{11, 1, 0}));
    s.placePinned(makeTranslationMatrix(0, 5, 0), {0, 0, 0}, false);
    EXPECT_EQ(s.workingParticles[2].position, (Vector3{2, 5, 0}));
    EXPECT_EQ(s.workingParticles[1].position, (Vector3{11, 1, 0}));
    s.ignorePins = 1;
    EXPECT_FALSE(s.isPinnedAt(2));
    s.placePinned(makeTranslationMatrix(0, 5, 0), {0, 0, 0}, false);  // no pins honoured
    s.placePinned(makeTranslationMatrix(0, 7, 0), {0, 0, 0}, true);    // all forced
    EXPECT_EQ(s.workingParticles[0].position, (Vector3{0, 7, 0}));
    // A placement that is not a number is refused and noted.
    Matrix4 bad;
    bad[13] = std::nan("");
    s.setPlacement(bad, {0, 0, 0});
    EXPECT_TRUE(springsAllFinite(s));
    EXPECT_EQ(s.getNotes().count(), 1);
    s.resetToInitialState();
    EXPECT_EQ(s.workingParticles[1].position, (Vector3{11, 1, 0}));
    EXPECT_EQ(s.getSimulatedFrame(), -1);
}

TEST(VqSpringSystemTest, OneRelaxationPassForZeroOrOneIterations) {
    auto run = [](int iterations) {
        ChainSystem s(8);
        s.workingParticles[0].pinned = 1;
        s.storeInitialState();
        s.relaxationIterations = iterations;
        s.simulateToFrame(6, false, true, nullptr);
        return springPositionsOf(s);
    };
    EXPECT_EQ(run(0), run(1));
    EXPECT_NE(run(1), run(4));
}

TEST(VqSpringSystemTest, ParticleCollisionsSplitTheDepthAndSpareThePinned) {
    // Particle 0 moves onto particle 2's start; 2 is pinned, so only 0 takes its half.
    for (bool pinPartner : {false, true}) {
        ChainSystem s(3, 1.0);
        s.collisionMode = kCollideParticles;
        s.squaredRadius = 0.25;
        s.workingParticles[2].pinned = pinPartner;
        for (vqParticle& p : s.workingParticles)
            p.start = p.position;
        s.workingParticles[0].position = {1.8, 0, 0};
        Vector3 out;
        bool changed = false;
        s.resolveCollisions(out, 0, s.workingParticles[0].start, s.workingParticles[0].position,
                            changed);
        const vqParticle& p0 = s.workingParticles[0];
        const vqParticle& p2 = s.workingParticles[2];
        EXPECT_EQ(p0.collisionCount, 1);
        // Depth 1.8 - 1.5 = 0.3 along +x: 0 goes back by half of it.
        EXPECT_NEAR(p0.collisionSum[0], -0.15, 1e-12);
        EXPECT_NEAR(out[0], 1.5, 1e-12);
        EXPECT_EQ(p0.collided, 1);
        EXPECT_EQ(p2.touched, 1);
        EXPECT_EQ(p2.collisionCount, pinPartner ? 0 : 1);
        // Particle 1 is too near in the chain to collide with 0.
        EXPECT_EQ(s.workingParticles[1].collisionCount, 0);
    }
}

TEST(VqSpringSystemTest, TrianglePushesAndColliders) {
    // A particle moving down through a free triangle's skin is stopped on the skin.
    ChainSystem s(4);
    s.workingParticles[0].position = {0, 0, 0};
    s.workingParticles[1].position = {2, 0, 0};
    s.workingParticles[2].position = {0, 2, 0};
    s.workingParticles[3].position = {0.5, 0.5, 0.05};
    for (vqParticle& p : s.workingParticles) {
        p.start = p.position;
        p.normal = {0, 0, 1};
    }
    s.workingSprings.setCount(0);
    s.triangles.setCount(1);
    s.triangles[0].init(s.workingParticles, 0, 1, 2, 0, 0);
    s.collisionMode = kCollideTriangles;
    s.thickness = 0.1;
    s.squaredRadius = 0.01;
    s.updateBounds(s.triangles[0], s.thickness);
    EXPECT_NEAR(s.triangles[0].box.maxZ, 0.1, 1e-12);
    s.workingParticles[3].position = {0.5, 0.5, -0.05};
    Vector3 out;
    bool changed = false;
    s.resolveCollisions(out, 3, s.workingParticles[3].start, s.workingParticles[3].position,
                        changed);
    EXPECT_TRUE(changed);
    EXPECT_NEAR(std::fabs(out[2]), 0.1, 1e-9);
    EXPECT_EQ(s.workingParticles[3].position, out);
    EXPECT_EQ(s.workingParticles[3].collided, 1);
    EXPECT_EQ(s.workingParticles[0].touched, 1);

    // A rigid floor below, placed one unit down: a particle falling through it stops on it.
    ChainSystem falling(1);
    falling.acceleration = {0, -500, 0};
    falling.storeInitialState();
    PackedObjDB floor;
    const int a = closedmesh::addVertex(floor, {-1, 0, -1}, {0, 1, 0});
    const int b = closedmesh::addVertex(floor, {1, 0, -1}, {0, 1, 0});
    const int c = closedmesh::addVertex(floor, {1, 0, 1}, {0, 1, 0});
    const int d = closedmesh::addVertex(floor, {-1, 0, 1}, {0, 1, 0});
    closedmesh::addQuad(floor, a, b, c, d);
    falling.addCollider(floor, makeTranslationMatrix(0, -1, 0));
    falling.simulateToFrame(6, false, true, nullptr);
    EXPECT_NEAR(falling.workingParticles[0].position[1], -1.0, 1e-5);
    // A collider whose placement cannot be inverted is left out, with a note.
    falling.addCollider(closedmesh::makeGridBox({0, 0, 0}, {1, 1, 1}, 1), makeScaleMatrix(0, 1, 1));
    EXPECT_EQ(falling.colliderMeshes.count(), 1);
    EXPECT_EQ(falling.getNotes().count(), 1);
}

TEST(VqSpringSystemTest, DivergingParticlesAreHeldWhereTheFrameBegan) {
    ChainSystem s(3);
    s.storeInitialState();
    s.simulateToFrame(1, false, true, nullptr);
    s.acceleration = {std::nan(""), 1e308, 0};
    s.simulateToFrame(4, false, true, nullptr);
    EXPECT_TRUE(springsAllFinite(s));
    ASSERT_EQ(s.getNotes().count(), 1);
    EXPECT_NE(std::string(s.getNotes()[0].c_str()).find("diverged at frame 2"), std::string::npos);
}

TEST(VqSpringSystemTest, CacheLimitsAndMeanDistance) {
    ChainSystem s(3);
    s.storeInitialState();
    s.setCacheInterval(0);
    EXPECT_EQ(s.cacheInterval, 1);
    s.cacheLimit = 3;
    s.simulateToFrame(10, false, true, nullptr);
    ASSERT_EQ(s.cache.count(), 3);  // a full cache stores nothing more
    EXPECT_EQ(s.lastCachedFrame(), 2);
    EXPECT_EQ(s.meanDistanceTo(s.cache[2]) > 0.0, true);
    vqCachedFrame other;
    EXPECT_EQ(s.meanDistanceTo(other), -1.0);
    // Earlier than the first record: starts again from the initial configuration.
    s.clearCache();
    s.simulateToFrame(4, false, true, nullptr);
    EXPECT_EQ(s.getSimulatedFrame(), 4);
    // The memory budget bounds the records: here two snapshots' worth.
    ChainSystem budgeted(10);
    budgeted.storeInitialState();
    budgeted.cacheMemoryBudget = 2 * 10 * int64_t(sizeof(vqParticle));
    budgeted.setCacheInterval(1);
    EXPECT_EQ(budgeted.effectiveCacheLimit(), 2);
    budgeted.cacheLimit = -1;
    EXPECT_EQ(budgeted.effectiveCacheLimit(), 2);
    budgeted.simulateToFrame(5, false, true, nullptr);
    EXPECT_EQ(budgeted.cache.count(), 2);
    EXPECT_EQ(budgeted.getNotes().count(), 1);
    // Jumping back past the records simulates again, to the same state.
    const auto at5 = springPositionsOf(budgeted);
    budgeted.simulateToFrame(3, false, true, nullptr);
    budgeted.simulateToFrame(5, false, true, nullptr);
    EXPECT_EQ(springPositionsOf(budgeted), at5);
}

TEST(VqSpringSystemTest, LongRunsShowTheProgressCursor) {
    BusyCursorRecorder cursor;
    ChainSystem s(2);
    s.storeInitialState();
    s.simulateToFrame(150, false, true, nullptr);
    EXPECT_TRUE(cursor.shown.empty()) << "150 frames need no cursor";
    s.simulateToFrame(400, false, true, nullptr);  // 250 frames: an image every 10 frames
    ASSERT_EQ(cursor.shown.size(), 25u);
    for (int id : cursor.shown) {
        EXPECT_GE(id, BusyCursor::kProgressFirstCursorId);
        EXPECT_LT(id, BusyCursor::kProgressFirstCursorId + BusyCursor::kFrameCount);
    }
    EXPECT_EQ(cursor.arrows, 1);
}

TEST(VqSpringSystemTest, TheViewsSeeTheWorkingParticlesTheirPinsAndTheSprings) {
    ChainSystem s(3);
    AttachedSimulation& attached = *s.attachment();
    SimulationDisplay shown;
    s.workingParticles[2].pinned = 1;
    ASSERT_TRUE(attached.describeForDisplay(shown));
    EXPECT_EQ(shown.particles, springPositionsOf(s));
    EXPECT_EQ(shown.pinned, (std::vector<uint8_t>{0, 0, 1}));
    ASSERT_EQ(shown.springs.size(), 2u);
    EXPECT_EQ(shown.springs[1], (std::array<int32_t, 2>{1, 2}));
    // With the pins ignored no particle shows as pinned; without particles nothing shows.
    s.ignorePins = 1;
    ASSERT_TRUE(attached.describeForDisplay(shown));
    EXPECT_EQ(shown.pinned, (std::vector<uint8_t>{0, 0, 0}));
    ChainSystem empty(0);
    EXPECT_FALSE(empty.attachment()->describeForDisplay(shown));
}
