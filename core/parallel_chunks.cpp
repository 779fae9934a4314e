#include "core/parallel_chunks.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/spin_wait.h"

namespace parallel_chunks_detail {
namespace {

// One loop's chunks. Helpers hold it by a shared pointer: one that picks it up after the loop
// ended still finds its counters, sees no chunk left and never calls the body, which may be gone.
struct ChunkJob {
    int64_t count = 0;
    int64_t grain = 1;
    int64_t chunks = 0;
    ChunkBody body{};
    std::atomic<int> helperSeats{0};   // helpers that may still join
    std::atomic<int64_t> next{0};      // the next chunk to hand out
    std::atomic<int64_t> finished{0};  // chunks run (or skipped after a failure)
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    std::exception_ptr error;
    // The caller sleeps on this (under errorMutex) once its own chunks are done. A condition
    // variable rather than an atomic wait: the standard library's atomic wait can miss a wake.
    std::condition_variable allFinished;
};

// Set while a thread runs a chunk, so that a loop inside a chunk runs on that thread.
thread_local bool insideChunk = false;

// Takes chunks until none is left. An OpenMP region inside a chunk gets one thread, as it would
// inside an OpenMP loop: the loop already has the cores.
void takeChunks(ChunkJob& job) {
    struct OneOpenMPThread {
        int saved = omp_get_max_threads();
        OneOpenMPThread() { omp_set_num_threads(1); }
        ~OneOpenMPThread() { omp_set_num_threads(saved); }
    } oneOpenMPThread;
    for (;;) {
        const int64_t chunk = job.next.fetch_add(1, std::memory_order_relaxed);
        if (chunk >= job.chunks) return;
        if (!job.failed.load(std::memory_order_relaxed)) {
            const int64_t begin = chunk * job.grain;
            const int64_t end = std::min(job.count, begin + job.grain);
            insideChunk = true;
            try {
                job.body.call(job.body.context, begin, end);
            } catch (...) {
                std::lock_guard<std::mutex> lock(job.errorMutex);
                if (!job.error) job.error = std::current_exception();
                job.failed.store(true, std::memory_order_relaxed);
            }
            insideChunk = false;
        }
        if (job.finished.fetch_add(1, std::memory_order_acq_rel) + 1 == job.chunks) {
            // Taking the lock orders the count before the caller's look under it.
            { std::lock_guard<std::mutex> lock(job.errorMutex); }
            job.allFinished.notify_all();
        }
    }
}

// Waits until every chunk of the job has run. The caller's own chunks were the last handed out,
// so the helpers' are short of ending: a short spin, then sleep.
void awaitChunks(ChunkJob& job) {
    for (int spins = 0; spins < 4096; ++spins) {
        if (job.finished.load(std::memory_order_acquire) == job.chunks) return;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    std::unique_lock<std::mutex> lock(job.errorMutex);
    job.allFinished.wait(
        lock, [&] { return job.finished.load(std::memory_order_acquire) == job.chunks; });
}

// The helper threads, made at the first loop that wants them and kept until the program ends.
class ChunkHelpers {
  public:
    static ChunkHelpers& instance() {
        static ChunkHelpers helpers;
        return helpers;
    }

    int count() const { return int(threads_.size()); }

    // The pool for one loop at a time: false when another thread's loop has it.
    bool tryAcquire() { return !busy_.test_and_set(std::memory_order_acquire); }
    void release() { busy_.clear(std::memory_order_release); }

    // Hands the job to `seats` helpers: the ones awake (spinning after the last loop) see it
    // by themselves, and only as many sleeping ones are woken as are still wanted. A loop on
    // two threads wakes one helper, not the whole pool: helpers that found no seat would spin
    // on cores the loop's own threads, or other programs, need.
    void publish(const std::shared_ptr<ChunkJob>& job, int seats) {
        int wake = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = job;
            generation_.fetch_add(1, std::memory_order_release);
            wake = std::clamp(seats - awake_, 0, count() - awake_);
        }
        for (int i = 0; i < wake; ++i)
            woken_.notify_one();
    }
    void withdraw() {
        std::lock_guard<std::mutex> lock(mutex_);
        job_.reset();
    }

    ~ChunkHelpers() {
        stopping_.store(true);
        wakeHelpers();
        for (std::thread& thread : threads_)
            thread.join();
    }

  private:
    ChunkHelpers() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        threads_.reserve(cores - 1);
        // Counted awake until they first sleep, under the lock, as each does then.
        awake_ = int(cores - 1);
        for (unsigned i = 1; i < cores; ++i)
            threads_.emplace_back([this] { serve(); });
    }

