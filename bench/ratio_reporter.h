#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velmora::bench {

// The reporter the command line asks for (the console table, or --benchmark_format=json), keeping each case's time per iteration for the ratios a benchmark prints last. Beside
// JSON the ratios go to stderr, so that stdout stays one document. With
// --benchmark_repetitions the median of a case's runs stands for it.
class RatioReporter : public benchmark::BenchmarkReporter {
 public:
  // Reads --benchmark_format before benchmark::Initialize takes it out of argv.
  RatioReporter(int argc, char** argv) {
    std::string format = "console";
    for (int i = 1; i < argc; ++i) {
      constexpr const char* kFlag = "--benchmark_format=";
      if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) == 0) format = argv[i] + std::strlen(kFlag);
    }
    if (format == "json") {
      inner_ = std::make_unique<benchmark::JSONReporter>();
    } else {
      inner_ = std::make_unique<benchmark::ConsoleReporter>();
      console_ = true;
    }
  }

  bool ReportContext(const Context& context) override { return inner_->ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    inner_->ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      // The case's name and arguments, without the iteration count or time kind it ran with.
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (run.run_type == Run::RT_Iteration && !medians_.count(name)) {
        seconds_[name] = seconds;
      } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        seconds_[name] = seconds;
        medians_.insert(name);
      }
    }
  }
  void Finalize() override { inner_->Finalize(); }

  // Seconds per iteration of the case, 0 when it did not run.
  double seconds(const std::string& name) const {
    const auto found = seconds_.find(name);
    return found == seconds_.end() ? 0 : found->second;
  }
  // Where the ratios go.
  std::FILE* ratioStream() const { return console_ ? stdout : stderr; }

 private:
  std::unique_ptr<benchmark::BenchmarkReporter> inner_;
  bool console_ = false;
  std::map<std::string, double> seconds_;
  std::set<std::string> medians_;
};

}  // namespace velmora::bench
