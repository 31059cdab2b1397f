// Every write the program makes (a container through EncryptToFile, the settings file
// through TIniFile::WriteBool) meets a failing write at each byte offset, a failing
// flush to disk, a file-size limit and SIGKILL. After each the previous file is intact
// byte for byte and reads back, no temporary file stays behind, and the failure was
// raised as an error that names the file.

#include <sys/stat.h>

#include <QString>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <random>

#include "platform/IniFile.h"
#include "tests/reliability/FaultShim.h"
#include "tests/reliability/ReliabilitySupport.h"

namespace {

using qmk_fault::TWriteFault;

// One kind of write: what was there before, the write that meets the faults, and the
// check that the previous content still reads back.
struct TWriteCase {
  const char* name;
  const char* file;
  std::function<void(const std::string&)> writeOld;
  std::function<void(const std::string&)> writeNew;
  std::function<bool(const std::string&)> readsAsOld;
};

const QString kSection = QStringLiteral("Settings");

void WriteSettings(const std::string& path, bool value) {
  TIniFile ini(QString::fromStdString(path));
  ini.WriteBool(kSection, QStringLiteral("StayOnTop"), value);
  ini.WriteBool(kSection, QStringLiteral("SortSafe"), !value);
  ini.WriteBool(kSection, QStringLiteral("PrintPassword"), value);
}

bool SettingsRead(const std::string& path, bool value) {
  const TIniFile ini(QString::fromStdString(path));
  return ini.ReadBool(kSection, QStringLiteral("StayOnTop"), !value) == value &&
         ini.ReadBool(kSection, QStringLiteral("SortSafe"), value) == !value &&
         ini.ReadBool(kSection, QStringLiteral("PrintPassword"), !value) == value;
}

bool SafesRead(const std::string& path, const QUILLMARKSARRAY& expected) {
  char flag = '?';
  std::string status;
  QUILLMARKSARRAY safes;
  ReadSafesFile(path, flag, status, safes);
  return flag == '0' && safes.size() == expected.size() &&
         std::equal(safes.begin(), safes.end(), expected.begin(),
                    [](const SAFEENTRY& a, const SAFEENTRY& b) {
                      return std::string(a.SafeName).rfind(b.SafeName, 0) == 0 &&
                             std::string(a.SafePassword).rfind(b.SafePassword, 0) == 0;
                    });
}

bool AccountsRead(const std::string& path, const SAFEINFOARRAY& expected) {
  char flag = '?';
  std::string status;
  SAFEINFOARRAY accounts;
  ReadSafeFile(path, flag, status, accounts, false);
  return flag == '0' && (accounts == expected);
}

QUILLMARKSARRAY TwoSafes() {
  QUILLMARKSARRAY safes = SampleSafes();
  safes.pop_back();
  return safes;
}

constexpr std::size_t kLargeSafe = 300;  // accounts: a safe of three 8192-byte pieces

std::vector<TWriteCase> WriteCases() {
  return {
      {"directory", "QMKSAFES.DAT", [](auto& p) { WriteSafesFile(p, TwoSafes()); },
       [](auto& p) { WriteSafesFile(p, SampleSafes()); },
       [](auto& p) { return SafesRead(p, TwoSafes()); }},
      {"new directory", "QMKSAFES.DAT", [](auto&) {},
       [](auto& p) { WriteSafesFile(p, SampleSafes()); }, [](auto&) { return true; }},
      {"safe", "QMKAAAAA.DAT", [](auto& p) { WriteSafeFile(p, OtherAccounts(2)); },
       [](auto& p) { WriteSafeFile(p, SampleAccounts(3)); },
       [](auto& p) { return AccountsRead(p, OtherAccounts(2)); }},
      {"large safe", "QMKAAAAA.DAT", [](auto& p) { WriteSafeFile(p, OtherAccounts(kLargeSafe)); },
       [](auto& p) { WriteSafeFile(p, SampleAccounts(kLargeSafe)); },
       [](auto& p) { return AccountsRead(p, OtherAccounts(kLargeSafe)); }},
      {"settings", "Quillmrk.ini", [](auto& p) { WriteSettings(p, true); },
       [](auto& p) {
         TIniFile(QString::fromStdString(p))
             .WriteBool(kSection, QStringLiteral("StayOnTop"), false);
       },
       [](auto& p) { return SettingsRead(p, true); }},
  };
}

// The bytes the write puts in the file, in all.
std::size_t SizeOfNewFile(const TWriteCase& c, const std::string& folder) {
  const std::string path = folder + "/size-" + c.file;
  c.writeOld(path);
  c.writeNew(path);
  return ReadFileBytes(path).size();
}

// Every offset of a small file; of a large one, every offset near the start, the end and
// the piece boundaries, and every 97th elsewhere.
std::vector<std::size_t> FaultOffsets(std::size_t size) {
  std::vector<std::size_t> offsets;
  for (std::size_t at = 0; at < size; ++at) {
    bool nearEdge = at < 64 || at + 64 > size;
    for (std::size_t edge = 32 + 8192; edge < size; edge += 8192) {
      nearEdge = nearEdge || (at + 64 > edge && at < edge + 64);
    }
    if (size <= 4096 || nearEdge || at % 97 == 0) offsets.push_back(at);
  }
  return offsets;
}

class FaultInjectionTest : public TReliabilityTest {
 protected:
  // Runs the write; true when it raised an error that names the file.
  bool FailsNamingTheFile(const TWriteCase& c, const std::string& path) {
    try {
      c.writeNew(path);
    } catch (const std::exception& error) {
      Printed(error.what());
      return std::string(error.what()).find(path) != std::string::npos;
    }
    return false;
  }
};

TEST_F(FaultInjectionTest, WriteFailingAtEveryByteKeepsThePreviousFile) {
  std::size_t faults = 0;
  for (const TWriteCase& c : WriteCases()) {
    SCOPED_TRACE(c.name);
    const std::string folder = Path(c.name);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::size_t size = SizeOfNewFile(c, Folder());
    const std::string path = folder + "/" + c.file;
    c.writeOld(path);
    const std::string before = ReadFileBytes(path);
    const std::vector<std::string> entries = FolderEntries(folder);

    std::size_t failures = 0;
    for (const TWriteFault fault : {TWriteFault::CutShort, TWriteFault::Refused}) {
      for (const std::size_t offset : FaultOffsets(size)) {
        qmk_fault::ArmWrites(folder, offset, fault);
        const bool raised = FailsNamingTheFile(c, path);
        const std::size_t injected = qmk_fault::Disarm();
        ++faults;
        const bool intact = ReadFileBytes(path) == before && FolderEntries(folder) == entries;
        if (!raised || !intact || injected == 0) {
          ADD_FAILURE() << "a write failing after " << offset << " of " << size << " bytes ("
                        << (fault == TWriteFault::CutShort ? "cut short" : "refused") << ") "
                        << (raised ? "" : "was not raised ")
                        << (intact ? "" : "damaged the previous file or left a file ")
                        << (injected == 0 ? "met no fault" : "");
          if (++failures == 5) break;
        }
      }
    }
    EXPECT_TRUE(c.readsAsOld(path));
    // The next write succeeds and leaves nothing else behind.
    c.writeNew(path);
    EXPECT_EQ(ReadFileBytes(path).size(), size);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{c.file});
  }
  std::cout << "[ faults   ] " << faults << " failing writes injected" << std::endl;
}

