// The flag's springs relaxed on the thread team: the same particles, bit for bit, as the plain
// loop over the spring array on one thread, for grids of every shape (down to 2 x 2, fewer rows
// than threads), every cell diagonal choice, pins honoured or forced; and springs that no longer
// have the build's layout go back to the plain loop.

#include <gtest/gtest.h>
#include <omp.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "core/seeded_random.h"
#include "dynamics/vq_flag.h"
#include "dynamics/vq_flag_relaxation.h"

namespace {

constexpr int kRelaxationTestFrames = 6;

struct RelaxationCase {
    int columns, rows, meshType, passes;
    bool ignorePins;
};

// A flag in gusty wind, held at its left edge.
std::unique_ptr<vqFlag> relaxationTestFlag(FlagUnit& unit, const RelaxationCase& c) {
    unit.Nu = c.columns;
    unit.Nv = c.rows;
    unit.MeshType = c.meshType;
    unit.PreRollFrames = 0;
    unit.clearFrameData();
    seededRandom(int32_t(c.columns * 131 + c.rows) | 1);
    for (int f = 0; f < 40; ++f) {
        unit.frameWindSpeed.append(30.0 * (0.5 + seededRandom(0)));
        unit.frameWindDirection.append(windDirectionFromAngles(60.0 + 60.0 * seededRandom(0), 5.0));
        unit.frameGravity.append(unit.gravity);
        unit.framePoleTransform.append(unit.placement);
        unit.framePoleOffset.append(unit.FlagNudge);
    }
    auto flag = buildFlag(unit);
    flag->relaxationIterations = c.passes;
    flag->ignorePins = c.ignorePins ? 1 : 0;
    return flag;
}

// Every number the step leaves in the particles, as bytes.
std::vector<unsigned char> relaxationTestState(const vqSpringSystem& system) {
    std::vector<unsigned char> out;
    for (const vqParticle& p : system.workingParticles) {
        for (const Vector3* v : {&p.position, &p.previous, &p.normal}) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(v->data());
            out.insert(out.end(), bytes, bytes + sizeof(double) * 3);
        }
    }
    return out;
}

// The state after some frames: threads 0 runs every loop the plain way on one thread, otherwise
// every loop goes to a team of that many threads.
std::vector<unsigned char> relaxationTestRun(const RelaxationCase& c, int threads,
                                             void (*edit)(vqFlag&) = nullptr) {
    FlagUnit unit("FlagCluster", 64, 48, 10);
    auto flag = relaxationTestFlag(unit, c);
    if (edit) {
        edit(*flag);
        // Kept through the resets to the initial state.
        flag->initialSprings = flag->workingSprings;
    }
    const int saved = omp_get_max_threads();
    omp_set_num_threads(threads == 0 ? 1 : threads);
    flag->parallelParticles = threads == 0 ? INT_MAX : 1;
    flag->relaxation().chooseFastest = false;
    flag->preRoll(0);
    flag->simulateToFrame(kRelaxationTestFrames, false, true, nullptr);
    omp_set_num_threads(saved);
    return relaxationTestState(*flag);
}

}  // namespace

TEST(VqFlagRelaxationTest, TheTeamGivesThePlainLoopsParticlesBitForBit) {
    // Passes of 2 or more carry the bands' counters from one pass to the next. Thread counts
    // above the machine's cores cost every barrier a time slice: the counts stay small.
    const RelaxationCase cases[] = {
        {2, 2, 0, 3, false}, {3, 7, 1, 2, false},  {17, 5, 2, 3, false}, {9, 40, 3, 2, false},
        {29, 27, 4, 2, false}, {24, 19, 5, 1, true}, {12, 12, 6, 3, true},
    };
    for (const RelaxationCase& c : cases) {
        const auto plain = relaxationTestRun(c, 0);
        for (int threads : {2, 3}) {
            EXPECT_TRUE(relaxationTestRun(c, threads) == plain)
                << c.columns << " x " << c.rows << " mesh type " << c.meshType << ", "
                << threads << " threads";
        }
    }
    // The frames did move the cloth: equal results are not equal rest states.
    FlagUnit unit("FlagCluster", 64, 48, 10);
    auto still = relaxationTestFlag(unit, cases[4]);
    still->preRoll(0);
    EXPECT_FALSE(relaxationTestState(*still) == relaxationTestRun(cases[4], 0));
}

