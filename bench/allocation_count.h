#pragma once
// Counts the calls a benchmark program makes to the C allocator (malloc, calloc, realloc; operator
// new goes through malloc), so a benchmark can report allocations per item beside its time: on
// the hot paths the number of allocations, not their size, is what the allocator costs. Include
// it in one benchmark program only: it defines the program's malloc, calloc, realloc and free,
// which count and hand on to the C library's (found through dlsym, which may itself ask for a
// little memory before they are known: that comes from a small static block).

#include <dlfcn.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace allocationcount {

inline std::atomic<uint64_t> calls{0};

// Allocator calls made so far by the program.
inline uint64_t now() {
    return calls.load(std::memory_order_relaxed);
}

using MallocFn = void* (*)(size_t);
using CallocFn = void* (*)(size_t, size_t);
using ReallocFn = void* (*)(void*, size_t);
using FreeFn = void (*)(void*);

struct Real {
    MallocFn malloc = nullptr;
    CallocFn calloc = nullptr;
    ReallocFn realloc = nullptr;
    FreeFn free = nullptr;
};

// Memory handed out while dlsym looks the C library's functions up; never freed.
alignas(16) inline unsigned char bootstrap[4096];
inline size_t bootstrapUsed = 0;

inline bool fromBootstrap(const void* p) {
    return p >= bootstrap && p < bootstrap + sizeof bootstrap;
}

inline void* bootstrapBlock(size_t size) {
    size = (size + 15) / 16 * 16;
    if (bootstrapUsed + size > sizeof bootstrap) return nullptr;
    void* p = bootstrap + bootstrapUsed;
    bootstrapUsed += size;
    return p;  // static storage: already zero, as calloc must give it
}

inline const Real& real() {
    static thread_local bool resolving = false;
    static Real functions;
    static std::atomic<bool> ready{false};
    if (!ready.load(std::memory_order_acquire) && !resolving) {
        resolving = true;
        Real r;
        r.malloc = reinterpret_cast<MallocFn>(dlsym(RTLD_NEXT, "malloc"));
        r.calloc = reinterpret_cast<CallocFn>(dlsym(RTLD_NEXT, "calloc"));
        r.realloc = reinterpret_cast<ReallocFn>(dlsym(RTLD_NEXT, "realloc"));
        r.free = reinterpret_cast<FreeFn>(dlsym(RTLD_NEXT, "free"));
        functions = r;
        ready.store(true, std::memory_order_release);
        resolving = false;
    }
    return functions;
}

}  // namespace allocationcount

extern "C" {

void* malloc(size_t size) noexcept {
    allocationcount::calls.fetch_add(1, std::memory_order_relaxed);
    const auto& real = allocationcount::real();
    return real.malloc ? real.malloc(size) : allocationcount::bootstrapBlock(size);
}

void* calloc(size_t count, size_t size) noexcept {
    allocationcount::calls.fetch_add(1, std::memory_order_relaxed);
    const auto& real = allocationcount::real();
    return real.calloc ? real.calloc(count, size) : allocationcount::bootstrapBlock(count * size);
}

void* realloc(void* p, size_t size) noexcept {
    allocationcount::calls.fetch_add(1, std::memory_order_relaxed);
    if (allocationcount::fromBootstrap(p)) {
        void* grown = malloc(size);
        const size_t room = size_t(allocationcount::bootstrap + sizeof allocationcount::bootstrap -
                                   static_cast<unsigned char*>(p));
        if (grown) __builtin_memcpy(grown, p, size < room ? size : room);
        return grown;
    }
    return allocationcount::real().realloc(p, size);
}

void free(void* p) noexcept {
    if (!p || allocationcount::fromBootstrap(p)) return;
    allocationcount::real().free(p);
}

}  // extern "C"
