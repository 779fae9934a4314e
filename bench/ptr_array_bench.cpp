// Appending to the program's growable array against std::vector, for small records and pointers.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/arrays.h"

namespace {

template <typename T>
void appendToPtrArray(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        PtrArray<T> array;
        for (int i = 0; i < n; ++i) array.append(T{});
        benchmark::DoNotOptimize(array.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

template <typename T>
void appendToVector(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        std::vector<T> array;
        for (int i = 0; i < n; ++i) array.push_back(T{});
        benchmark::DoNotOptimize(array.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(appendToPtrArray<void*>)->Range(64, 1 << 20);
BENCHMARK(appendToVector<void*>)->Range(64, 1 << 20);
BENCHMARK(appendToPtrArray<Vector3>)->Range(64, 1 << 20);
BENCHMARK(appendToVector<Vector3>)->Range(64, 1 << 20);

}  // namespace
