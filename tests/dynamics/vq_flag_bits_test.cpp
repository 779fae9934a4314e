// The cloth flag's build over a seeded sweep of units (grid sizes, every mesh type, sizes, masses,
// spring settings, self collision, and settings no simulation can run with), digested bit for
// bit: particles, springs, triangles, the derived numbers and the notes. A rewrite of the build
// must give exactly the same cloth.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "dynamics/vq_flag.h"
#include "tests/support/bit_digest.h"

namespace {

constexpr int kUnits = 300;

// A setting: mostly an ordinary value, sometimes one the build must hold within its range.
double setting(BitSweepRandom& rnd, double lo, double hi) {
    switch (rnd.below(20)) {
        case 0:
            return std::numeric_limits<double>::quiet_NaN();
        case 1:
            return -rnd.range(0.0, hi);
        case 2:
            return hi * rnd.range(1.0, 1e3);
        default:
            return rnd.range(lo, hi);
    }
}

FlagUnit randomUnit(BitSweepRandom& rnd) {
    FlagUnit unit;
    unit.Nu = rnd.below(16) - 1;
    unit.Nv = rnd.below(16) - 1;
    unit.MeshType = rnd.below(7);
    unit.Width = setting(rnd, 1, 400);
    unit.Height = setting(rnd, 1, 300);
    unit.ScaleX = rnd.range(0.01, 3);
    unit.ScaleY = rnd.range(0.01, 3);
    unit.Mass = setting(rnd, 0, 10);
    unit.EdgeMassPercent = setting(rnd, 0, 200);
    unit.Stretch = setting(rnd, 0, 100);
    unit.Bend = setting(rnd, 0, 100);
    unit.Shear = setting(rnd, 0, 100);
    unit.AirFriction = setting(rnd, 0, 100);
    unit.SelfCollision = 1 + rnd.below(3);
    unit.timeStep = setting(rnd, 0.001, 1.0);
    unit.AccuracySteps = rnd.below(1200) - 5;
    unit.windSpeed = setting(rnd, -50, 50);
    unit.windDirection = {rnd.range(-1, 1), rnd.range(-1, 1), rnd.range(-1, 1)};
    unit.gravity = {rnd.range(-20, 20), setting(rnd, -20, 20), rnd.range(-20, 20)};
    return unit;
}

void addVector(BitDigest& digest, const Vector3& v) {
    for (double c : v)
        digest.add(c);
}

uint64_t digestOf(const vqFlag& flag) {
    BitDigest d;
    for (double v :
         {flag.timeStep, flag.damping, flag.thickness, flag.squaredRadius, flag.windSpeed})
        d.add(v);
    for (int v : {flag.relaxationIterations, flag.collisionMode, flag.width, flag.height,
                  flag.columns, flag.rows, flag.meshType})
        d.add(v);
    addVector(d, flag.gravity);
    addVector(d, flag.windDirection);
    for (const vqParticle& p : flag.workingParticles) {
        for (const Vector3& v : {p.position, p.previous, p.start, p.normal})
            addVector(d, v);
        d.add(p.mass);
        d.add(p.inverseMass);
        d.add(int(p.pinned));
    }
    for (const vqSpring& s : flag.workingSprings) {
        d.add(s.a);
        d.add(s.b);
        for (double v : {s.restLength, s.tolerance, s.upper, s.lower, s.buckleSquared})
            d.add(v);
    }
    for (const vqTriangle& t : flag.triangles) {
        for (int v : {t.i0, t.i1, t.i2, t.edgeMask, t.vertexMask})
            d.add(v);
        for (double v : {t.box.minX, t.box.maxX, t.box.minY, t.box.maxY, t.box.minZ, t.box.maxZ})
            d.add(v);
    }
    for (const AString& note : flag.getNotes())
        d.add(note.c_str(), std::strlen(note.c_str()));
    return d.value();
}

}  // namespace

// The digest was taken of the build as it stood before it was split into its builders.
TEST(VqFlagBitsTest, BuildsGiveTheRecordedCloth) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the digest was recorded on x86-64 (SSE, no fused multiply-add)";
#endif
    BitSweepRandom rnd(0xF1A90000u);
    BitDigest all;
    for (int i = 0; i < kUnits; ++i) {
        FlagUnit unit = randomUnit(rnd);
        vqFlag flag(&unit);
        // The grid the build settles on is whole and consistent with its arrays.
        ASSERT_GE(flag.columns, 2) << "unit " << i;
        ASSERT_GE(flag.rows, 2) << "unit " << i;
        ASSERT_EQ(flag.workingParticles.count(), flag.columns * flag.rows) << "unit " << i;
        ASSERT_EQ(flag.triangles.count(), 2 * (flag.columns - 1) * (flag.rows - 1)) << "unit " << i;
        const uint64_t one = digestOf(flag);
        all.add(&one, sizeof one);
    }
    EXPECT_EQ(all.value(), 0xa01f0a58df23970cull) << "0x" << std::hex << all.value();
}
