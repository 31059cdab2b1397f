// Peak memory and time of reading a safe, above the reading process's baseline: a
// realistic safe of 10,000 accounts, and a 64 MB safe made only of line breaks (32
// million lines that give no account), each in file order and sorted.
//
// Run without arguments: writes the safes to a temporary folder, then starts itself once
// per safe and way of reading, so that each measurement begins in a fresh process. The child
// counts the heap in two ways:
//  - live heap bytes: malloc, calloc, realloc and free of the whole process (Qt and ICU
//    included) are counted with their usable sizes; the peak is taken above the live
//    bytes just before the read;
//  - resident memory: /proc/self/clear_refs resets the high-water mark VmHWM, and the
//    peak is VmHWM after the read minus VmRSS before it.

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "BenchData.h"
#include "platform/LocaleCompare.h"
#include "storage/QuillmarkFileAccessU.h"

#if defined(__SANITIZE_ADDRESS__)
#define QMK_COUNT_HEAP 0  // the sanitizer owns malloc
#else
#define QMK_COUNT_HEAP 1
#endif

#if QMK_COUNT_HEAP
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* __libc_memalign(size_t, size_t);
}

namespace {
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

void Count(long long change) {
  const long long now = liveBytes.fetch_add(change, std::memory_order_relaxed) + change;
  long long peak = peakBytes.load(std::memory_order_relaxed);
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}
long long SizeOf(void* p) {
  return p == nullptr ? 0 : static_cast<long long>(malloc_usable_size(p));
}
}  // namespace

extern "C" {
void* malloc(size_t size) {
  void* p = __libc_malloc(size);
  Count(SizeOf(p));
  return p;
}
void* calloc(size_t count, size_t size) {
  void* p = __libc_calloc(count, size);
  Count(SizeOf(p));
  return p;
}
void* realloc(void* old, size_t size) {
  const long long before = SizeOf(old);
  void* p = __libc_realloc(old, size);
  if (p != nullptr || size == 0) Count(SizeOf(p) - before);
  return p;
}
void free(void* p) {
  Count(-SizeOf(p));
  __libc_free(p);
}
void* memalign(size_t alignment, size_t size) {
  void* p = __libc_memalign(alignment, size);
  Count(SizeOf(p));
  return p;
}
void* aligned_alloc(size_t alignment, size_t size) {
  return memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  void* p = memalign(alignment, size);
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}
}
#endif

namespace {

long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t length = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':') {
      return std::strtol(line.c_str() + length + 1, nullptr, 10);
    }
  }
  return -1;
}

bool ResetResidentPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return static_cast<bool>(clear);
}

// The child: one read, measured; it must give the expected number of accounts.
int Measure(const std::string& fileName, bool sort, long long fileSize, std::size_t expected) {
  // Warm up what every read needs once (code pages, the collator and its locale data),
  // on a small safe, so that the baseline holds it.
  {
    const std::string warmFile = fileName + ".warm";
    WriteSafeFile(warmFile, MakeAccounts(20));
    char flag = '?';
    std::string status;
    SAFEINFOARRAY accounts;
    ReadSafeFile(warmFile, flag, status, accounts, true);
    std::remove(warmFile.c_str());
  }
  malloc_trim(0);

  const long baselineResident = StatusKilobytes("VmRSS");
  const bool residentReset = ResetResidentPeak();
#if QMK_COUNT_HEAP
  const long long baselineHeap = liveBytes.load();
  peakBytes.store(baselineHeap);
#endif
  char flag = '?';
  std::string status;
  SAFEINFOARRAY accounts;
  const auto start = std::chrono::steady_clock::now();
  ReadSafeFile(fileName, flag, status, accounts, sort);
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  const long peakResident = StatusKilobytes("VmHWM");
  if (flag != '0' || accounts.size() != expected) {
    std::printf("read failed\n");
    return 1;
  }

  const char* way = sort ? "sorted" : "unsorted";
  std::printf("%-9s time: %.3f s\n", way, seconds.count());
#if QMK_COUNT_HEAP
  const long long heap = peakBytes.load() - baselineHeap;
  std::printf("%-9s live heap peak above baseline: %10lld bytes = %.2fx the file\n", way, heap,
              static_cast<double>(heap) / static_cast<double>(fileSize));
#endif
  if (residentReset) {
    const long long resident = (peakResident - baselineResident) * 1024LL;
    std::printf("%-9s resident peak above baseline:  %10lld bytes = %.2fx the file\n", way,
                resident, static_cast<double>(resident) / static_cast<double>(fileSize));
  }
  return 0;
}

long long FileSize(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary | std::ios::ate);
  return static_cast<long long>(file.tellg());
}

// Measures each way of reading the file in a fresh process; false if one failed.
bool MeasureInChildren(const char* program, const std::string& fileName, std::size_t expected) {
  bool ok = true;
  for (const char* way : {"unsorted", "sorted"}) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
      const std::string size = std::to_string(FileSize(fileName));
      const std::string count = std::to_string(expected);
      execl("/proc/self/exe", program, "--measure", fileName.c_str(), way, size.c_str(),
            count.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  if (argc == 6 && std::string(argv[1]) == "--measure") {
    return Measure(argv[2], std::string(argv[3]) == "sorted", std::atoll(argv[4]),
                   static_cast<std::size_t>(std::atoll(argv[5])));
  }

  QTemporaryDir dir;
  const std::string accountsFile = dir.path().toStdString() + "/QMKBENCH.DAT";
  WriteSafeFile(accountsFile, MakeAccounts(10000));
  std::printf("safe file of 10,000 accounts: %lld bytes\n", FileSize(accountsFile));
  bool ok = MeasureInChildren(argv[0], accountsFile, 10000);

  const std::string breaksFile = dir.path().toStdString() + "/QMKBREAK.DAT";
  EncryptToFile(LineBreaks(64 << 20), breaksFile, ContainerPassphrase());
  std::printf("safe file of 64 MB of line breaks: %lld bytes\n", FileSize(breaksFile));
  ok = MeasureInChildren(argv[0], breaksFile, 0) && ok;
  return ok ? 0 : 1;
}
