#pragma once
// Runs the registered benchmarks and prints, after the usual table, each benchmark's time
// as a ratio to its baseline in the same run:  ratio Publish/8 : DirectCalls/8 = 1.42
//
// Pairs are named in main: RatioReporter r({{"BM_Bus/8", "BM_Direct/8"}}); r.Run(argc, argv);
//
// Shared machines are noisy: unless the command line says otherwise, every benchmark runs five
// times and the ratio is taken between medians.
//
// A benchmark that times both sides itself, interleaved in each iteration, reports a "ratio"
// counter; the reporter prints its median (or its one run's) too:  ratio BM_X/8 = 1.07

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench_support {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs) : pairs_(std::move(pairs)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      const bool single = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
      if (!single && r.aggregate_name != "median") continue;
      const std::string name = single ? r.benchmark_name() : r.run_name.str();
      times_[name] = r.GetAdjustedRealTime();
      if (auto c = r.counters.find("ratio"); c != r.counters.end()) counterRatios_[name] = c->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  int Run(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    bool repetitions_given = false;
    for (int i = 1; i < argc; ++i)
      if (std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0) repetitions_given = true;
    static char kRepetitions[] = "--benchmark_repetitions=5";
    static char kAggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    if (!repetitions_given) {
      args.push_back(kRepetitions);
      args.push_back(kAggregatesOnly);
    }
    argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(this);
    bool missing = false;
    for (const auto& [what, baseline] : pairs_) {
      auto a = times_.find(what), b = times_.find(baseline);
      if (a == times_.end() || b == times_.end() || b->second <= 0) {
        missing = true;
        continue;
      }
      std::printf("ratio %s : %s = %.2f\n", what.c_str(), baseline.c_str(), a->second / b->second);
    }
    for (const auto& [what, ratio] : counterRatios_) std::printf("ratio %s = %.3f\n", what.c_str(), ratio);
    benchmark::Shutdown();
    return missing && pairs_.size() == 0 ? 1 : 0;
  }

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
  std::map<std::string, double> times_;
  std::map<std::string, double> counterRatios_;
};

}  // namespace bench_support
