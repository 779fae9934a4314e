// Line reading: AFile::readLine, which every text reader calls once per line, against
// std::getline on a std::ifstream, over the same generated file of about 40 MB. Folder listing:
// a folder of 2,000 files visited entry by entry (getFolderEntry) and from one listing.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "core/a_file.h"
#include "core/a_path.h"
#include "core/folders.h"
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

// ---------------------------------------------------------------------------- folder listing

namespace {

// A folder of 2,000 empty swatch-like files, made once for all runs and removed at exit.
class ManyFilesFolder {
  public:
    static constexpr int kFiles = 2000;
    ManyFilesFolder() {
        char pattern[] = "/tmp/tolbrent-bench-folder-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::perror("ManyFilesFolder");
            return;
        }
        path_ = pattern;
        for (int i = 0; i < kFiles; ++i) {
            const std::string file = path_ + "/Swatch " + std::to_string(i) + ".vqm";
            if (FILE* f = std::fopen(file.c_str(), "w")) std::fclose(f);
        }
    }
    ~ManyFilesFolder() {
        for (const std::string& name : listFolderEntryNames(APath(path_.c_str())))
            if (name != "." && name != "..") unlink((path_ + "/" + name).c_str());
        rmdir(path_.c_str());
    }
    APath path() const { return APath(path_.c_str()); }

  private:
    std::string path_;
};

const ManyFilesFolder& manyFilesFolder() {
    static const ManyFilesFolder folder;
    return folder;
}

// Every entry asked for by its number: each call reads the folder from its start.
void BM_FolderEntriesOneByOne(benchmark::State& state) {
    const APath folder = manyFilesFolder().path();
    for (auto _ : state) {
        int count = 0;
        for (int n = 1; getFolderEntry(folder, n); ++n)
            ++count;
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_FolderEntriesOneByOne)->Unit(benchmark::kMillisecond);

// The same entries from one listing, each made a path as the callers do.
void BM_FolderEntriesListedOnce(benchmark::State& state) {
    const APath folder = manyFilesFolder().path();
    for (auto _ : state) {
        int count = 0;
        for (const std::string& name : listFolderEntryNames(folder)) {
            APath entry(folder);
            entry.appendName(name.c_str());
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_FolderEntriesListedOnce)->Unit(benchmark::kMillisecond);

}  // namespace