TEST(VqFlagRelaxationTest, SpringsOffTheBuildsLayoutAreRelaxedInArrayOrder) {
    using Edit = void (*)(vqFlag&);
    const std::pair<const char*, Edit> edits[] = {
        {"reversed", [](vqFlag& f) {
             const vqSpringArray copy = f.workingSprings;
             for (int j = 0; j < copy.count(); ++j)
                 f.workingSprings[j] = copy[copy.count() - 1 - j];
         }},
        {"a shear spring re-joined", [](vqFlag& f) {
             vqSpring& s = f.workingSprings[f.workingSprings.count() - 7];
             s.b = f.indexOf(f.columns / 2, 0);
         }},
        {"a u spring moved behind the v springs", [](vqFlag& f) {
             const vqSpring first = f.workingSprings[0];
             f.workingSprings.remove(0);
             f.workingSprings.append(first);
         }},
    };
    const RelaxationCase c{19, 23, 2, 4, false};
    for (const auto& [name, edit] : edits) {
        FlagUnit unit("FlagCluster", 64, 48, 10);
        auto flag = relaxationTestFlag(unit, c);
        edit(*flag);
        EXPECT_FALSE(vqFlagRelaxation::layoutMatches(flag->workingSprings, 19, 23)) << name;
        EXPECT_TRUE(relaxationTestRun(c, 4, edit) == relaxationTestRun(c, 0, edit)) << name;
    }
}

TEST(VqFlagRelaxationTest, LayoutTakesTheBuildsSpringsInEitherShearOrder) {
    FlagUnit unit("FlagCluster", 64, 48, 10);
    auto flag = relaxationTestFlag(unit, {11, 6, 0, 1, false});
    EXPECT_EQ(vqFlagRelaxation::springCount(11, 6), flag->workingSprings.count());
    EXPECT_TRUE(vqFlagRelaxation::layoutMatches(flag->workingSprings, 11, 6));
    EXPECT_FALSE(vqFlagRelaxation::layoutMatches(flag->workingSprings, 6, 11));
    // The two shear springs of the last cell swapped: the other diagonal first.
    const int last = flag->workingSprings.count() - 1;
    std::swap(flag->workingSprings[last], flag->workingSprings[last - 1]);
    EXPECT_TRUE(vqFlagRelaxation::layoutMatches(flag->workingSprings, 11, 6));
    // Lengths and tolerances are the springs' own business.
    flag->workingSprings[3] = vqSpring(flag->workingParticles, flag->workingSprings[3].a,
                                       flag->workingSprings[3].b, 0.5, 2.0);
    EXPECT_TRUE(vqFlagRelaxation::layoutMatches(flag->workingSprings, 11, 6));
}

TEST(VqFlagRelaxationTest, EverySpringKeepsItsOwnLimitsOnTheTeam) {
    // Every spring its own rest length (stretched, slack or buckling) and tolerance, and every
    // third cell's shear springs swapped: the team must pair each spring's limits with its own
    // particles.
    auto ownLimits = [](vqFlag& f) {
        vqSpringArray& springs = f.workingSprings;
        const int shear = springs.count() - 2 * (f.columns - 1) * (f.rows - 1);
        for (int j = 0; j < springs.count(); ++j) {
            const vqSpring& s = springs[j];
            const Vector3& pa = f.workingParticles[s.a].position;
            const Vector3& pb = f.workingParticles[s.b].position;
            const double length = std::hypot(pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]);
            springs[j] = vqSpring(f.workingParticles, s.a, s.b, 0.002 * (1 + j % 5),
                                  length * (0.7 + 0.1 * (j % 7)));
        }
        for (int j = shear; j + 1 < springs.count(); j += 6)
            std::swap(springs[j], springs[j + 1]);
    };
    for (const RelaxationCase& c : {RelaxationCase{13, 9, 0, 2, false},
                                    RelaxationCase{10, 14, 3, 3, true}}) {
        FlagUnit unit("FlagCluster", 64, 48, 10);
        auto flag = relaxationTestFlag(unit, c);
        ownLimits(*flag);
        EXPECT_TRUE(vqFlagRelaxation::layoutMatches(flag->workingSprings, c.columns, c.rows));
        const auto plain = relaxationTestRun(c, 0, ownLimits);
        for (int threads : {2, 3})
            EXPECT_TRUE(relaxationTestRun(c, threads, ownLimits) == plain)
                << c.columns << " x " << c.rows << ", " << threads << " threads";
    }
}

TEST(VqFlagRelaxationTest, TheTimedChoiceGivesTheSameParticles) {
    // The timed choice runs the frames on four threads, then two, then whichever has been
    // fastest (one thread: the plain loop), whichever way the timings go; the particles stay
    // those of the plain loop.
    const RelaxationCase c{21, 18, 1, 3, false};
    const auto plain = relaxationTestRun(c, 0);
    FlagUnit unit("FlagCluster", 64, 48, 10);
    auto flag = relaxationTestFlag(unit, c);
    const int saved = omp_get_max_threads();
    omp_set_num_threads(4);
    flag->parallelParticles = 1;
    flag->preRoll(0);  // steps frame 0
    std::set<int> teams{flag->relaxation().lastTeam()};
    for (int frame = 1; frame <= kRelaxationTestFrames; ++frame) {
        flag->simulateToFrame(frame, false, true, nullptr);
        teams.insert(flag->relaxation().lastTeam());
    }
    omp_set_num_threads(saved);
    EXPECT_TRUE(relaxationTestState(*flag) == plain);
    EXPECT_TRUE(teams.count(4) && teams.count(2));
    for (int team : teams)
        EXPECT_TRUE(team == 1 || team == 2 || team == 4) << team;
}
