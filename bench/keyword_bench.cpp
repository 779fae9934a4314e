// Keyword text speed: reading and writing a generated file of some 30 MB of nested blocks with
// numbers, quoted strings, indexed blocks and hexadecimal lines, from memory and from a file.
// Rates are in bytes of keyword text per second. The read figures include making the objects
// (some 120,000 nodes and items), which is mostly allocation: tokenizing alone runs at several
// hundred MB/s. Each round frees the objects it read, and glibc gives the freed top of the heap
// back to the system, so the next round faults its pages in again; on machines where a fresh page
// is expensive that dominates the read figures (run with
// GLIBC_TUNABLES=glibc.malloc.trim_threshold=4000000000 to see the figures without it). The
// file reader's 512000-byte buffer, mapped and unmapped once per read, raises glibc's dynamic
// thresholds, which is why the file figure is above the memory figure. The counter allocs_per_pass
// is the number of C allocator calls per pass over the text (for reading, the objects' own
// allocations included: about four per node).

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "bench/allocation_count.h"
#include "core/a_file_io.h"
#include "core/mem_cmd_io.h"
#include "tests/support/keyword_test_objects.h"

namespace {

// A holder of 2000 top-level nodes, each with 60 children that hold one indexed item.
KwHolder& sampleHolder() {
    static KwHolder* holder = [] {
        auto* h = new KwHolder;
        h->version = 6;
        uint32_t seed = 12345;
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        for (int i = 0; i < 2000; ++i) {
            auto* top = new KwNode;
            top->name = ("Top level node " + std::to_string(i)).c_str();
            top->value = i * 0.25;
            for (int j = 0; j < 60; ++j) {
                auto* child = new KwNode;
                child->name =
                    ("child \"" + std::to_string(j) + "\" of " + std::to_string(i)).c_str();
                child->value = double(next() % 100000) / 997.0;
                child->flag = j % 2;
                child->count = int(next() % 1000);
                child->position = {double(next() % 1000) / 7, -double(next() % 1000) / 3, 1.5};
                child->color[0] = float(next() % 256) / 255.0f;
                child->seed = next();
                if (j % 10 == 0) {
                    for (int b = 0; b < 24; ++b)
                        child->hex.append(uint8_t(next()));
                }
                auto* item = new KwItem(j);
                item->weight = double(next() % 5000) / 13.0;
                child->items.append(item);
                top->children.append(child);
            }
            h->nodes.append(top);
        }
        return h;
    }();
    return *holder;
}

const std::string& sampleText() {
    static const std::string text = [] {
        GlobalMemBlock block;
        MemCmdIO io(&sampleHolder());
        io.setOutputBlock(&block);
        sampleHolder().writeCommands(io);
        return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
    }();
    return text;
}

// The sample written to a temporary file, removed at exit.
char sampleFileName[] = "/tmp/keyword-bench-XXXXXX";

const char* sampleFile() {
    static const bool made = [] {
        int fd = mkstemp(sampleFileName);
        if (fd < 0) return false;
        const std::string& text = sampleText();
        bool whole = write(fd, text.data(), text.size()) == ssize_t(text.size());
        close(fd);
        std::atexit([] { unlink(sampleFileName); });
        return whole;
    }();
    return made ? sampleFileName : "";
}

// Allocator calls per iteration since `before`.
void countAllocations(benchmark::State& state, uint64_t before) {
    state.counters["allocs_per_pass"] =
        double(allocationcount::now() - before) / double(std::max<int64_t>(state.iterations(), 1));
}

void readAll(CommandIO& io) {
    while (io.runOneCommand() == 0) {
    }
}

void BM_TokenizeMemory(benchmark::State& state) {
    const std::string& text = sampleText();
    char token[256];
    const uint64_t allocationsBefore = allocationcount::now();
    for (auto _ : state) {
        MemCmdIO io(nullptr);
        io.setInputBytes(text.data(), int64_t(text.size()));
        int64_t tokens = 0;
        while (io.readToken(token, sizeof token) >= 0)
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    countAllocations(state, allocationsBefore);
}

void BM_ReadMemory(benchmark::State& state) {
    const std::string& text = sampleText();
    const uint64_t allocationsBefore = allocationcount::now();
    for (auto _ : state) {
        KwHolder holder;
        MemCmdIO io(&holder);
        io.setInputBytes(text.data(), int64_t(text.size()));
        readAll(io);
        benchmark::DoNotOptimize(holder.nodes.count());
        state.PauseTiming();  // freeing the objects is not reading
        holder.nodes.deleteAll();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    countAllocations(state, allocationsBefore);
}

void BM_ReadFile(benchmark::State& state) {
    const char* path = sampleFile();
    const uint64_t allocationsBefore = allocationcount::now();
    for (auto _ : state) {
        KwHolder holder;
        AFileIO io(&holder);
        if (io.openInputFile(APath(path)) != 0) {
            state.SkipWithError("cannot open the sample file");
            break;
        }
        readAll(io);
        benchmark::DoNotOptimize(holder.nodes.count());
        state.PauseTiming();
        holder.nodes.deleteAll();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sampleText().size()));
    countAllocations(state, allocationsBefore);
}

void BM_WriteMemory(benchmark::State& state) {
    KwHolder& holder = sampleHolder();
    int64_t written = 0;
    const uint64_t allocationsBefore = allocationcount::now();
    for (auto _ : state) {
        GlobalMemBlock block;
        MemCmdIO io(&holder);
        io.setOutputBlock(&block);
        holder.writeCommands(io);
        written = io.outputEnd();
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * written);
    countAllocations(state, allocationsBefore);
}

void BM_WriteFile(benchmark::State& state) {
    KwHolder& holder = sampleHolder();
    char name[] = "/tmp/keyword-bench-out-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) {
        state.SkipWithError("cannot make a temporary file");
        return;
    }
    close(fd);
    const uint64_t allocationsBefore = allocationcount::now();
    for (auto _ : state) {
        AFile file(name);
        file.create();
        AFileIO io(&holder);
        io.attachOutputFile(&file);
        holder.writeCommands(io);
        file.close();
    }
    unlink(name);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sampleText().size()));
    countAllocations(state, allocationsBefore);
}

}  // namespace

BENCHMARK(BM_TokenizeMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFile)->Unit(benchmark::kMillisecond);
