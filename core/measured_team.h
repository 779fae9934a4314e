#pragma once
// MeasuredTeam: how many threads a repeated parallel job runs on, chosen by how fast each team
// size has been.
//
// Some jobs cannot be cut into pieces that free threads take: their threads move in step, each
// with its own share, and wait for each other (the box blur's ranges of columns carry their sums
// from one to the next). On idle cores such a team is the fastest way; but when other programs
// hold some of the cores, a thread that shares its core waits for it, and the whole team with it:
// on eight cores, two of them busy, the team took longer than one thread. The number of free
// cores cannot be asked in advance, so the job is timed instead. The sizes tried are the most
// threads allowed and its halves down to one. The first runs start on the most and halve while
// halving is faster; from then on each run takes the size that has been fastest per item, and one
// run in kProbeEvery times a neighbouring size again (twice or half the threads), so that the
// choice follows the load as other programs start and stop.
//
// A job whose result is the same on any number of threads may use it freely: only its time
// depends on the choice. Safe to use from several threads at once.

#include <array>
#include <cstdint>
#include <mutex>

class MeasuredTeam {
  public:
    // One run in this many times a neighbouring size.
    static constexpr int kProbeEvery = 16;

    // While one lives, every MeasuredTeam asked on this thread answers the most threads allowed:
    // for a test of a job's result on a given number of threads.
    class AlwaysMost {
      public:
        AlwaysMost();
        ~AlwaysMost();
        AlwaysMost(const AlwaysMost&) = delete;
        AlwaysMost& operator=(const AlwaysMost&) = delete;
    };

    // The team size for the next run, from 1 to most (below 1 counts as 1).
    int choose(int most);

    // Records that a run on `team` threads did `items` items in `seconds`.
    void record(int team, double items, double seconds);

    // The seconds per item last remembered for the team size; below 0 when it was never timed
    // (or when most changed since).
    double secondsPerItem(int team) const;

  private:
    static constexpr int kSizes = 16;  // 1, 2, 4 ... 2^15 threads and the most in between

    // The index of a team size in the ladder most, most / 2, ..., 1.
    int rung(int team) const;
    int sizeAt(int rung) const;
    int rungs() const;
    int fastestRung() const;

    mutable std::mutex mutex_;
    int most_ = 0;
    int64_t runs_ = 0;
    bool descending_ = true;  // still halving from the most while halving is faster
    int probeSide_ = 0;       // which neighbour the next probe times
    std::array<double, kSizes> secondsPerItem_{};
    std::array<int, kSizes> samples_{};
};

// Times one run of a job for its MeasuredTeam: made with the team chosen, it records the time
// from its making to its end with the items given.
class MeasuredTeamRun {
  public:
    MeasuredTeamRun(MeasuredTeam& teams, int most, double items);
    ~MeasuredTeamRun();
    MeasuredTeamRun(const MeasuredTeamRun&) = delete;
    MeasuredTeamRun& operator=(const MeasuredTeamRun&) = delete;

    int team() const { return team_; }

  private:
    MeasuredTeam& teams_;
    int team_;
    double items_;
    int64_t startNanoseconds_;
};
