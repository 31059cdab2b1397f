// The report window's work: building the report and laying it out in the view.
//
// The report of a safe of 10,000 accounts beside reading that safe's file, and
// the report of a safe whose one URL is 2,000,000 characters without a place to
// break a line beside one of 200,000, in one run. The work must grow in
// proportion to the safe's text: ten times the URL may take at most 12 times as
// long. The program prints both ratios and ends with 1 when the second is above
// its limit.
//
// Repetitions run interleaved at random, so both sides of a ratio meet the
// same load on this shared machine.
//
//   QT_QPA_PLATFORM=offscreen ./report_bench

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchData.h"
#include "bench/support/Ratios.h"
#include "report/ReportWindow.h"
#include "state/ApplicationState.h"
#include "widgets/Application.h"

namespace {

constexpr int kManyAccounts = 10000;
constexpr int kShortUrl = 200000;
constexpr int kLongUrl = 2000000;

// The reference: the safe's file read into a list of accounts, nothing shown.
void BM_ReadSafeFile(benchmark::State& state) {
  QTemporaryDir folder;
  const std::string file = QDir(folder.path()).filePath("QMKBENCH.DAT").toStdString();
  const auto count = static_cast<std::size_t>(state.range(0));
  WriteSafeFile(file, MakeAccounts(count));
  SAFEINFOARRAY accounts;
  for (auto _ : state) {
    char flag = '0';
    std::string status;
    ReadSafeFile(file, flag, status, accounts, false);
    benchmark::DoNotOptimize(accounts.data());
  }
  if (accounts.size() != count) state.SkipWithError("the safe did not read back whole");
}
BENCHMARK(BM_ReadSafeFile)
    ->Arg(kManyAccounts)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5);

// As the report command does it: the report built, the window shown and the
// whole report laid out in the view and painted.
void TimeReport(benchmark::State& state, const SAFEINFOARRAY& accounts) {
  SAFEENTRY safe;
  safe.SafeName = "Bench";
  safe.SafeOwner = "Owner";
  safe.FileName = "QMKBENCH.DAT";
  SetOpenedSafe(safe);
  AccountList = accounts;
  PrintPasswordSetting = true;
  auto* report = new TfrmReport;
  report->show();
  QCoreApplication::processEvents();
  QTextDocument* document = report->reReport->document();
  for (auto _ : state) {
    report->CreateReport();
    QCoreApplication::processEvents();
    // Whatever the document left for later is laid out now.
    benchmark::DoNotOptimize(document->documentLayout()->documentSize());
    benchmark::DoNotOptimize(document->documentLayout()->blockBoundingRect(document->lastBlock()));
    report->reReport->viewport()->repaint();
  }
  if (document->blockCount() < 3 + 5 * static_cast<int>(accounts.size()) ||
      document->documentLayout()->documentSize().height() <= 0) {
    state.SkipWithError("the report does not hold the whole safe");
  }
  delete report;
  AccountList.clear();
  QCoreApplication::processEvents();
  malloc_trim(0);
}

void BM_ReportManyAccounts(benchmark::State& state) {
  TimeReport(state, MakeAccounts(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_ReportManyAccounts)
    ->Arg(kManyAccounts)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5);

// One account whose URL is letters alone, so a line can break only inside it.
void BM_ReportLongUrl(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  SAFEINFO account{"Long", "user", "password", std::string(length, 'x'), 1, 2, 2024, ""};
  for (std::size_t i = 0; i < length; ++i) account.URL[i] = static_cast<char>('a' + i % 26);
  TimeReport(state, {account});
}
BENCHMARK(BM_ReportLongUrl)
    ->Arg(kShortUrl)
    ->Arg(kLongUrl)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  if (!InitializeInterleaved(argc, argv)) return 1;
  TRecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const std::string many = std::to_string(kManyAccounts);
  PrintRatio(reporter, "Report of 10,000 accounts / reading their safe file",
             "BM_ReportManyAccounts/" + many, "BM_ReadSafeFile/" + many);
  const TRatio url = PrintRatio(reporter, "Report with a 2,000,000-character URL / 200,000",
                                "BM_ReportLongUrl/" + std::to_string(kLongUrl),
                                "BM_ReportLongUrl/" + std::to_string(kShortUrl), 12.0);
  return !url.ran || url.wall <= 12.0 ? 0 : 1;
}