// A file system may report a failed flush to disk only when asked (fsync); the new
// file is then not known to be on the disk and must not replace the old one.
TEST_F(FaultInjectionTest, FlushToDiskThatFailsKeepsThePreviousFile) {
  for (const TWriteCase& c : WriteCases()) {
    SCOPED_TRACE(c.name);
    const std::string folder = Path(c.name);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string path = folder + "/" + c.file;
    c.writeOld(path);
    const std::string before = ReadFileBytes(path);
    const std::vector<std::string> entries = FolderEntries(folder);

    qmk_fault::ArmSync(folder);
    EXPECT_TRUE(FailsNamingTheFile(c, path));
    EXPECT_GT(qmk_fault::Disarm(), 0u);
    EXPECT_TRUE(ReadFileBytes(path) == before);
    EXPECT_EQ(FolderEntries(folder), entries);
    EXPECT_TRUE(c.readsAsOld(path));
  }
}

// Containers hold secrets: no file of theirs, the temporary one included, is ever open
// to others, with or without unnamed temporary files; a replaced file keeps its mode.
// The settings file keeps its mode too.
TEST_F(FaultInjectionTest, FilesAreCreatedForTheOwnerOnlyAndKeepTheirMode) {
  const mode_t savedMask = umask(022);
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
    const std::string folder = Path(unnamed ? "unnamed" : "named");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string safes = folder + "/QMKSAFES.DAT";
    const std::string safe = folder + "/QMKAAAAA.DAT";
    const std::string settings = folder + "/Quillmrk.ini";
    if (!unnamed) qmk_fault::RefuseUnnamedFiles(folder);
    qmk_fault::WatchCreations(folder);
    WriteSafesFile(safes, SampleSafes());
    WriteSafeFile(safe, SampleAccounts());
    ASSERT_EQ(chmod(safe.c_str(), 0640), 0);
    WriteSafeFile(safe, OtherAccounts(3));
    const std::vector<qmk_fault::TCreation> created = qmk_fault::StopWatchingCreations();
    WriteSettings(settings, true);
    ASSERT_EQ(chmod(settings.c_str(), 0604), 0);
    WriteSettings(settings, false);
    qmk_fault::Disarm();

    EXPECT_GE(created.size(), 3u);
    for (const qmk_fault::TCreation& creation : created) {
      EXPECT_EQ(creation.mode & 077, 0u)
          << creation.path << " created with mode " << std::oct << creation.mode;
    }
    struct stat info {};
    ASSERT_EQ(stat(safes.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(stat(safe.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    ASSERT_EQ(stat(settings.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_EQ(FolderEntries(folder),
              (std::vector<std::string>{"QMKAAAAA.DAT", "QMKSAFES.DAT", "Quillmrk.ini"}));
  }
  umask(savedMask);
}

// The disk is full: the child writer may make files of `limit` bytes at most.
TEST_F(FaultInjectionTest, FullDiskInAChildProcessKeepsThePreviousFile) {
  struct TLimitCase {
    const char* name;
    std::vector<std::string> arguments;  // the file name is added
    std::vector<std::string> previous;   // arguments of the write before
    std::vector<long> limits;
  };
  const std::string large = std::to_string(kLargeSafe);
  const TLimitCase cases[] = {
      {"QMKSAFES.DAT", {"directory"}, {"directory", "2"}, {1, 16, 31, 32, 33, 100, 322}},
      {"QMKAAAAA.DAT",
       {"safe", large, "a"},
       {"safe", large, "b"},
       {1, 32, 4000, 8223, 8224, 8225, 16416, 16417, 20000}},
      {"Quillmrk.ini", {"settings"}, {"settings"}, {1, 10, 22}},
  };
  std::size_t runs = 0;
  for (const TLimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path(c.name);
    std::vector<std::string> previous = c.previous;
    previous.insert(previous.begin() + 1, path);
    ASSERT_EQ(RunWriter(previous).exitCode, 0);
    if (std::string(c.name) == "QMKAAAAA.DAT") {
      ASSERT_TRUE(AccountsRead(path, OtherAccounts(kLargeSafe)));
    }
    const std::string before = ReadFileBytes(path);
    const std::vector<std::string> entries = FolderEntries(Folder());
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.begin() + 1, path);
    for (const long limit : c.limits) {
      SCOPED_TRACE("limit " + std::to_string(limit));
      if (std::string(c.name) == "Quillmrk.ini") {
        WriteFileBytes(path, "[Settings]\nStayOnTop=1\n");  // the writer changes it each time
      }
      const std::string old = ReadFileBytes(path);
      const TChildRun run = RunWriter(arguments, limit);
      Printed(run.output);
      ++runs;
      EXPECT_EQ(run.exitCode, 3) << "the error was not raised";
      EXPECT_NE(run.output.find(path), std::string::npos) << "the error does not name the file";
      EXPECT_TRUE(ReadFileBytes(path) == old);
      EXPECT_EQ(FolderEntries(Folder()), entries);
    }
    if (std::string(c.name) != "Quillmrk.ini") {
      EXPECT_TRUE(ReadFileBytes(path) == before);
    }
  }
  std::cout << "[ faults   ] " << runs << " writes cut off by the file size limit" << std::endl;
}

// Kills the writer of a large safe at random moments, many times: the file is always
// one of the two complete versions, and it reads back. The number of runs can be raised
// with QMK_KILL_RUNS for a longer local run.
TEST_F(FaultInjectionTest, KilledWriterLeavesACompleteSafe) {
  const char* setting = std::getenv("QMK_KILL_RUNS");
  const int runs = setting != nullptr ? std::atoi(setting) : 100;
  constexpr std::size_t kAccounts = 3000;
  const std::string path = Path("QMKKILLS.DAT");
  ASSERT_EQ(RunWriter({"safe", Path("a.DAT"), std::to_string(kAccounts), "a"}).exitCode, 0);
  ASSERT_EQ(RunWriter({"safe", Path("b.DAT"), std::to_string(kAccounts), "b"}).exitCode, 0);
  const std::string a = ReadFileBytes(Path("a.DAT"));
  const std::string b = ReadFileBytes(Path("b.DAT"));
  ASSERT_NE(a, b);
  WriteFileBytes(path, a);
  const std::string folder = Folder();

  // How long one write takes, so that the kills fall on every moment of a few writes.
  const auto start = std::chrono::steady_clock::now();
  WriteSafeFile(Path("timing.DAT"), SampleAccounts(kAccounts));
  const auto writeTime = std::chrono::steady_clock::now() - start;
  const auto spread = std::chrono::duration_cast<std::chrono::microseconds>(writeTime * 4);

  int seenA = 0, seenB = 0, leftovers = 0;
  std::mt19937 random(12345);
  for (int run = 0; run < runs; ++run) {
    const TChildRun child =
        KillWriterAfter({"safe-loop", path, std::to_string(kAccounts)},
                        std::chrono::microseconds(random() % std::max<long>(spread.count(), 1000)));
    Printed(child.output);
    ASSERT_TRUE(child.killed) << "the writer ended on its own: " << child.exitCode;
    const std::string now = ReadFileBytes(path);
    if (now == a) ++seenA;
    if (now == b) ++seenB;
    ASSERT_TRUE(now == a || now == b) << "run " << run << ": the safe file is damaged";
    for (const std::string& name : FolderEntries(folder)) {
      if (name.rfind("QMKKILLS.DAT.", 0) != 0) continue;
      // A kill between the link of the finished file and its rename leaves that copy.
      const std::string copy = ReadFileBytes(folder + "/" + name);
      EXPECT_TRUE(copy == a || copy == b) << name << " is not a complete copy";
      ++leftovers;
      std::remove((folder + "/" + name).c_str());
    }
  }
  EXPECT_TRUE(AccountsRead(
      path, ReadFileBytes(path) == a ? SampleAccounts(kAccounts) : OtherAccounts(kAccounts)));
  ASSERT_EQ(RunWriter({"safe", path, std::to_string(kAccounts), "b"}).exitCode, 0);
  EXPECT_TRUE(ReadFileBytes(path) == b);
  std::cout << "[ killed   ] " << runs << " writers killed: " << seenA << " times the first "
            << "version, " << seenB << " times the second, " << leftovers
            << " finished copies left by a kill just before the rename" << std::endl;
}

}  // namespace