    // A helper spins a little after a loop before it sleeps: loops often come in quick
    // succession (the steps of a simulation), and a wake from sleep costs tens of microseconds.
    void serve() {
        uint32_t seen = generation_.load(std::memory_order_acquire);
        // A helper that starts only after the pool began to stop (a short program's exit) finds
        // its first generation already the last: it looks at stopping_ too.
        const auto idle = [&] {
            return generation_.load(std::memory_order_acquire) == seen && !stopping_.load();
        };
        for (;;) {
            if (!spinWhile(idle, std::chrono::microseconds(50))) {
                // Asleep from here for the count publish reads under the same lock: a helper is
                // either counted awake and sees the new generation by itself, or is woken for it.
                std::unique_lock<std::mutex> lock(mutex_);
                --awake_;
                woken_.wait(lock, [&] {
                    return generation_.load(std::memory_order_acquire) != seen ||
                           stopping_.load();
                });
                ++awake_;
            }
            seen = generation_.load(std::memory_order_acquire);
            if (stopping_.load()) return;
            std::shared_ptr<ChunkJob> job;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                job = job_;
            }
            if (job && job->helperSeats.fetch_sub(1, std::memory_order_relaxed) > 0)
                takeChunks(*job);
        }
    }

    // A new generation under the lock, then the wake: a helper that looked under the lock and
    // went to sleep is woken, one that looks later sees it.
    void wakeHelpers() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            generation_.fetch_add(1, std::memory_order_release);
        }
        woken_.notify_all();
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::shared_ptr<ChunkJob> job_;
    std::condition_variable woken_;
    int awake_ = 0;  // helpers not asleep on woken_ (under mutex_)
    std::atomic<uint32_t> generation_{0};
    std::atomic<bool> stopping_{false};
    std::atomic_flag busy_ = ATOMIC_FLAG_INIT;
};

void runHere(int64_t count, int64_t grain, ChunkBody body) {
    // Chunk by chunk as a team would, so that a body that depends on its chunks' bounds gets the
    // same ones.
    for (int64_t begin = 0; begin < count; begin += grain)
        body.call(body.context, begin, std::min(count, begin + grain));
}

int wantedThreads(const ChunkPlan& plan, int64_t count, int64_t chunks) {
    if (count <= plan.serialUpTo || chunks < 2 || insideChunk || omp_in_parallel()) return 1;
    const int asked = plan.threads > 0 ? plan.threads : omp_get_max_threads();
    return int(std::min<int64_t>(asked, chunks));
}

}  // namespace

void run(int64_t count, const ChunkPlan& plan, ChunkBody body) {
    if (count <= 0) return;
    const int64_t grain = std::max<int64_t>(plan.grain, 1);
    const int64_t chunks = (count - 1) / grain + 1;
    const int threads = wantedThreads(plan, count, chunks);
    if (threads < 2) return runHere(count, grain, body);
    ChunkHelpers& helpers = ChunkHelpers::instance();
    if (helpers.count() == 0 || !helpers.tryAcquire()) return runHere(count, grain, body);
    auto job = std::make_shared<ChunkJob>();
    job->count = count;
    job->grain = grain;
    job->chunks = chunks;
    job->body = body;
    const int seats = std::min(threads - 1, helpers.count());
    job->helperSeats.store(seats, std::memory_order_relaxed);
    helpers.publish(job, seats);
    takeChunks(*job);
    awaitChunks(*job);
    helpers.withdraw();
    helpers.release();
    if (job->error) std::rethrow_exception(job->error);
}

}  // namespace parallel_chunks_detail
