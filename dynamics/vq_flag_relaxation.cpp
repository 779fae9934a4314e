#include "dynamics/vq_flag_relaxation.h"

#include <omp.h>

#include <algorithm>
#include <chrono>

#include "core/parallel_chunks.h"
#include "core/spin_wait.h"

namespace {

// Rows and columns a thread takes at a time in the u and v runs, and rows a thread checks at a
// time in the layout's sweep.
constexpr int64_t kFlagRowsPerChunk = 4;
constexpr int64_t kFlagColumnsPerChunk = 16;
constexpr int64_t kFlagLayoutRowsPerChunk = 8;

// Where each run of the flag's springs starts in the array, and which spring joins what.
struct FlagSpringLayout {
    FlagSpringLayout(int columns, int rows) : C(columns), R(rows) {
        bendU = int64_t(C - 1) * R;
        stretchV = bendU + int64_t(C - 2) * R;
        bendV = stretchV + int64_t(R - 1) * C;
        shear = bendV + int64_t(R - 2) * C;
        end = shear + 2 * int64_t(C - 1) * (R - 1);
    }
    int64_t particle(int u, int v) const { return int64_t(v) * C + u; }
    // Spring indices of the runs; the u stretch rows run from the bottom row up.
    int64_t stretchUAt(int u, int v) const { return int64_t(R - 1 - v) * (C - 1) + (u - 1); }
    int64_t bendUAt(int u, int v) const { return bendU + int64_t(v) * (C - 2) + (u - 2); }
    int64_t stretchVAt(int u, int v) const { return stretchV + int64_t(v - 1) * C + u; }
    int64_t bendVAt(int u, int v) const { return bendV + int64_t(v - 2) * C + u; }
    // The first of cell (u, v)'s two shear springs; the cell spans (u - 1, v - 1) ... (u, v).
    int64_t shearAt(int u, int v) const { return shear + 2 * (int64_t(v - 1) * (C - 1) + (u - 1)); }

    int C, R;
    int64_t bendU, stretchV, bendV, shear, end;
};

bool flagSpringJoins(const vqSpring& spring, int64_t a, int64_t b) {
    return spring.a == a && spring.b == b;
}

// The springs of row v: its u runs, the v springs that end in it and its cells' shear springs.
// With limits, also copies each spring's limits there at the spring's index, a cell's shear
// springs with the diagonal from (u - 1, v - 1) first: the two share no particle, so either order
// moves them the same.
bool flagRowMatches(const vqSpring* springs, const FlagSpringLayout& L, int v,
                    vqSpringLimits* limits) {
    const int C = L.C;
    auto joins = [&](int64_t j, int64_t a, int64_t b) {
        if (!flagSpringJoins(springs[j], a, b)) return false;
        if (limits) limits[j] = springs[j].limits();
        return true;
    };
    for (int u = 1; u < C; ++u) {
        if (!joins(L.stretchUAt(u, v), L.particle(u - 1, v), L.particle(u, v))) return false;
    }
    for (int u = 2; u < C; ++u) {
        if (!joins(L.bendUAt(u, v), L.particle(u - 2, v), L.particle(u, v))) return false;
    }
    for (int u = 0; v >= 1 && u < C; ++u) {
        if (!joins(L.stretchVAt(u, v), L.particle(u, v - 1), L.particle(u, v))) return false;
    }
    for (int u = 0; v >= 2 && u < C; ++u) {
        if (!joins(L.bendVAt(u, v), L.particle(u, v - 2), L.particle(u, v))) return false;
    }
    for (int u = 1; v >= 1 && u < C; ++u) {
        const int64_t at = L.shearAt(u, v);
        const vqSpring* cell = springs + at;
        const int64_t ad1 = L.particle(u - 1, v - 1), ad2 = L.particle(u, v);
        const int64_t bc1 = L.particle(u, v - 1), bc2 = L.particle(u - 1, v);
        const bool adFirst =
            flagSpringJoins(cell[0], ad1, ad2) && flagSpringJoins(cell[1], bc1, bc2);
        const bool bcFirst =
            flagSpringJoins(cell[0], bc1, bc2) && flagSpringJoins(cell[1], ad1, ad2);
        if (!adFirst && !bcFirst) return false;
        if (limits) {
            limits[at] = cell[adFirst ? 0 : 1].limits();
            limits[at + 1] = cell[adFirst ? 1 : 0].limits();
        }
    }
    return true;
}

// The flag's layout over the whole grid, copying the limits as flagRowMatches does.
bool flagLayoutMatches(const vqSpringArray& springs, int columns, int rows, vqSpringLimits* limits,
                       int threads) {
    if (columns < 2 || rows < 2) return false;
    const FlagSpringLayout L(columns, rows);
    if (springs.count() != L.end) return false;
    const vqSpring* list = springs.data();
    std::atomic<bool> matches{true};
    const ChunkPlan rowPlan{kFlagLayoutRowsPerChunk, 0, threads};
    forEachChunk(rows, rowPlan, [&](int64_t first, int64_t last) {
        for (int v = int(first); v < last && matches.load(std::memory_order_relaxed); ++v) {
            if (!flagRowMatches(list, L, v, limits))
                matches.store(false, std::memory_order_relaxed);
        }
    });
    return matches.load();
}

// Waits until the counter reaches need and returns the value seen, so the caller can skip the
// waits it already covers. The band above is a chunk or two ahead, and a chunk takes some
// microseconds: a spin of up to 50 microseconds covers the usual hand-over between running
// threads, where a sleep would cost more than the wait (a wake from sleep takes tens of
// microseconds, and the band below would then wait on this one). A longer wait sleeps, so a
// waiter never holds the core of the thread it waits for for long.
int32_t flagWaitFor(const std::atomic<int32_t>& counter, int32_t need) {
    int32_t seen = counter.load(std::memory_order_acquire);
    spinWhile(
        [&] {
            seen = counter.load(std::memory_order_acquire);
            return seen < need;
        },
        std::chrono::microseconds(50));
    while (seen < need) {
        counter.wait(seen, std::memory_order_acquire);
        seen = counter.load(std::memory_order_acquire);
    }
    return seen;
}

}  // namespace

