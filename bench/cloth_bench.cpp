// Simulating a cloth flag: frame steps per second for square grids from 16 x 16 to 256 x 256
// particles, without self collision and with each of the two self-collision tests, on one thread
// and on all cores. Without self collision the cost per particle stays flat as the grid grows
// (the "ns_per_particle" counter): the frame step is linear in the particles. The self-collision
// tests find their candidates through grids of the frame's start positions, so they stay close to
// linear too (a plain search would be quadratic: vqSpringSystem::collisionGrid off).
//
// Each iteration is one frame step of a flag already in motion (gusty wind from the unit's seed,
// the left edge pinned at three points, seven relaxation passes), cache snapshots included.
// "all_cores" lets the flag decide which particle loops run on the thread team (from
// vqSpringSystem::kParallelParticles particles on); "all_cores_forced" runs every one of them on
// the team, to show what the threshold saves on small grids. On a team the springs relax in
// bands and staircases of the grid (vqFlagRelaxation) with the one-thread result; each frame's
// relaxation runs on the number of threads, up to the limit, that has been fastest (timed as it
// runs; one thread takes the plain loop), and the frame's particle loops follow it.
// "all_cores_team" always relaxes on a team of all cores. The "all_cores" runs take the cores of
// the affinity mask; "2_threads" and "4_threads" allow that many threads within it, so that one
// mask (with or without other programs spinning on some of its cores) shows the scaling.

#include <benchmark/benchmark.h>
#include <omp.h>

#include <memory>

#include "core/seeded_random.h"
#include "dynamics/vq_flag.h"

namespace {

enum class Threads { one, two, four, all, allForced, allTeam };

int teamSize(Threads threads) {
    switch (threads) {
        case Threads::one: return 1;
        case Threads::two: return 2;
        case Threads::four: return 4;
        default: return omp_get_num_procs();
    }
}

struct ClothRun {
    FlagUnit unit{"FlagCluster", 64, 48, 10};
    std::unique_ptr<vqFlag> flag;
    int frame = 0;
};

std::unique_ptr<ClothRun> makeRun(int side, int selfCollision, Threads threads) {
    auto run = std::make_unique<ClothRun>();
    FlagUnit& unit = run->unit;
    unit.Nu = unit.Nv = side;
    unit.SelfCollision = selfCollision;
    unit.PreRollFrames = 0;
    seededRandom(12345);
    for (int f = 0; f < 4000; ++f) {
        unit.frameWindSpeed.append(11.0 * (0.5 + seededRandom(0)));
        unit.frameWindDirection.append(windDirectionFromAngles(60.0 + 60.0 * seededRandom(0), 5.0));
        unit.frameGravity.append(unit.gravity);
        unit.framePoleTransform.append(unit.placement);
        unit.framePoleOffset.append(unit.FlagNudge);
    }
    run->flag = buildFlag(unit);
    if (threads == Threads::allForced) run->flag->parallelParticles = 1;
    if (threads == Threads::allTeam) run->flag->relaxation().chooseFastest = false;
    run->flag->preRoll(0);
    // Into motion first: the cloth starts flat.
    run->frame = 10;
    run->flag->simulateToFrame(run->frame, false, true, nullptr);
    return run;
}

void clothSteps(benchmark::State& state, int selfCollision, Threads threads) {
    const int side = int(state.range(0));
    const int saved = omp_get_max_threads();
    omp_set_num_threads(teamSize(threads));
    auto run = makeRun(side, selfCollision, threads);
    for (auto _ : state) {
        ++run->frame;
        run->flag->simulateToFrame(run->frame, false, true, nullptr);
    }
    omp_set_num_threads(saved);
    const double particles = double(side) * side;
    state.SetItemsProcessed(state.iterations());  // items: frame steps
    state.counters["particles"] = particles;
    state.counters["ns_per_particle"] = benchmark::Counter(
        double(state.iterations()) * particles * 1e-9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void noCollision1(benchmark::State& s) { clothSteps(s, kSelfCollisionNone, Threads::one); }
void noCollision2(benchmark::State& s) { clothSteps(s, kSelfCollisionNone, Threads::two); }
void noCollision4(benchmark::State& s) { clothSteps(s, kSelfCollisionNone, Threads::four); }
void noCollisionAll(benchmark::State& s) { clothSteps(s, kSelfCollisionNone, Threads::all); }
void noCollisionForced(benchmark::State& s) { clothSteps(s, kSelfCollisionNone, Threads::allForced); }
void noCollisionTeam(benchmark::State& s) { clothSteps(s, kSelfCollisionNone, Threads::allTeam); }
void fast1(benchmark::State& s) { clothSteps(s, kSelfCollisionFast, Threads::one); }
void fastAll(benchmark::State& s) { clothSteps(s, kSelfCollisionFast, Threads::all); }
void accurate1(benchmark::State& s) { clothSteps(s, kSelfCollisionAccurate, Threads::one); }
void accurateAll(benchmark::State& s) { clothSteps(s, kSelfCollisionAccurate, Threads::all); }

}  // namespace

BENCHMARK(noCollision1)->Name("cloth/no_collision/1_thread")->RangeMultiplier(2)->Range(16, 256)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(noCollision2)->Name("cloth/no_collision/2_threads")->Arg(64)->Arg(256)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(noCollision4)->Name("cloth/no_collision/4_threads")->Arg(64)->Arg(256)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(noCollisionAll)->Name("cloth/no_collision/all_cores")->Arg(64)->Arg(256)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(noCollisionForced)->Name("cloth/no_collision/all_cores_forced")->Arg(64)->Arg(256)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(noCollisionTeam)->Name("cloth/no_collision/all_cores_team")->Arg(64)->Arg(256)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(fast1)->Name("cloth/fast_self_collision/1_thread")->Arg(64)->Arg(256)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(fastAll)->Name("cloth/fast_self_collision/all_cores")->Arg(64)->Arg(256)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(fast1)->Name("cloth/fast_self_collision/1_thread")->Arg(16)->Arg(32)->Arg(128)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(accurate1)->Name("cloth/accurate_self_collision/1_thread")->RangeMultiplier(2)
    ->Range(16, 256)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(accurateAll)->Name("cloth/accurate_self_collision/all_cores")->Arg(64)->Arg(256)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
