#pragma once

// What the benchmark programs share: their start with the repetitions interleaved, and the
// ratios of two benchmarks' medians printed after the table, by wall-clock and by
// processor time (the latter is steadier on a shared machine).

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// Keeps the median time per iteration of every benchmark, by name and argument
// ("BM_Read" or "BM_Read/1000"): the median of its repetitions that the library reports,
// or of the repetitions themselves. The console output stays as usual.
class TRecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;

  bool Ran(const std::string& name) const;
  // Wall-clock and processor seconds.
  std::pair<double, double> Median(const std::string& name) const;

 private:
  std::map<std::string, std::pair<double, double>> medians_;
  std::map<std::string, std::vector<std::pair<double, double>>> repetitions_;
};

struct TRatio {
  bool ran = false;  // false when one of the two did not run (filtered out)
  double wall = 0;
  double cpu = 0;
};

// Prints "what  W wall-clock, C processor", with "(limit L) ok" or "OVER" when a limit is
// given, and returns the ratio of over's medians to under's.
TRatio PrintRatio(const TRecordingReporter& reporter, const std::string& what,
                  const std::string& over, const std::string& under, double limit = 0);

// Initializes Google Benchmark with the repetitions of all benchmarks in random order, so
// that other work on the machine disturbs both sides of a ratio alike (a later argument
// may turn it off). False, after saying so, on an argument it does not know.
bool InitializeInterleaved(int argc, char** argv);

// Registers a benchmark measured repetitions times, each run at least minTime seconds, and
// reported by its aggregates: each side of a ratio is compared by its median.
void RegisterRepeated(const char* name, void (*function)(benchmark::State&), int repetitions,
                      double minTime, benchmark::TimeUnit unit = benchmark::kMillisecond);
