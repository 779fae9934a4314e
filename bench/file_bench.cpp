// Line reading: AFile::readLine, which every text reader calls once per line, against
// std::getline on a std::ifstream, over the same generated file of about 40 MB.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "core/a_file.h"
#include "platform/temp_file.h"

namespace {

// A file of keyword-text-like lines (4 to 120 bytes, LF ends) made once for all runs.
class LineFile {
  public:
    LineFile() : temp_(std::string(), "tolbrent-bench-") {
        std::mt19937 random(12345);
        std::uniform_int_distribution<int> length(4, 120);
        std::uniform_int_distribution<int> letter('a', 'z');
        std::string chunk;
        while (bytes_ < kTargetBytes) {
            chunk.clear();
            for (int line = 0; line < 1000; ++line) {
                int n = length(random);
                for (int i = 0; i < n; ++i)
                    chunk += i % 9 == 8 ? ' ' : char(letter(random));
                chunk += '\n';
                ++lines_;
            }
            bytes_ += int64_t(chunk.size());
            if (write(temp_.fd(), chunk.data(), chunk.size()) != ssize_t(chunk.size())) {
                std::perror("LineFile");
                break;
            }
        }
        temp_.closeFile();
    }

    const std::string& path() const { return temp_.path(); }
    int64_t bytes() const { return bytes_; }
    int64_t lines() const { return lines_; }

  private:
    static constexpr int64_t kTargetBytes = 40 << 20;
    platform::TempFile temp_;
    int64_t bytes_ = 0;
    int64_t lines_ = 0;
};

const LineFile& lineFile() {
    static LineFile file;
    return file;
}

void BM_AFileReadLine(benchmark::State& state) {
    const LineFile& file = lineFile();
    APath path(file.path().c_str());
    char buf[4097];
    int64_t lines = 0;
    for (auto _ : state) {
        AFile in(path);
        if (in.openRead(512000) != 0) {
            state.SkipWithError("cannot open the line file");
            return;
        }
        lines = 0;
        while (in.readLine(buf, 4096) > 0)
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    if (lines != file.lines()) state.SkipWithError("line count differs");
    state.SetBytesProcessed(state.iterations() * file.bytes());
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_AFileReadLine)->Unit(benchmark::kMillisecond);

void BM_IfstreamGetline(benchmark::State& state) {
    const LineFile& file = lineFile();
    std::string line;
    int64_t lines = 0;
    for (auto _ : state) {
        std::ifstream in(file.path(), std::ios::binary);
        lines = 0;
        while (std::getline(in, line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    if (lines != file.lines()) state.SkipWithError("line count differs");
    state.SetBytesProcessed(state.iterations() * file.bytes());
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_IfstreamGetline)->Unit(benchmark::kMillisecond);

}  // namespace
