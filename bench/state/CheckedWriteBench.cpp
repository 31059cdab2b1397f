// Writing a safe of 1,000 accounts through the data folder, which first checks that the
// file on disk is still the version it last wrote (its metadata; its bytes only when the
// metadata changed) and remembers what it wrote, beside the write as it was before the
// check: the same container write with the same backup kept. One run, interleaved.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/storage/BenchData.h"
#include "bench/support/Ratios.h"
#include "state/Backups.h"
#include "state/DataFolder.h"
#include "storage/QuillmarkFileAccessU.h"
#include "storage/ReplacingWrites.h"

namespace {

constexpr std::size_t kAccounts = 1000;
constexpr int kKeep = 10;
constexpr const char* kFileName = "QMKBENCH.DAT";

// A data folder with the safe's file, and two versions of its accounts written in turn:
// a write of the bytes already there replaces nothing.
struct TTarget {
  QTemporaryDir dir;
  std::string path = QDir(dir.path()).filePath(kFileName).toStdString();
  SAFEINFOARRAY versions[2] = {MakeAccounts(kAccounts), MakeAccounts(kAccounts)};
  TTarget() {
    versions[1].back().Remarks += " changed";
    WriteSafeFile(path, versions[0]);
  }
};

void BM_WriteBeforeTheCheck(benchmark::State& state) {
  static TTarget target;
  // What the data folder did before each replacement until it checked the disk.
  const TBeforeReplace keepBackup = [](const std::string& fileName) {
    KeepBackup(QFile::decodeName(QByteArray::fromStdString(fileName)), kKeep);
  };
  std::size_t turn = 0;
  for (auto _ : state) {
    if (!WriteSafeFileResult(target.path, target.versions[++turn % 2], keepBackup).ok) {
      state.SkipWithError("the write failed");
    }
  }
}

void BM_WriteWithTheCheck(benchmark::State& state) {
  static TTarget target;
  static const std::unique_ptr<TDataFolder> folder = [] {
    auto claimed = std::make_unique<TDataFolder>(target.dir.path(), kKeep);
    SAFEINFOARRAY read;
    claimed->ReadAccounts(kFileName, read, false);
    return claimed;
  }();
  // The folder names its files relative to the current directory, as both programs do.
  QDir::setCurrent(target.dir.path());
  std::size_t turn = 0;
  for (auto _ : state) {
    const TAccountsWrite written = folder->WriteAccounts(kFileName, target.versions[++turn % 2]);
    if (!written.ok || written.merged) state.SkipWithError("the write failed or merged");
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (!InitializeInterleaved(argc, argv)) return 1;
  RegisterRepeated("BM_WriteBeforeTheCheck", BM_WriteBeforeTheCheck, 15, 0.3);
  RegisterRepeated("BM_WriteWithTheCheck", BM_WriteWithTheCheck, 15, 0.3);
  TRecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatio(reporter, "checked write / write before the check (1,000 accounts)",
             "BM_WriteWithTheCheck", "BM_WriteBeforeTheCheck", 1.1);
  benchmark::Shutdown();
  return 0;
}
