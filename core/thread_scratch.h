#pragma once
// ScratchLease<T>: working storage that a thread keeps between calls.
//
// Geometry that runs once per glyph (loop walks, welding, the cutter's preparation) needs a few
// arrays each time, and making them anew cost more than filling them. A lease lends the calling
// thread one idle T, or a new one when all the thread's are lent (a call nested in another that
// holds one), and takes it back when it ends, contents and capacity kept. The next lease may find
// anything in it: the borrower clears or assigns what it uses. Threads share nothing, so the
// OpenMP loops that extrude characters in parallel each reuse their own.

#include <cstddef>
#include <memory>
#include <vector>

template <typename T>
class ScratchLease {
  public:
    ScratchLease() {
        Pool& pool = threadPool();
        if (pool.idle.empty()) {
            // Room for every object of the thread to come back, so that the return cannot fail.
            pool.idle.reserve(pool.made + 1);
            held_ = std::make_unique<T>();
            ++pool.made;
        } else {
            held_ = std::move(pool.idle.back());
            pool.idle.pop_back();
        }
    }
    ~ScratchLease() { threadPool().idle.push_back(std::move(held_)); }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;

    T& operator*() const { return *held_; }
    T* operator->() const { return held_.get(); }

  private:
    // The thread's idle objects of T (as many as its deepest nesting of leases), and how many it
    // has made.
    struct Pool {
        std::vector<std::unique_ptr<T>> idle;
        size_t made = 0;
    };
    static Pool& threadPool() {
        thread_local Pool pool;
        return pool;
    }

    std::unique_ptr<T> held_;
};
