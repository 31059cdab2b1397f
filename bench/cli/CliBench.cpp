// quillmark-cli check and export on 100 safes of 1,000 accounts each, beside reading the
// same files with the storage readers alone; all three in one run, so their ratios hold
// on a shared, noisy machine.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <string>

#include "storage/QuillmarkFileAccessU.h"

namespace {

constexpr int kSafes = 100;
constexpr int kAccounts = 1000;

std::string SafeFileName(int index) {
  std::string name = "QMK";
  for (int i = 0, n = index; i < 5; ++i, n /= 26) name += static_cast<char>('A' + n % 26);
  return name + ".DAT";
}

// The data folder, made once for all benchmarks.
class TBenchFolder {
 public:
  TBenchFolder() {
    QUILLMARKSARRAY safes;
    for (int s = 0; s < kSafes; ++s) {
      SAFEENTRY safe;
      safe.SafeName = "Safe " + std::to_string(s);
      safe.SafeOwner = "Owner";
      safe.FileName = SafeFileName(s);
      safe.SafePassword = "PASSWORD";
      safe.Day = 1;
      safe.Month = 2;
      safe.Year = 2024;
      safes.push_back(safe);
      SAFEINFOARRAY accounts;
      for (int a = 0; a < kAccounts; ++a) {
        const std::string n = std::to_string(a);
        accounts.push_back({"Account " + n, "user" + n + "@example.com", "pw-" + n + "-xyzzy",
                            "https://site" + n + ".example.com/login", 3, 4, 2023,
                            "remarks for account " + n});
      }
      WriteSafeFile(Path(safe.FileName), accounts);
    }
    WriteSafesFile(Path("QMKSAFES.DAT"), safes);
    for (int s = 0; s < kSafes; ++s) passwords_ += "password\n";
  }

  std::string Path(const std::string& name) const {
    return QDir(dir_.path()).filePath(QString::fromStdString(name)).toStdString();
  }
  QString Folder() const { return dir_.path(); }
  const std::string& Passwords() const { return passwords_; }

 private:
  QTemporaryDir dir_;
  std::string passwords_;
};

const TBenchFolder& Folder() {
  static const TBenchFolder folder;
  return folder;
}

void RunCli(benchmark::State& state, const QStringList& args, const std::string& input) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("QUILLMARK_PASSPHRASE"));
  env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
  process.setProcessEnvironment(env);
  process.setStandardOutputFile(QProcess::nullDevice());  // the pipe would measure this reader
  process.start(QStringLiteral(QMK_CLI_PROGRAM),
                QStringList{QStringLiteral("--data"), Folder().Folder()} + args);
  process.write(input.data(), static_cast<qint64>(input.size()));
  process.closeWriteChannel();
  process.waitForFinished(-1);
  if (process.exitCode() != 0) state.SkipWithError("quillmark-cli failed");
}

void BM_StorageReadersAlone(benchmark::State& state) {
  const TBenchFolder& folder = Folder();
  for (auto _ : state) {
    QUILLMARKSARRAY safes;
    ReadSafesFileResult(folder.Path("QMKSAFES.DAT"), safes);
    std::size_t total = 0;
    for (const SAFEENTRY& safe : safes) {
      SAFEINFOARRAY accounts;
      ReadSafeFileResult(folder.Path(safe.FileName), accounts, false);
      total += accounts.size();
    }
    if (total != static_cast<std::size_t>(kSafes) * kAccounts) state.SkipWithError("short read");
  }
}

void BM_CliCheck(benchmark::State& state) {
  Folder();
  for (auto _ : state) RunCli(state, {QStringLiteral("check")}, {});
}

// To standard output: the program's own work, without the flush of a file to disk.
void BM_CliExportToStdout(benchmark::State& state) {
  Folder();
  for (auto _ : state) RunCli(state, {QStringLiteral("export")}, Folder().Passwords());
}

// To a file, replaced atomically: flushed to disk before it is renamed into place.
void BM_CliExport(benchmark::State& state) {
  const QString output = QDir(QDir::tempPath()).filePath(QStringLiteral("qmk-cli-bench.csv"));
  Folder();
  for (auto _ : state) {
    RunCli(state, {QStringLiteral("export"), QStringLiteral("--output"), output},
           Folder().Passwords());
  }
  QFile::remove(output);
}

BENCHMARK(BM_StorageReadersAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliCheck)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliExportToStdout)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliExport)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
