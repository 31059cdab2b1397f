// Writing a safe of 1,000 accounts with backups kept (a hard link and a pruning per write)
// beside EncryptToFile of the same text without them, over the same existing file.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "state/Backups.h"
#include "storage/QuillmarkFileAccessU.h"
#include "storage/ReplacingWrites.h"

namespace {

constexpr int kAccounts = 1000;
constexpr int kKeep = 10;

// A safe's text of kAccounts lines of a typical length.
std::string SafeText() {
  std::string text = "QMKVERSION 2\r\n";
  for (int i = 0; i < kAccounts; ++i) {
    text += "Account " + std::to_string(i) + std::string(30, ' ') + "~user" + std::to_string(i) +
            std::string(20, ' ') + "~password" + std::string(10, ' ') +
            "~https://example.com/login" + std::string(40, ' ') + "~01~02~2024~remarks\r\n";
  }
  return text;
}

std::string OtherVersion(std::string text) {
  text[text.size() - 3] ^= 1;  // a letter of the last remarks
  return text;
}

struct TTarget {
  QTemporaryDir dir;
  std::string file = QDir(dir.path()).filePath("QMK00001.DAT").toStdString();
  // Two versions of one size, written in turn: a write of the same bytes replaces nothing.
  std::string texts[2] = {SafeText(), OtherVersion(SafeText())};
  std::string passphrase = ContainerPassphrase();
};

// beforeReplace runs before each replacement: nothing, or what the data folder does.
void WriteInTurn(benchmark::State& state, TTarget& target, const TBeforeReplace& beforeReplace) {
  std::size_t turn = 0;
  for (auto _ : state) {
    EncryptToFileResult(target.texts[turn++ % 2], target.file, target.passphrase, beforeReplace);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(target.texts[0].size()));
}

TTarget& Target() {
  static TTarget target;
  return target;
}

void BM_EncryptToFile(benchmark::State& state) {
  TTarget& target = Target();
  WriteInTurn(state, target, {});
}

void BM_EncryptToFileWithBackups(benchmark::State& state) {
  TTarget& target = Target();
  // What the data folder does before each replacement.
  const TBeforeReplace keepBackup = [](const std::string& fileName) {
    KeepBackup(QFile::decodeName(QByteArray::fromStdString(fileName)), kKeep);
  };
  WriteInTurn(state, target, keepBackup);
}

// Interleaved, so that both see the same state of the machine.
BENCHMARK(BM_EncryptToFile)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_EncryptToFileWithBackups)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_EncryptToFile)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_EncryptToFileWithBackups)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
