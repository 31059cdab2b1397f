#include "bench/support/Ratios.h"

#include <algorithm>
#include <cstdio>

namespace {

double MedianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

void TRecordingReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    std::string name = run.run_name.function_name;
    if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
    // In seconds, whatever unit the benchmark shows.
    const double toSeconds = 1 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    const std::pair<double, double> times{run.GetAdjustedRealTime() * toSeconds,
                                          run.GetAdjustedCPUTime() * toSeconds};
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
      medians_[name] = times;
    } else if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
      repetitions_[name].push_back(times);
    }
  }
  ConsoleReporter::ReportRuns(runs);
}

bool TRecordingReporter::Ran(const std::string& name) const {
  return medians_.count(name) != 0 || repetitions_.count(name) != 0;
}

std::pair<double, double> TRecordingReporter::Median(const std::string& name) const {
  const auto median = medians_.find(name);
  if (median != medians_.end()) return median->second;
  // A single repetition, or a program that reports them all: their median.
  std::vector<double> wall;
  std::vector<double> cpu;
  for (const auto& [w, c] : repetitions_.at(name)) {
    wall.push_back(w);
    cpu.push_back(c);
  }
  return {MedianOf(wall), MedianOf(cpu)};
}

TRatio PrintRatio(const TRecordingReporter& reporter, const std::string& what,
                  const std::string& over, const std::string& under, double limit) {
  if (!reporter.Ran(over) || !reporter.Ran(under)) return {};
  const auto [overWall, overCpu] = reporter.Median(over);
  const auto [underWall, underCpu] = reporter.Median(under);
  const TRatio ratio{true, overWall / underWall, overCpu / underCpu};
  std::printf("%-56s %5.2f wall-clock, %5.2f processor", what.c_str(), ratio.wall, ratio.cpu);
  if (limit > 0) {
    std::printf("  (limit %.1f) %s", limit,
                ratio.wall <= limit && ratio.cpu <= limit ? "ok" : "OVER");
  }
  std::printf("\n");
  return ratio;
}

bool InitializeInterleaved(int argc, char** argv) {
  std::vector<char*> arguments(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + 1, interleave);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  return !benchmark::ReportUnrecognizedArguments(count, arguments.data());
}

void RegisterRepeated(const char* name, void (*function)(benchmark::State&), int repetitions,
                      double minTime, benchmark::TimeUnit unit) {
  benchmark::RegisterBenchmark(name, function)
      ->Unit(unit)
      ->Repetitions(repetitions)
      ->MinTime(minTime)
      ->ReportAggregatesOnly(true);
}
