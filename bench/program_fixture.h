#pragma once
// A benchmark program's fixture made once, on first use, and destroyed by the program's own main
// (TOLBRENT_BENCHMARK_MAIN) when the benchmarks have run, before main returns.
//
// A function-local static fixture would be destroyed after main, in the reverse order of
// construction: the program's own function-local statics first made while the benchmarks ran
// (the picture cache, the swatch preview scenes, OpenGL's set-up) are gone by then, and the
// fixture's destructor, which hands its windows, document and textures back to them, uses freed
// memory. Torn down inside main, every fixture goes while all of them still stand, the newest
// first.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace benchfixture {

inline std::vector<void (*)()>& teardowns() {
    static std::vector<void (*)()> list;
    return list;
}

template <typename Fixture>
std::unique_ptr<Fixture>& fixtureSlot() {
    static std::unique_ptr<Fixture> slot;
    return slot;
}

template <typename Fixture>
Fixture& programFixture() {
    std::unique_ptr<Fixture>& slot = fixtureSlot<Fixture>();
    if (!slot) {
        slot = std::make_unique<Fixture>();
        teardowns().push_back([] { fixtureSlot<Fixture>().reset(); });
    }
    return *slot;
}

// The benchmarks run, then the fixtures are destroyed, the newest first.
inline int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::vector<void (*)()>& list = teardowns();
    while (!list.empty()) {
        void (*teardown)() = list.back();
        list.pop_back();
        teardown();
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchfixture

// In place of benchmark_main's main: the fixtures go before the program's statics.
#define TOLBRENT_BENCHMARK_MAIN()                               \
    int main(int argc, char** argv) {                           \
        return benchfixture::runBenchmarks(argc, argv);         \
    }
