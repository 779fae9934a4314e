// Appending to the program's growable array against std::vector, for pointers and for small
// records, from a few elements to a million.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_ratio.h"
#include "core/arrays.h"

namespace {

template <typename T>
void appendToPtrArray(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        PtrArray<T> array;
        for (int i = 0; i < n; ++i)
            array.append(T{});
        benchmark::DoNotOptimize(array.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

template <typename T>
void appendToVector(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        std::vector<T> array;
        for (int i = 0; i < n; ++i)
            array.push_back(T{});
        benchmark::DoNotOptimize(array.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Growing by setCount in steps, as the mesh builders size their arrays, against resize.
void growPtrArrayByCount(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        PtrArray<Vector3> array;
        for (int i = 1; i <= n; i += 7)
            array.setCount(i);
        benchmark::DoNotOptimize(array.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void growVectorByCount(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        std::vector<Vector3> array;
        for (int i = 1; i <= n; i += 7)
            array.resize(size_t(i));
        benchmark::DoNotOptimize(array.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void registerAll() {
    auto sizes = [](benchmark::internal::Benchmark* b) {
        for (int n : {64, 4096, 1 << 16, 1 << 20})
            b->Arg(n);
    };
    benchmark::RegisterBenchmark("append_pointer/ours", appendToPtrArray<void*>)->Apply(sizes);
    benchmark::RegisterBenchmark("append_pointer/reference", appendToVector<void*>)->Apply(sizes);
    benchmark::RegisterBenchmark("append_vector3/ours", appendToPtrArray<Vector3>)->Apply(sizes);
    benchmark::RegisterBenchmark("append_vector3/reference", appendToVector<Vector3>)
        ->Apply(sizes);
    benchmark::RegisterBenchmark("set_count_vector3/ours", growPtrArrayByCount)->Apply(sizes);
    benchmark::RegisterBenchmark("set_count_vector3/reference", growVectorByCount)->Apply(sizes);
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    return benchratio::runWithRatios(argc, argv);
}
