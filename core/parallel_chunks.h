#pragma once
// forEachChunk: a loop over [0, count) cut into many small chunks that threads take as they
// become free.
//
// On a desktop other programs hold some of the cores. A loop cut into one equal share per thread
// then lasts as long as its slowest thread, and a thread that shares its core with a busy program
// runs at half speed or less, or is off its core for a whole time slice: the loop on all cores
// came out slower than on one. Here the caller and a few helpers take chunks of `grain` items one
// at a time, so a slow thread simply takes fewer of them, and the loop ends when its chunks are
// done, not when every helper has checked in: a helper that wakes late finds nothing left and
// goes back to sleep, and the caller never waits for it. The caller takes chunks too, so the
// loop always moves even when no helper gets a core.
//
// Which thread runs a chunk changes from run to run: a body whose result must not depend on the
// number of threads computes each item from its own inputs alone (or in chunks whose bounds do
// not depend on the threads: they are fixed by count and grain).
//
// The loop runs on the calling thread alone when it is small (count <= serialUpTo), when one
// thread is asked for (ChunkPlan::threads, or omp_get_max_threads() when that is 0, so
// omp_set_num_threads governs these loops as it does the OpenMP ones), inside an OpenMP parallel
// region or another chunk (the outer loop already has the cores), and while another thread's
// loop holds the helpers. An exception from a chunk stops the handing out of chunks; the first
// one is rethrown by forEachChunk once the chunks already running have ended.

#include <cstdint>
#include <type_traits>
#include <utility>

struct ChunkPlan {
    int64_t grain = 1;       // items per chunk (at least 1)
    int64_t serialUpTo = 0;  // loops of this many items or fewer run on the calling thread
    int threads = 0;         // 0: omp_get_max_threads()
};

namespace parallel_chunks_detail {
// The body without its type: called as call(context, begin, end).
struct ChunkBody {
    void (*call)(void* context, int64_t begin, int64_t end);
    void* context;
};
void run(int64_t count, const ChunkPlan& plan, ChunkBody body);
}  // namespace parallel_chunks_detail

// Calls body(begin, end) for consecutive chunks [begin, end) covering [0, count) once each:
// end - begin == plan.grain except for the last chunk.
template <typename Body>
void forEachChunk(int64_t count, const ChunkPlan& plan, Body&& body) {
    using Plain = std::remove_reference_t<Body>;
    parallel_chunks_detail::ChunkBody erased{[](void* context, int64_t begin, int64_t end) {
                                                 (*static_cast<Plain*>(context))(begin, end);
                                             },
                                             const_cast<void*>(static_cast<const void*>(&body))};
    parallel_chunks_detail::run(count, plan, erased);
}