int64_t vqFlagRelaxation::springCount(int columns, int rows) {
    return FlagSpringLayout(columns, rows).end;
}

bool vqFlagRelaxation::layoutMatches(const vqSpringArray& springs, int columns, int rows) {
    return flagLayoutMatches(springs, columns, rows, nullptr, 0);
}

bool vqFlagRelaxation::copyLimits(const vqSpringArray& springs, int columns, int rows, int team) {
    if (columns < 2 || rows < 2 || springs.count() != springCount(columns, rows)) return false;
    limits_.resize(size_t(springs.count()));
    return flagLayoutMatches(springs, columns, rows, limits_.data(), team);
}

bool vqFlagRelaxation::relax(vqParticleArray& particles, const vqSpringArray& springs,
                             int columns, int rows, int passes, double dt, bool force) {
    passes = std::max(passes, 1);
    const int most = std::max(omp_get_max_threads(), 1);
    if (!chooseFastest) {
        if (!copyLimits(springs, columns, rows, most)) return false;
        relaxOnTeam(particles, columns, rows, passes, dt, force, most);
        lastTeam_ = most;
        return true;
    }
    const int team = teams_.choose(most);
    const auto start = std::chrono::steady_clock::now();
    // The plain loop is right for any springs; a team only for the build's layout. A call that
    // finds another layout leaves no time behind: it did not relax.
    if (team < 2) {
        relaxHere(particles, springs, passes, dt, force);
    } else {
        if (!copyLimits(springs, columns, rows, team)) return false;
        relaxOnTeam(particles, columns, rows, passes, dt, force, team);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    teams_.record(team, double(passes) * double(springs.count()), seconds);
    lastTeam_ = team;
    return true;
}

void vqFlagRelaxation::relaxHere(vqParticleArray& particles, const vqSpringArray& springs,
                                 int passes, double dt, bool force) {
    const vqSpring* list = springs.data();
    const int n = springs.count();
    for (int k = 0; k < passes; ++k) {
        for (int j = 0; j < n; ++j)
            list[j].satisfy(particles, dt, force);
    }
}

void vqFlagRelaxation::relaxOnTeam(vqParticleArray& particles, int columns, int rows, int passes,
                                   double dt, bool force, int team) {
    // A dt of 0 switches every spring off.
    if (dt == 0.0) return;
    const FlagSpringLayout L(columns, rows);
    const int C = columns, R = rows;
    // The cell rows in bands, about four a thread, so the bands' hand-overs are few and the
    // team still fills up quickly.
    const int cellRows = R - 1;
    const int bandRows = std::max(kMinBandRows, (cellRows + 4 * team - 1) / (4 * team));
    const int bands = (cellRows + bandRows - 1) / bandRows;
    const int chunksPerBand = (C - 1 + bandRows - 1 + kChunkCells - 1) / kChunkCells;
    const int32_t progressStride = chunksPerBand + 1;
    if (progressBands_ < bands) {
        progress_ = std::make_unique<BandProgress[]>(size_t(bands));
        progressBands_ = bands;
    }
    for (int b = 0; b < bands; ++b)
        progress_[b].done.store(0, std::memory_order_relaxed);
    const vqSpringLimits* limits = limits_.data();
    vqParticle* P = particles.data();
    auto satisfy = [=](int64_t spring, int64_t a, int64_t b) {
        vqSpring::satisfyBetween(P[a], P[b], limits[spring], force);
    };
    BandProgress* progress = progress_.get();

    // Each run is one loop of chunks that free threads take: a thread that loses its core to
    // another program takes fewer chunks instead of holding back a share of its own.
    const ChunkPlan rowPlan{kFlagRowsPerChunk, 0, team};
    const ChunkPlan columnPlan{kFlagColumnsPerChunk, 0, team};
    const ChunkPlan bandPlan{1, 0, team};
    for (int pass = 0; pass < passes; ++pass) {
        forEachChunk(R, rowPlan, [&](int64_t rowFirst, int64_t rowLast) {
            for (int v = int(rowFirst); v < rowLast; ++v) {
                for (int u = 1; u < C; ++u)
                    satisfy(L.stretchUAt(u, v), L.particle(u - 1, v), L.particle(u, v));
            }
            for (int v = int(rowFirst); v < rowLast; ++v) {
                for (int u = 2; u < C; ++u)
                    satisfy(L.bendUAt(u, v), L.particle(u - 2, v), L.particle(u, v));
            }
        });
        forEachChunk(C, columnPlan, [&](int64_t columnFirst, int64_t columnLast) {
            for (int v = 1; v < R; ++v) {
                for (int u = int(columnFirst); u < columnLast; ++u)
                    satisfy(L.stretchVAt(u, v), L.particle(u, v - 1), L.particle(u, v));
            }
            for (int v = 2; v < R; ++v) {
                for (int u = int(columnFirst); u < columnLast; ++u)
                    satisfy(L.bendVAt(u, v), L.particle(u, v - 2), L.particle(u, v));
            }
        });
        // The bands are handed out in order, and a thread finishes its band before it takes
        // another: the band a band waits on is always held by a thread that is running it.
        const int32_t passBase = pass * progressStride;
        forEachChunk(bands, bandPlan, [&](int64_t band, int64_t) {
            const int first = 1 + int(band) * bandRows, last = std::min(R, first + bandRows);
            const int aboveRows = band > 0 ? bandRows : 0;
            std::atomic<int32_t>* above = band > 0 ? &progress[band - 1].done : nullptr;
            int32_t aboveSeen = 0;
            for (int chunk = 0; chunk < chunksPerBand; ++chunk) {
                // Cell u of a band row i belongs to chunk (u + i - 1) / kChunkCells.
                const int x0 = 1 + chunk * kChunkCells, x1 = x0 + kChunkCells;
                if (above) {
                    // The band's first row needs the cells of the row above up to one beyond
                    // its own last cell of the chunk.
                    const int lastCell = std::min(x1, C - 1);
                    const int32_t need =
                        passBase + (lastCell + aboveRows - 1 - 1) / kChunkCells + 1;
                    if (aboveSeen < need) aboveSeen = flagWaitFor(*above, need);
                }
                for (int v = first; v < last; ++v) {
                    const int i = v - first;
                    const int u0 = std::max(1, x0 - i), u1 = std::min(C, x1 - i);
                    for (int u = u0; u < u1; ++u) {
                        const int64_t cell = L.shearAt(u, v);
                        satisfy(cell, L.particle(u - 1, v - 1), L.particle(u, v));
                        satisfy(cell + 1, L.particle(u, v - 1), L.particle(u - 1, v));
                    }
                }
                std::atomic<int32_t>& mine = progress[band].done;
                mine.store(passBase + chunk + 1, std::memory_order_release);
                mine.notify_all();
            }
        });
    }
}
