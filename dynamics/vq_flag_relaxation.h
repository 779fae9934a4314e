#pragma once
// vqFlagRelaxation: relaxes the springs of a flag's grid on the thread team with exactly the
// result of the plain loop over the spring array, bit for bit.
//
// A spring reads and moves only its two particles, so the plain loop's result depends only on
// the order in which the springs sharing a particle are applied; any order that keeps that
// relative order gives the same positions. The flag lays its springs out in five runs (stretch
// along u row by row, bend along u, stretch along v, bend along v, then the two shear springs of
// each cell, cells row by row), and within that layout:
//  - the u springs of different rows share no particle: threads take a few rows at a time and
//    do both u runs of a row together;
//  - the v springs of different columns share no particle: threads take a few columns at a time
//    and walk them row by row, so they stream contiguous memory;
//  - a cell's shear springs share particles with its left and right neighbours and with the
//    three cells above and below it. The cell rows go in bands of a few rows, handed out in
//    order to whichever thread is free. A band walks its cells in slanted chunks (a row's chunk
//    starts one cell left of the one above it), so its first row moves along early, and a band
//    starts a chunk once the band above has finished the cells above and to the right of it (each
//    band publishes how many chunks it has done). The bands run as a staircase, a chunk or two
//    apart.
// Each run is one loop of chunks (forEachChunk), whose end separates it from the next. The layout
// is checked on every call that uses the team (layoutMatches), so springs edited after the build
// fall back to the plain loop. The same sweep copies what each spring's relaxation reads
// (vqSpringLimits, 40 of its 88 bytes) in the springs' order, and the passes read that copy: the
// grid tells which particles a spring joins, and the passes are bound by memory, not arithmetic.
//
// The hand-overs cost little on idle cores, but a thread that loses its core to another program
// holds up the whole team: on eight cores with two of them busy, eight threads came out slower
// than one. So each call runs on the number of threads that has been fastest lately
// (MeasuredTeam: the most allowed, its halves, and one thread, which takes the plain loop), timed
// over the whole call, whose work hardly changes from one frame to the next. Every number of
// threads gives the same particles.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/measured_team.h"
#include "dynamics/vq_spring_system.h"

class vqFlagRelaxation {
  public:
    // The band counters count passes x chunks in 32 bits.
    static constexpr int kMaxPasses = 1000;

    // The spring count of a columns x rows grid (both at least 2).
    static int64_t springCount(int columns, int rows);
    // True when the springs are the ones the flag builds for the grid, in its order (the two
    // shear springs of a cell in either order), whatever their lengths and tolerances.
    static bool layoutMatches(const vqSpringArray& springs, int columns, int rows);

    // passes relaxations of every spring (at least one, at most kMaxPasses), as
    // vqSpringSystem::relax applies them, on the number of threads up to omp_get_max_threads()
    // that has been fastest. False, before any spring moved, when a team would run and the
    // springs do not match the layout.
    bool relax(vqParticleArray& particles, const vqSpringArray& springs, int columns, int rows,
               int passes, double dt, bool force);

    // The threads the last call ran on (1: the plain loop; 0 before the first call), for the
    // frame's other loops to follow.
    int lastTeam() const { return lastTeam_; }

    // False sends every pass to a team of omp_get_max_threads() threads, untimed (to test the
    // team, or to measure it).
    bool chooseFastest = true;

  private:
    // layoutMatches on `team` threads, copying the springs' limits to limits_ on the way.
    bool copyLimits(const vqSpringArray& springs, int columns, int rows, int team);
    // The passes on a team of `team` threads, in bands and staircases, over limits_.
    void relaxOnTeam(vqParticleArray& particles, int columns, int rows, int passes, double dt,
                     bool force, int team);
    // The passes the plain way, on the calling thread.
    static void relaxHere(vqParticleArray& particles, const vqSpringArray& springs, int passes,
                          double dt, bool force);

    static constexpr int kMinBandRows = 4;
    static constexpr int kChunkCells = 16;
    // How far a band got: pass x (chunks a band + 1) + its chunks done, alone on its cache line
    // so the bands' threads do not slow each other down.
    struct alignas(64) BandProgress {
        std::atomic<int32_t> done{0};
    };
    std::unique_ptr<BandProgress[]> progress_;
    // What the springs' relaxation reads, in the springs' order, copied on every call that uses
    // the team: the passes stream 40 bytes a spring instead of the whole spring, and the grid
    // tells which particles each joins.
    std::vector<vqSpringLimits> limits_;
    int progressBands_ = 0;
    // How fast the calls have been on each number of threads.
    MeasuredTeam teams_;
    int lastTeam_ = 0;
};
