// One keystroke of a search over a safe of 10,000 accounts beside reading that safe's
// file once, in the same run: the window filters its list on every key typed.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "bench/storage/BenchData.h"
#include "bench/support/Ratios.h"
#include "state/AccountSearch.h"
#include "storage/QuillmarkFileAccessU.h"

namespace {

constexpr std::size_t kAccounts = 10000;

struct TSafe {
  QTemporaryDir dir;
  std::string file = dir.path().toStdString() + "/QMKBENCH.DAT";
  SAFEINFOARRAY accounts = MakeAccounts(kAccounts);
  TSafe() { WriteSafeFile(file, accounts); }
};

TSafe& Safe() {
  static TSafe safe;
  return safe;
}

void BM_ReadSafeFile(benchmark::State& state) {
  TSafe& safe = Safe();
  for (auto _ : state) {
    char flag = '?';
    std::string status;
    SAFEINFOARRAY accounts;
    ReadSafeFile(safe.file, flag, status, accounts, false);
    if (flag != '0' || accounts.size() != kAccounts) state.SkipWithError("the safe was not read");
    benchmark::DoNotOptimize(accounts.data());
  }
}

// What the keys of "login Ab" give, one search each; a keystroke is one of them.
void BM_SearchKeystroke(benchmark::State& state) {
  TSafe& safe = Safe();
  const QString typed = QStringLiteral("login \u00c9b");
  std::size_t found = 0;
  for (auto _ : state) {
    for (qsizetype keys = 1; keys <= typed.size(); ++keys) {
      found += TAccountSearch(typed.left(keys)).Matching(safe.accounts).size();
    }
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations() * typed.size());
  state.counters["per_keystroke"] =
      benchmark::Counter(static_cast<double>(state.iterations() * typed.size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (!InitializeInterleaved(argc, argv)) return 1;
  RegisterRepeated("BM_ReadSafeFile", BM_ReadSafeFile, 9, 0.2);
  RegisterRepeated("BM_SearchKeystroke", BM_SearchKeystroke, 9, 0.2);
  TRecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // A run of BM_SearchKeystroke is the eight keystrokes of "login Eb".
  const TRatio ratio =
      PrintRatio(reporter, "8 keystrokes' searches / ReadSafeFile (10,000 accounts)",
                 "BM_SearchKeystroke", "BM_ReadSafeFile");
  if (ratio.ran) {
    std::printf("one keystroke / ReadSafeFile: %.3f wall-clock, %.3f processor (limit 1.0) %s\n",
                ratio.wall / 8, ratio.cpu / 8, ratio.cpu / 8 <= 1.0 ? "ok" : "OVER");
  }
  benchmark::Shutdown();
  return 0;
}
