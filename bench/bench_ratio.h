#pragma once
// Our code beside a reference in one benchmark program: a benchmark named ".../ours..." is paired
// with the one named the same with "reference" in place of "ours" (or, for variants such as
// ".../ours_1_thread", with the plain ".../reference"), and after the usual table the
// program prints, for each pair, reference time / our time (real time per iteration): above 1
// means ours is faster. Programs that use it define main as runWithRatios (argc, argv).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchratio {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With --benchmark_repetitions the median stands for the pair (it comes after the single
        // runs, which are then not reported with --benchmark_report_aggregates_only).
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            const std::string name = run.run_name.str();
            if (!times_.count(name)) order_.push_back(name);
            times_[name] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        bool header = false;
        for (const std::string& name : order_) {
            const size_t at = name.find("/ours");
            if (at == std::string::npos) continue;
            std::string partner = name;
            partner.replace(at, 5, "/reference");
            auto ref = times_.find(partner);
            if (ref == times_.end()) {
                // Variants of ours ("/ours_1_thread/...") share the one reference.
                const size_t rest = name.find('/', at + 1);
                ref = times_.find(name.substr(0, at) + "/reference" +
                                  (rest == std::string::npos ? "" : name.substr(rest)));
            }
            if (ref == times_.end() || !(times_[name] > 0.0)) continue;
            if (!header) {
                std::printf("\n%-64s %10s\n", "reference time / our time", "ratio");
                header = true;
            }
            std::printf("%-64s %10.2f\n", name.c_str(), ref->second / times_[name]);
        }
        std::fflush(stdout);
    }

  private:
    std::map<std::string, double> times_;
    std::vector<std::string> order_;
};

inline int runWithRatios(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchratio
