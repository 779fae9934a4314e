#include "core/measured_team.h"

#include <algorithm>
#include <chrono>

namespace {
// How many AlwaysMost live on this thread.
thread_local int alwaysMostDepth = 0;
}  // namespace

MeasuredTeam::AlwaysMost::AlwaysMost() { ++alwaysMostDepth; }
MeasuredTeam::AlwaysMost::~AlwaysMost() { --alwaysMostDepth; }

int MeasuredTeam::rungs() const {
    int count = 1;
    for (int size = most_; size > 1 && count < kSizes; size /= 2)
        ++count;
    return count;
}

int MeasuredTeam::sizeAt(int rung) const {
    // The last rung is one thread whatever the halving gives.
    return rung >= rungs() - 1 ? 1 : std::max(1, most_ >> rung);
}

int MeasuredTeam::rung(int team) const {
    for (int r = 0; r < rungs(); ++r) {
        if (sizeAt(r) <= team) return r;
    }
    return rungs() - 1;
}

int MeasuredTeam::fastestRung() const {
    int best = -1;
    for (int r = 0; r < rungs(); ++r) {
        if (secondsPerItem_[size_t(r)] < 0.0) continue;
        if (best < 0 || secondsPerItem_[size_t(r)] < secondsPerItem_[size_t(best)]) best = r;
    }
    return std::max(best, 0);
}

int MeasuredTeam::choose(int most) {
    most = std::max(most, 1);
    if (alwaysMostDepth > 0) return most;
    std::lock_guard<std::mutex> lock(mutex_);
    if (most != most_) {
        // Another limit (omp_set_num_threads, another affinity): what was timed no longer fits.
        most_ = most;
        runs_ = 0;
        descending_ = true;
        secondsPerItem_.fill(-1.0);
        samples_.fill(0);
    }
    const int64_t run = runs_++;
    if (descending_) {
        // The most first, then the next smaller size as long as each was faster than the one
        // above it.
        for (int r = 0; r < rungs(); ++r) {
            if (secondsPerItem_[size_t(r)] < 0.0) return sizeAt(r);
        }
        descending_ = false;
    }
    const int best = fastestRung();
    if (run % kProbeEvery != kProbeEvery - 1) return sizeAt(best);
    // Alternately the larger and the smaller neighbour, where there is one.
    probeSide_ ^= 1;
    const int larger = best - 1, smaller = best + 1;
    const bool largerFirst = probeSide_ == 1;
    if (largerFirst && larger >= 0) return sizeAt(larger);
    if (smaller < rungs()) return sizeAt(smaller);
    return sizeAt(std::max(larger, 0));
}

void MeasuredTeam::record(int team, double items, double seconds) {
    if (!(items > 0.0) || !(seconds >= 0.0)) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (most_ < 1) return;
    const int r = rung(team);
    double& average = secondsPerItem_[size_t(r)];
    const double perItem = seconds / items;
    // A size's first run pays for starting its threads and filling the caches: the second
    // replaces it. After that, half the old time and half the new: one run on a moment's load
    // does not settle the choice, and a change of load shows within a few runs.
    const int samples = samples_[size_t(r)];
    if (samples < 2) ++samples_[size_t(r)];
    average = samples < 2 ? perItem : 0.5 * (average + perItem);
    // Halving stops at the first size no faster than the one above it.
    if (descending_ && r > 0 && secondsPerItem_[size_t(r - 1)] >= 0.0 &&
        average >= secondsPerItem_[size_t(r - 1)])
        descending_ = false;
}

double MeasuredTeam::secondsPerItem(int team) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (most_ < 1) return -1.0;
    return secondsPerItem_[size_t(rung(team))];
}

namespace {
int64_t nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

MeasuredTeamRun::MeasuredTeamRun(MeasuredTeam& teams, int most, double items)
    : teams_(teams), team_(teams.choose(most)), items_(items), startNanoseconds_(nowNanoseconds()) {}

MeasuredTeamRun::~MeasuredTeamRun() {
    teams_.record(team_, items_, double(nowNanoseconds() - startNanoseconds_) * 1e-9);
}
