// Reading and writing the directory and a large safe, each beside the container
// alone (DecryptToLines / EncryptToFile) on the same file or text, in the same run.

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include "BenchData.h"
#include "bench/support/Ratios.h"
#include "storage/QuillmarkFileAccessU.h"

namespace {

constexpr std::size_t kAccounts = 10000;
constexpr std::size_t kSafes = 1000;

struct TFiles {
  QTemporaryDir dir;
  std::string safeFile;
  std::string safesFile;
  std::string writeTarget;
  SAFEINFOARRAY accounts;
  std::string text;
  // The same size with the last account changed: a write of the other version always
  // replaces the file, as a write of the same bytes would not.
  SAFEINFOARRAY otherAccounts;
  std::string otherText;
};

TFiles& Files() {
  static TFiles files = [] {
    TFiles f;
    f.safeFile = f.dir.path().toStdString() + "/QMKBENCH.DAT";
    f.safesFile = f.dir.path().toStdString() + "/QMKSAFES.DAT";
    f.writeTarget = f.dir.path().toStdString() + "/QMKWRITE.DAT";
    f.accounts = MakeAccounts(kAccounts);
    f.text = SafeFileText(f.accounts);
    f.otherAccounts = f.accounts;
    char& letter = f.otherAccounts.back().Account.front();
    letter = letter == 'x' ? 'y' : 'x';
    f.otherText = SafeFileText(f.otherAccounts);
    WriteSafeFile(f.safeFile, f.accounts);
    // EncryptToFile is timed with the very text that WriteSafeFile stores.
    if (QFileInfo(QString::fromStdString(f.safeFile)).size() !=
        static_cast<qint64>(f.text.size() + 32)) {
      std::fprintf(stderr, "the safe file does not hold the benchmark's text\n");
      std::exit(1);
    }
    WriteSafesFile(f.safesFile, MakeSafes(kSafes));
    return f;
  }();
  return files;
}

void CheckStatus(benchmark::State& state, char flag) {
  if (flag != '0') state.SkipWithError("the file could not be read");
}

void BM_DecryptToLines_Safe(benchmark::State& state) {
  for (auto _ : state) {
    char flag = '?';
    std::string status;
    std::vector<std::string> lines;
    DecryptToLines(Files().safeFile, ContainerPassphrase(), flag, status, lines);
    CheckStatus(state, flag);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (Files().text.size() + 32)));
}

// Into a new array each time, or into one long-lived array as the application's
// AccountList is (emptied by the read, so its memory is used again).
void ReadSafe(benchmark::State& state, bool sort, bool longLivedList) {
  SAFEINFOARRAY accountList;
  for (auto _ : state) {
    char flag = '?';
    std::string status;
    SAFEINFOARRAY newList;
    SAFEINFOARRAY& accounts = longLivedList ? accountList : newList;
    ReadSafeFile(Files().safeFile, flag, status, accounts, sort);
    CheckStatus(state, flag);
    if (accounts.size() != kAccounts) state.SkipWithError("accounts lost");
    benchmark::DoNotOptimize(accounts.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (Files().text.size() + 32)));
}
void BM_ReadSafeFile_Unsorted(benchmark::State& state) {
  ReadSafe(state, false, false);
}
void BM_ReadSafeFile_Sorted(benchmark::State& state) {
  ReadSafe(state, true, false);
}
void BM_ReadSafeFile_Unsorted_AccountList(benchmark::State& state) {
  ReadSafe(state, false, true);
}
void BM_ReadSafeFile_Sorted_AccountList(benchmark::State& state) {
  ReadSafe(state, true, true);
}

void BM_EncryptToFile_Safe(benchmark::State& state) {
  bool other = false;
  for (auto _ : state) {
    EncryptToFile(other ? Files().otherText : Files().text, Files().writeTarget,
                  ContainerPassphrase());
    other = !other;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Files().text.size()));
}

