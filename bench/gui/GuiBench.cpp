// Start-up cost: building and showing the main window with an empty folder
// and with a directory of 1,000 safes, in one run, the main window alone and
// the program's whole start-up. With 1,000 safes the main window may take at
// most 1.3 times as long as with none.
//
// Opening a safe of 10,000 accounts, its grid filled and painted, beside
// reading that safe's file alone: opening may take at most twice as long.
//
// One keystroke in the search field of that opened safe (the matcher over every account,
// the grid refilled, the window painted) beside reading the safe's file once: the
// keystroke may take no longer.
//
// The program prints the ratios and ends with 1 when one is above its limit.
//
//   ./gui_bench   (offscreen unless QT_QPA_PLATFORM says otherwise)

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchData.h"
#include "app/QuillmarkU.h"
#include "bench/support/Ratios.h"
#include "dialogs/AccountDialog.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/SafeDialog.h"
#include "report/ReportWindow.h"
#include "state/AccountSearch.h"
#include "widgets/Application.h"
#include "widgets/StringGrid.h"

namespace {

// A folder of its own as the current directory for one benchmark.
class TBenchFolder {
 public:
  TBenchFolder() : previous_(QDir::currentPath()) {
    QDir::setCurrent(folder_.path());
    previousSettings_ = SetSettingsFileName(QDir(folder_.path()).filePath("Quillmrk.ini"));
  }
  ~TBenchFolder() {
    SetSettingsFileName(previousSettings_);
    QDir::setCurrent(previous_);
  }
  TBenchFolder(const TBenchFolder&) = delete;
  TBenchFolder& operator=(const TBenchFolder&) = delete;

 private:
  QTemporaryDir folder_;
  QString previous_;
  QString previousSettings_;
};

// A program starts with a clean heap; tidying up what the last window freed
// here keeps that work out of the next measured start.
void ReleaseFreedMemory() {
  malloc_trim(0);
}

void WriteSafes(int count) {
  QUILLMARKSARRAY safes;
  for (int i = 0; i < count; ++i) {
    SAFEENTRY safe;
    safe.SafeName = "Safe number " + std::to_string(i);
    safe.SafeOwner = "Owner " + std::to_string(i % 17);
    safe.FileName = "QMKBENCH.DAT";
    safe.Day = 1 + i % 28;
    safe.Month = 1 + i % 12;
    safe.Year = 2000 + i % 25;
    safe.SafePassword = "PASSWORD";
    safes.push_back(safe);
  }
  WriteSafesFile("QMKSAFES.DAT", safes);
}

// The main window alone, built and shown.
void BM_ShowMainWindow(benchmark::State& state) {
  TBenchFolder folder;
  const int safes = static_cast<int>(state.range(0));
  if (safes > 0) WriteSafes(safes);
  for (auto _ : state) {
    auto* window = new TfrmSafes();
    window->show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window->strgrdSafes);
    state.PauseTiming();
    delete window;
    QCoreApplication::processEvents();
    ReleaseFreedMemory();
    state.ResumeTiming();
  }
  state.counters["safes"] = safes;
}
// Start-ups take milliseconds, and this machine's speed changes for seconds at a
// time: many short repetitions, interleaved at random, put both sides of the
// ratio under the same conditions.
BENCHMARK(BM_ShowMainWindow)
    ->Arg(0)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.1)
    ->Repetitions(25);

// The program's whole start-up: the five windows created as main() creates
// them, and the main window shown.
void BM_StartProgram(benchmark::State& state) {
  TBenchFolder folder;
  const int safes = static_cast<int>(state.range(0));
  if (safes > 0) WriteSafes(safes);
  for (auto _ : state) {
    auto* window = new TfrmSafes();
    frmPasswordVerify = new TfrmPasswordVerify(window);
    frmAddSafe = new TfrmAddSafe(window);
    frmAddAccount = new TfrmAddAccount(window);
    frmReport = new TfrmReport(window);
    window->show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window->strgrdSafes);
    state.PauseTiming();
    delete window;
    frmPasswordVerify = nullptr;
    frmAddSafe = nullptr;
    frmAddAccount = nullptr;
    frmReport = nullptr;
    QCoreApplication::processEvents();
    ReleaseFreedMemory();
    state.ResumeTiming();
  }
  state.counters["safes"] = safes;
}
BENCHMARK(BM_StartProgram)
    ->Arg(0)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.1)
    ->Repetitions(25);

// A directory of one safe whose file holds count accounts of mixed lengths.
SAFEENTRY WriteBenchSafe(std::size_t count) {
  SAFEENTRY safe;
  safe.SafeName = "Bench";
  safe.SafeOwner = "Owner";
  safe.FileName = "QMKBENCH.DAT";
  safe.SafePassword = "PASSWORD";
  WriteSafesFile("QMKSAFES.DAT", {safe});
  WriteSafeFile("QMKBENCH.DAT", MakeAccounts(count));
  return safe;
}

