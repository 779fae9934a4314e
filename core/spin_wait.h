#pragma once
// spinWhile: a short busy wait for another running thread, before a caller that waits longer goes
// to sleep. A hand-over between threads that both hold a core takes microseconds, a wake from
// sleep tens of them: spinning through the first is cheaper, and the limit keeps a waiter from
// holding its core for long when the thread it waits for has lost its own.

#include <chrono>

// Looks at waiting() until it is false or the limit has passed, pausing the core between looks;
// true when the wait ended within the limit.
template <class Waiting>
bool spinWhile(Waiting&& waiting, std::chrono::microseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (int spins = 0; waiting(); ++spins) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
        // The clock is read now and then: it costs more than a look.
        if (spins % 64 == 63 && std::chrono::steady_clock::now() > until) return false;
    }
    return true;
}