void BM_WriteSafeFile(benchmark::State& state) {
  bool other = false;
  for (auto _ : state) {
    WriteSafeFile(Files().writeTarget, other ? Files().otherAccounts : Files().accounts);
    other = !other;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Files().text.size()));
}

void BM_DecryptToLines_Directory(benchmark::State& state) {
  for (auto _ : state) {
    char flag = '?';
    std::string status;
    std::vector<std::string> lines;
    DecryptToLines(Files().safesFile, ContainerPassphrase(), flag, status, lines);
    CheckStatus(state, flag);
    benchmark::DoNotOptimize(lines.data());
  }
}

void BM_ReadSafesFile(benchmark::State& state) {
  for (auto _ : state) {
    char flag = '?';
    std::string status;
    QUILLMARKSARRAY safes;
    ReadSafesFile(Files().safesFile, flag, status, safes);
    CheckStatus(state, flag);
    if (safes.size() != kSafes) state.SkipWithError("safes lost");
    benchmark::DoNotOptimize(safes.data());
  }
}

// Each side is measured several times, the repetitions of all benchmarks interleaved at
// random (see main), and compared by their medians: other work on a shared machine then
// disturbs both sides of a ratio alike.
void Register(const char* name, void (*function)(benchmark::State&), benchmark::TimeUnit unit) {
  RegisterRepeated(name, function, 9, 0.2, unit);
}

void RegisterAll() {
  Register("BM_DecryptToLines_Safe", BM_DecryptToLines_Safe, benchmark::kMillisecond);
  Register("BM_ReadSafeFile_Unsorted", BM_ReadSafeFile_Unsorted, benchmark::kMillisecond);
  Register("BM_ReadSafeFile_Sorted", BM_ReadSafeFile_Sorted, benchmark::kMillisecond);
  Register("BM_ReadSafeFile_Unsorted_AccountList", BM_ReadSafeFile_Unsorted_AccountList,
           benchmark::kMillisecond);
  Register("BM_ReadSafeFile_Sorted_AccountList", BM_ReadSafeFile_Sorted_AccountList,
           benchmark::kMillisecond);
  Register("BM_EncryptToFile_Safe", BM_EncryptToFile_Safe, benchmark::kMillisecond);
  Register("BM_WriteSafeFile", BM_WriteSafeFile, benchmark::kMillisecond);
  Register("BM_DecryptToLines_Directory", BM_DecryptToLines_Directory, benchmark::kMicrosecond);
  Register("BM_ReadSafesFile", BM_ReadSafesFile, benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Sorting follows the default locale; fix one that has real collation rules.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  if (!InitializeInterleaved(argc, argv)) return 1;
  RegisterAll();
  std::printf("safe file: %zu accounts, %zu bytes of text\n", kAccounts, Files().text.size());
  TRecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatio(reporter, "ReadSafeFile unsorted / DecryptToLines", "BM_ReadSafeFile_Unsorted",
             "BM_DecryptToLines_Safe", 1.5);
  PrintRatio(reporter, "  the same into a long-lived AccountList",
             "BM_ReadSafeFile_Unsorted_AccountList", "BM_DecryptToLines_Safe", 1.5);
  PrintRatio(reporter, "ReadSafeFile sorted / DecryptToLines", "BM_ReadSafeFile_Sorted",
             "BM_DecryptToLines_Safe", 3.0);
  PrintRatio(reporter, "  the same into a long-lived AccountList",
             "BM_ReadSafeFile_Sorted_AccountList", "BM_DecryptToLines_Safe", 3.0);
  PrintRatio(reporter, "WriteSafeFile / EncryptToFile", "BM_WriteSafeFile", "BM_EncryptToFile_Safe",
             1.5);
  PrintRatio(reporter, "ReadSafesFile / DecryptToLines (1,000 safes)", "BM_ReadSafesFile",
             "BM_DecryptToLines_Directory");
  benchmark::Shutdown();
  return 0;
}
