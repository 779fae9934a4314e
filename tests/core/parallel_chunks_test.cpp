// forEachChunk: every item once, in the chunks the plan fixes, on any number of threads.

#include <gtest/gtest.h>
#include <omp.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/parallel_chunks.h"

namespace {

// What a loop did: how often each item was visited, and the chunks it was given.
struct ChunkLoopRecord {
    explicit ChunkLoopRecord(int64_t count) : visits(size_t(count)) {}
    std::vector<std::atomic<int>> visits;
    std::mutex mutex;
    std::vector<std::pair<int64_t, int64_t>> chunks;
    std::set<std::thread::id> threads;

    void visit(int64_t begin, int64_t end) {
        for (int64_t i = begin; i < end; ++i)
            visits[size_t(i)].fetch_add(1);
        std::lock_guard<std::mutex> lock(mutex);
        chunks.emplace_back(begin, end);
        threads.insert(std::this_thread::get_id());
    }
};

}  // namespace

TEST(ParallelChunks, EveryItemOnceInTheChunksOfTheGrainOnAnyThreadCount) {
    struct Case {
        int64_t count, grain;
    };
    const Case cases[] = {
        {0, 1},   {1, 1},     {1, 8},      {7, 8}, {8, 8},  {9, 8}, {100, 1},
        {100, 7}, {1000, 64}, {4097, 256}, {3, 0}, {50, -5}};  // a grain below 1 counts as 1
    for (const Case& c : cases) {
        for (int threads : {1, 2, 3, 8, 64}) {
            SCOPED_TRACE(testing::Message()
                         << "count " << c.count << " grain " << c.grain << " threads " << threads);
            ChunkLoopRecord record(c.count);
            forEachChunk(c.count, ChunkPlan{c.grain, 0, threads},
                         [&](int64_t begin, int64_t end) { record.visit(begin, end); });
            for (int64_t i = 0; i < c.count; ++i)
                ASSERT_EQ(record.visits[size_t(i)].load(), 1) << "item " << i;
            // The chunks are fixed by count and grain alone, whichever thread took them.
            const int64_t grain = std::max<int64_t>(c.grain, 1);
            std::sort(record.chunks.begin(), record.chunks.end());
            int64_t expectedBegin = 0;
            for (const auto& [begin, end] : record.chunks) {
                EXPECT_EQ(begin, expectedBegin);
                EXPECT_EQ(end, std::min(c.count, begin + grain));
                expectedBegin = end;
            }
            EXPECT_EQ(expectedBegin, c.count);
        }
    }
}

TEST(ParallelChunks, SmallLoopsAndLoopsOnOneThreadStayOnTheCaller) {
    struct Case {
        ChunkPlan plan;
        int64_t count;
    };
    const Case cases[] = {
        {{1, 100, 8}, 100},   // at the serial bound
        {{1, 0, 1}, 1000},    // one thread asked for
        {{1000, 0, 8}, 1000}  // a single chunk
    };
    for (const Case& c : cases) {
        ChunkLoopRecord record(c.count);
        forEachChunk(c.count, c.plan, [&](int64_t begin, int64_t end) {
            std::this_thread::sleep_for(std::chrono::microseconds(20));
            record.visit(begin, end);
        });
        EXPECT_EQ(record.threads, std::set<std::thread::id>{std::this_thread::get_id()});
    }
    // With no threads given, omp_set_num_threads governs.
    const int saved = omp_get_max_threads();
    omp_set_num_threads(1);
    ChunkLoopRecord record(200);
    forEachChunk(200, ChunkPlan{1, 0, 0}, [&](int64_t begin, int64_t end) {
        std::this_thread::sleep_for(std::chrono::microseconds(20));
        record.visit(begin, end);
    });
    omp_set_num_threads(saved);
    EXPECT_EQ(record.threads.size(), 1u);
}

TEST(ParallelChunks, HelpersTakeChunksOfASlowLoop) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core: no helpers";
    // Chunks that sleep leave the caller's core free: the helpers wake well within the loop.
    ChunkLoopRecord record(64);
    forEachChunk(64, ChunkPlan{1, 0, 4}, [&](int64_t begin, int64_t end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        record.visit(begin, end);
    });
    EXPECT_GT(record.threads.size(), 1u);
    EXPECT_LE(record.threads.size(), 4u);
}