// The main window with the bench safe open in it, as the opening slide leaves it.
TfrmSafes* OpenBenchSafe(const SAFEENTRY& safe) {
  auto* window = new TfrmSafes();
  window->show();
  window->pnlOpenedSafe->setEnabled(true);
  window->pnlSafes->hide();
  SetOpenedSafe(safe);
  QCoreApplication::processEvents();
  return window;
}

void CloseBenchWindow(TfrmSafes* window) {
  CloseOpenedSafe();
  delete window;
  QCoreApplication::processEvents();
  ReleaseFreedMemory();
}

// The reference: the safe's file read into a list of accounts, nothing shown.
void BM_ReadSafeFile(benchmark::State& state) {
  TBenchFolder folder;
  const auto count = static_cast<std::size_t>(state.range(0));
  WriteBenchSafe(count);
  SAFEINFOARRAY accounts;
  for (auto _ : state) {
    char flag = '0';
    std::string status;
    ReadSafeFile("QMKBENCH.DAT", flag, status, accounts, false);
    benchmark::DoNotOptimize(accounts.data());
  }
  if (accounts.size() != count) state.SkipWithError("the safe did not read back whole");
  state.counters["accounts"] = static_cast<double>(count);
}
BENCHMARK(BM_ReadSafeFile)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(9);

// Opening the safe: its file read into AccountList, the grid filled, the first
// account's details shown and the window painted. These are the steps of
// opening that grow with the safe (the password dialog and the slide before
// them do not); the sort box's handler takes the same path for the opened safe.
void BM_OpenSafe(benchmark::State& state) {
  TBenchFolder folder;
  const auto count = static_cast<std::size_t>(state.range(0));
  TfrmSafes* window = OpenBenchSafe(WriteBenchSafe(count));
  for (auto _ : state) {
    state.PauseTiming();
    AccountList.clear();
    window->ShowOpenedSafeInfo();  // the grid as a safe without accounts leaves it
    QCoreApplication::processEvents();
    state.ResumeTiming();
    window->chkbxSortedClick();
    QCoreApplication::processEvents();
  }
  if (AccountList.size() != count ||
      window->strgrdOpenedSafe->RowCount() != static_cast<int>(count) + 1) {
    state.SkipWithError("the grid does not list the whole safe");
  }
  state.counters["accounts"] = static_cast<double>(count);
  CloseBenchWindow(window);
}
BENCHMARK(BM_OpenSafe)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(9);

// One keystroke in the search field of the opened safe: every account matched, the grid
// refilled with the matches, the first one's details shown and the window painted. Each
// iteration types the next key of "login Éb", and starts again after the last.
void BM_SearchKeystroke(benchmark::State& state) {
  TBenchFolder folder;
  const auto count = static_cast<std::size_t>(state.range(0));
  TfrmSafes* window = OpenBenchSafe(WriteBenchSafe(count));
  window->chkbxSortedClick();  // reads the safe and lists it, as opening does
  QCoreApplication::processEvents();
  const QString typed = QStringLiteral("login \u00c9b");
  qsizetype keys = 0;
  for (auto _ : state) {
    keys = keys % typed.size() + 1;
    window->edtSearch->setText(typed.left(keys));
    QCoreApplication::processEvents();
  }
  const std::size_t found = TAccountSearch(window->edtSearch->text()).Matching(AccountList).size();
  if (AccountList.size() != count || window->strgrdOpenedSafe->RowCount() !=
                                         static_cast<int>(std::max<std::size_t>(found, 1)) + 1) {
    state.SkipWithError("the grid does not list what the search finds");
  }
  state.counters["accounts"] = static_cast<double>(count);
  CloseBenchWindow(window);
}
BENCHMARK(BM_SearchKeystroke)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  if (!InitializeInterleaved(argc, argv)) return 1;
  TRecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const TRatio window = PrintRatio(reporter, "Main window, 1,000 safes / none",
                                   "BM_ShowMainWindow/1000", "BM_ShowMainWindow/0", 1.3);
  PrintRatio(reporter, "Start-up, 1,000 safes / none", "BM_StartProgram/1000", "BM_StartProgram/0");
  const TRatio open = PrintRatio(reporter, "Opening a safe of 10,000 accounts / reading its file",
                                 "BM_OpenSafe/10000", "BM_ReadSafeFile/10000", 2.0);
  const TRatio keystroke =
      PrintRatio(reporter, "One search keystroke, 10,000 accounts / reading their file",
                 "BM_SearchKeystroke/10000", "BM_ReadSafeFile/10000", 1.0);
  const bool withinLimits = (!window.ran || window.wall <= 1.3) &&
                            (!open.ran || open.wall <= 2.0) &&
                            (!keystroke.ran || keystroke.wall <= 1.0);
  return withinLimits ? 0 : 1;
}
