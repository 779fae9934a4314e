// MeasuredTeam: the team size a repeated job runs on follows the times each size took.

#include "core/measured_team.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

namespace {

// A machine on which a run of `team` threads takes the time the table gives per item.
struct TimedMachine {
    std::map<int, double> secondsPerItem;

    // Runs the job `runs` times as the chooser asks; returns how often each size ran and adds
    // the time taken to *total.
    std::map<int, int> run(MeasuredTeam& teams, int most, int runs, double* total = nullptr) const {
        std::map<int, int> chosen;
        for (int i = 0; i < runs; ++i) {
            const int team = teams.choose(most);
            ++chosen[team];
            const double seconds = secondsPerItem.at(team) * 1000.0;
            if (total) *total += seconds;
            teams.record(team, 1000.0, seconds);
        }
        return chosen;
    }
};

// Idle cores: the most is fastest. Two of eight busy: the whole team waits for the threads that
// share a core, and half the team is fastest. Busier still: one thread is.
const TimedMachine kIdle{{{8, 1.0}, {4, 1.8}, {2, 3.5}, {1, 7.0}}};
const TimedMachine kTwoBusy{{{8, 12.0}, {4, 2.0}, {2, 3.6}, {1, 7.0}}};
const TimedMachine kSaturated{{{8, 20.0}, {4, 14.0}, {2, 9.0}, {1, 7.0}}};

}  // namespace

TEST(MeasuredTeam, SettlesOnTheFastestSizeAndProbesOnlyItsNeighbours) {
    struct Case {
        const char* name;
        const TimedMachine* machine;
        int fastest;
    };
    const Case cases[] = {
        {"idle", &kIdle, 8}, {"two busy", &kTwoBusy, 4}, {"saturated", &kSaturated, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasuredTeam teams;
        c.machine->run(teams, 8, 8);  // the first runs find their way down
        const auto chosen = c.machine->run(teams, 8, 32 * MeasuredTeam::kProbeEvery);
        const int runs = 32 * MeasuredTeam::kProbeEvery;
        EXPECT_GE(chosen.at(c.fastest), runs - runs / MeasuredTeam::kProbeEvery);
        for (const auto& [team, count] : chosen) {
            if (team == c.fastest) continue;
            EXPECT_TRUE(team == 2 * c.fastest || 2 * team == c.fastest) << team << " threads";
        }
    }
}

TEST(MeasuredTeam, NeverSlowerThanOneThreadOnceSettled) {
    for (const TimedMachine* machine : {&kIdle, &kTwoBusy, &kSaturated}) {
        MeasuredTeam teams;
        double warmUp = 0.0, total = 0.0;
        machine->run(teams, 8, 8, &warmUp);
        const int runs = 20 * MeasuredTeam::kProbeEvery;
        machine->run(teams, 8, runs, &total);
        // The probes of a slower neighbour cost a few runs in a hundred.
        EXPECT_LE(total, 1.1 * runs * machine->secondsPerItem.at(1) * 1000.0);
    }
}

TEST(MeasuredTeam, FollowsTheLoadAsOtherProgramsStartAndStop) {
    MeasuredTeam teams;
    kIdle.run(teams, 8, 64);
    EXPECT_EQ(teams.choose(8), 8);
    // Two cores taken: within a few probes the team halves.
    kTwoBusy.run(teams, 8, 12 * MeasuredTeam::kProbeEvery);
    auto chosen = kTwoBusy.run(teams, 8, 4 * MeasuredTeam::kProbeEvery);
    EXPECT_GE(chosen[4], 3 * MeasuredTeam::kProbeEvery);
    // Freed again: back to the whole team.
    kIdle.run(teams, 8, 12 * MeasuredTeam::kProbeEvery);
    chosen = kIdle.run(teams, 8, 4 * MeasuredTeam::kProbeEvery);
    EXPECT_GE(chosen[8], 3 * MeasuredTeam::kProbeEvery);
}

TEST(MeasuredTeam, AFirstRunSlowedByStartingUpDoesNotSettleTheChoice) {
    MeasuredTeam teams;
    // The first run on eight threads starts them: a hundred times its later time.
    ASSERT_EQ(teams.choose(8), 8);
    teams.record(8, 1000.0, 100.0 * 1000.0);
    kIdle.run(teams, 8, 4 * MeasuredTeam::kProbeEvery);
    const int runs = 4 * MeasuredTeam::kProbeEvery;
    EXPECT_GE(kIdle.run(teams, 8, runs).at(8), runs - 4);
}

TEST(MeasuredTeam, SizesStayWithinTheLimitAndANewLimitStartsOver) {
    for (int most : {-3, 0, 1, 2, 3, 7, 15, 64}) {
        MeasuredTeam teams;
        const int limit = std::max(most, 1);
        EXPECT_EQ(teams.choose(most), limit) << "the first run takes the most";
        for (int i = 0; i < 4 * MeasuredTeam::kProbeEvery; ++i) {
            const int team = teams.choose(most);
            ASSERT_GE(team, 1);
            ASSERT_LE(team, limit);
            // Each size as fast as another: the choice may fall anywhere.
            teams.record(team, 10.0, 10.0 * (1.0 + 0.01 * (i % 3)));
        }
    }
    MeasuredTeam teams;
    kTwoBusy.run(teams, 8, 64);
    EXPECT_GT(teams.secondsPerItem(8), 0.0);
    EXPECT_EQ(teams.choose(6), 6);
    EXPECT_LT(teams.secondsPerItem(8), 0.0) << "what was timed under another limit is dropped";
}

TEST(MeasuredTeam, AlwaysMostHoldsOnItsThreadAlone) {
    MeasuredTeam teams;
    kSaturated.run(teams, 8, 64);
    ASSERT_LT(teams.choose(8), 8);
    {
        const MeasuredTeam::AlwaysMost fullTeam;
        for (int i = 0; i < 2 * MeasuredTeam::kProbeEvery; ++i)
            EXPECT_EQ(teams.choose(8), 8);
        int elsewhere = 0;
        std::thread([&] { elsewhere = teams.choose(8); }).join();
        EXPECT_LT(elsewhere, 8);
    }
    EXPECT_LT(teams.choose(8), 8);
}

TEST(MeasuredTeam, ARunRecordsItsTimeOnTheTeamItWasGiven) {
    MeasuredTeam teams;
    {
        const MeasuredTeamRun run(teams, 4, 100.0);
        EXPECT_EQ(run.team(), 4);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GE(teams.secondsPerItem(4), 0.002 / 100.0);
    EXPECT_LT(teams.secondsPerItem(2), 0.0);
    // Nothing done or no time: nothing recorded.
    teams.record(2, 0.0, 1.0);
    teams.record(2, 10.0, -1.0);
    EXPECT_LT(teams.secondsPerItem(2), 0.0);
}