TEST(ParallelChunks, LoopsInsideChunksAndInsideOpenMPRegionsRunWhole) {
    // A loop inside a chunk runs on that chunk's thread; the outer loop still ends.
    constexpr int64_t kOuter = 16, kInner = 100;
    std::vector<std::atomic<int>> visits(size_t(kOuter * kInner));
    forEachChunk(kOuter, ChunkPlan{1, 0, 4}, [&](int64_t begin, int64_t end) {
        for (int64_t o = begin; o < end; ++o) {
            const std::thread::id outerThread = std::this_thread::get_id();
            forEachChunk(kInner, ChunkPlan{3, 0, 4}, [&](int64_t b, int64_t e) {
                EXPECT_EQ(std::this_thread::get_id(), outerThread);
                for (int64_t i = b; i < e; ++i)
                    visits[size_t(o * kInner + i)].fetch_add(1);
            });
        }
    });
    for (const auto& v : visits)
        ASSERT_EQ(v.load(), 1);

    // Inside an OpenMP team each member's loop is its own, on its own thread.
    std::atomic<int> wrongThread{0}, total{0}, members{0};
#pragma omp parallel num_threads(3)
    {
        members.fetch_add(1);
        const std::thread::id self = std::this_thread::get_id();
        forEachChunk(50, ChunkPlan{1, 0, 4}, [&](int64_t begin, int64_t end) {
            if (std::this_thread::get_id() != self) wrongThread.fetch_add(1);
            total.fetch_add(int(end - begin));
        });
    }
    EXPECT_EQ(wrongThread.load(), 0);
    EXPECT_EQ(total.load(), 50 * members.load());
}

TEST(ParallelChunks, AnExceptionStopsTheLoopAndReachesTheCaller) {
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        ChunkLoopRecord record(10000);
        EXPECT_THROW(forEachChunk(10000, ChunkPlan{10, 0, threads},
                                  [&](int64_t begin, int64_t end) {
                                      if (begin == 50) throw std::runtime_error("chunk 5");
                                      record.visit(begin, end);
                                  }),
                     std::runtime_error);
        // No item ran twice, the failing chunk's items never ran, and the chunks handed out
        // after the failure was seen were skipped (on one thread: every later one).
        size_t visited = 0;
        for (int64_t i = 0; i < 10000; ++i) {
            ASSERT_LE(record.visits[size_t(i)].load(), 1);
            visited += size_t(record.visits[size_t(i)].load());
        }
        for (int64_t i = 50; i < 60; ++i)
            EXPECT_EQ(record.visits[size_t(i)].load(), 0);
        EXPECT_LT(visited, 10000u);
        if (threads == 1) {
            EXPECT_EQ(visited, 50u);
        }
        // The helpers are free again for the next loop.
        ChunkLoopRecord after(1000);
        forEachChunk(1000, ChunkPlan{7, 0, threads},
                     [&](int64_t begin, int64_t end) { after.visit(begin, end); });
        for (int64_t i = 0; i < 1000; ++i)
            ASSERT_EQ(after.visits[size_t(i)].load(), 1);
    }
}

TEST(ParallelChunks, LoopsFromSeveralThreadsAtOnceEachRunWhole) {
    // Only one loop at a time has the helpers; the others run on their callers.
    constexpr int kCallers = 4;
    constexpr int64_t kCount = 20000;
    std::vector<std::unique_ptr<ChunkLoopRecord>> records;
    for (int c = 0; c < kCallers; ++c)
        records.push_back(std::make_unique<ChunkLoopRecord>(kCount));
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c) {
        callers.emplace_back([&, c] {
            for (int round = 0; round < 5; ++round) {
                std::vector<std::atomic<int>> visits(static_cast<size_t>(kCount));
                forEachChunk(kCount, ChunkPlan{97, 0, 8}, [&](int64_t begin, int64_t end) {
                    for (int64_t i = begin; i < end; ++i)
                        visits[size_t(i)].fetch_add(1);
                });
                for (int64_t i = 0; i < kCount; ++i)
                    records[size_t(c)]->visits[size_t(i)].fetch_add(visits[size_t(i)].load());
            }
        });
    }
    for (std::thread& t : callers)
        t.join();
    for (const auto& record : records) {
        for (int64_t i = 0; i < kCount; ++i)
            ASSERT_EQ(record->visits[size_t(i)].load(), 5);
    }
}

namespace {
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}
}  // namespace

TEST(ParallelChunks, ALoopOnTwoThreadsKeepsAboutTwoCoresBusy) {
    // Helpers the loop has no seat for stay asleep: were they all woken for every loop, each
    // would spin on after it and the process would burn many cores for a loop of two threads,
    // taking them from the loop's own threads and from other programs.
    if (std::thread::hardware_concurrency() < 6) GTEST_SKIP() << "too few cores to tell";
    auto busyWork = [](int64_t begin, int64_t end) {
        volatile double sink = 0.0;
        for (int64_t i = begin * 2000; i < end * 2000; ++i)
            sink = sink + double(i) * 1e-9;
    };
    forEachChunk(8, ChunkPlan{1, 0, 2}, busyWork);  // the pool made, outside the measure
    // The OpenMP runtime's own threads, started by the tests before this one, spin on for a
    // while after their last loop (clang's runtime for 200 ms) before they sleep: not counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double cpuStart = processCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    for (int loop = 0; loop < 2000; ++loop)
        forEachChunk(8, ChunkPlan{1, 0, 2}, busyWork);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = processCpuSeconds() - cpuStart;
    EXPECT_LT(cpu, 3.0 * wall) << cpu << " s of processor time in " << wall << " s";
}
