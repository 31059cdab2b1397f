#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>

#include <csignal>
#include <cstdlib>
#include <random>

#include "ReferenceContainer.h"
#include "StorageTestSupport.h"
#include "crypto/Blowfish.h"
#include "storage/QuillmarkFileAccessU.h"
#include "tests/support/Secrets.h"

namespace {

const std::string kPassphrase = "TEST PASSPHRASE ONE";

std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(byte(generator));
  return bytes;
}

// Installs a reporter that records what the writer reports, for the test's duration.
class TReportCatcher {
 public:
  TReportCatcher()
      : previous_(SetInfoReporter([this](const std::string& text) { reports.push_back(text); })) {}
  ~TReportCatcher() { SetInfoReporter(previous_); }
  std::vector<std::string> reports;

 private:
  TInfoReporter previous_;
};

struct TStatus {
  char flag = '?';
  std::string text = "untouched";
};

using ContainerTest = StorageTest;

// Lengths around the 8-byte block and the 8192-byte piece: empty, a short tail, one
// whole piece, a piece and one byte, several pieces.
TEST_F(ContainerTest, WritesAndReadsTheSameBytesAsAnIndependentImplementation) {
  for (const std::size_t size : {0u, 5u, 13u, 8192u, 8193u, 8200u, 30000u}) {
    SCOPED_TRACE("text of " + std::to_string(size) + " bytes");
    const std::string text = RandomBytes(size, static_cast<unsigned>(size));
    EncryptToFile(text, Path("ours.DAT"), kPassphrase);
    const std::string ours = ReadFileBytes(Path("ours.DAT"));
    EXPECT_EQ(ours.size(), size + 32);
    EXPECT_TRUE(ours == reference::Encrypt(text, kPassphrase));
    EXPECT_SECRET_EQ(reference::Decrypt(ours, kPassphrase), text);

    WriteFileBytes(Path("theirs.DAT"), reference::Encrypt(text, kPassphrase));
    TStatus status;
    std::vector<std::string> lines{"before"};
    DecryptToLines(Path("theirs.DAT"), kPassphrase, status.flag, status.text, lines);
    EXPECT_EQ(status.flag, '0');
    EXPECT_EQ(status.text, " ");
    EXPECT_SECRET_EQ(lines, reference::LinesOf(text));
  }
}

TEST_F(ContainerTest, EveryContainerOfOnePassphraseStartsWithTheSameCheckBlock) {
  EncryptToFile("first text\r\n", Path("a.DAT"), kPassphrase);
  EncryptToFile(RandomBytes(100, 1), Path("b.DAT"), kPassphrase);
  EncryptToFile("first text\r\n", Path("c.DAT"), "ANOTHER PASSPHRASE");
  const std::string a = ReadFileBytes(Path("a.DAT")).substr(0, 32);
  EXPECT_EQ(a, ReadFileBytes(Path("b.DAT")).substr(0, 32));
  EXPECT_EQ(a, reference::CheckBlock(kPassphrase));
  EXPECT_NE(a, ReadFileBytes(Path("c.DAT")).substr(0, 32));
}

TEST_F(ContainerTest, ContainerOfAnotherPassphraseIsRefusedByItsBareName) {
  struct TCase {
    std::string folder;  // created below the temporary folder when not empty
    std::string name;
    std::string bareName;
  };
  // Linux allows '\' and ':' in file names, so the Windows separators are tested too.
  const TCase cases[] = {{"", "QMKSAFES.DAT", "QMKSAFES.DAT"},
                         {"sub", "sub/QMKABCDE.DAT", "QMKABCDE.DAT"},
                         {"", "C:\\safes\\QMKSAFES.DAT", "QMKSAFES.DAT"},
                         {"", "D:QMKABCDE.DAT", "QMKABCDE.DAT"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.folder.empty()) {
      ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path(c.folder))));
    }
    WriteFileBytes(Path(c.name), reference::Encrypt("line\r\n", "ANOTHER PASSPHRASE"));
    TStatus status;
    std::vector<std::string> lines{"kept", "as it was"};
    DecryptToLines(Path(c.name), kPassphrase, status.flag, status.text, lines);
    EXPECT_EQ(status.flag, '1');
    EXPECT_EQ(status.text, "Decryption key incorrect: " + c.bareName);
    EXPECT_SECRET_EQ(lines, (std::vector<std::string>{"kept", "as it was"}));
  }
}

TEST_F(ContainerTest, FileThatCannotBeOpenedIsReportedByTheNameAsGiven) {
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path("QMKFOLDR.DAT"))));
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(Folder())));
  const std::string longName(60, 'N');
  struct TCase {
    std::string name;
    std::string message;
  };
  const TCase cases[] = {
      {"QMKABCDE.DAT", "Openen invoerbestand: QMKABCDE.DAT lukt niet."},
      {"QMKFOLDR.DAT", "Openen invoerbestand: QMKFOLDR.DAT lukt niet."},  // a folder
      {longName, ("Openen invoerbestand: " + longName + " lukt niet.").substr(0, 75)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TStatus status;
    std::vector<std::string> lines{"kept"};
    DecryptToLines(c.name, kPassphrase, status.flag, status.text, lines);
    EXPECT_EQ(status.flag, '1');
    EXPECT_EQ(status.text, c.message);
    EXPECT_LE(status.text.size(), 75u);
    EXPECT_SECRET_EQ(lines, std::vector<std::string>{"kept"});
  }
  QDir::setCurrent(previous);
}

TEST_F(ContainerTest, ShortFileOrReadErrorRaisesAnInOutErrorNamingTheFile) {
  WriteFileBytes(Path("EMPTY.DAT"), "");
  WriteFileBytes(Path("SHORT.DAT"), reference::CheckBlock(kPassphrase).substr(0, 31));
  // Reading the start of a process's own memory file fails in the operating system.
  for (const std::string& name :
       {Path("EMPTY.DAT"), Path("SHORT.DAT"), std::string("/proc/self/mem")}) {
    SCOPED_TRACE(name);
    TStatus status;
    std::vector<std::string> lines;
    try {
      DecryptToLines(name, kPassphrase, status.flag, status.text, lines);
      ADD_FAILURE() << "no EInOutError";
    } catch (const EInOutError& error) {
      EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
    }
  }
}

TEST_F(ContainerTest, LineEndsAndSeparatorsOfTheText) {
  struct TCase {
    std::string text;
    std::vector<std::string> lines;
  };
  const std::string x8191(8191, 'x');
  const std::string x8192(8192, 'x');
  const TCase cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},               // LF alone ends a line as well
      {"a\rb\r\n", {"ab"}},                 // a CR alone vanishes and joins
      {"a\r\nlast", {"a"}},                 // a last line without an end is lost
      {"a|b\r\n", {"a", "b"}},              // '|' splits a line
      {"\r\n\r\n", {"", ""}},               // empty lines stay
      {x8191 + "\r\ny\r\n", {x8191, "y"}},  // CR and LF in different pieces
      {x8192 + "\r\n", {x8192}},            // the end in the second piece
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    WriteFileBytes(Path("LINES.DAT"), reference::Encrypt(c.text, kPassphrase));
    TStatus status;
    std::vector<std::string> lines{"replaced"};
    DecryptToLines(Path("LINES.DAT"), kPassphrase, status.flag, status.text, lines);
    EXPECT_EQ(status.flag, '0');
    EXPECT_SECRET_EQ(lines, c.lines);
  }
}

TEST(TextSteps, BytesToTextMarksLineEnds) {
  const unsigned char bytes[] = {'a', '\r', '\n', 0x00, 0xFF, '\r', '|', '\n', 'z'};
  EXPECT_EQ(BytesToText(bytes, sizeof bytes), std::string("a|\0\xFF||z", 7));
  EXPECT_EQ(BytesToText(bytes, 2), "a");
  EXPECT_EQ(BytesToText(bytes, 0), "");

  // Line ends, CRs and bars packed densely, against the rule applied byte by byte.
  std::mt19937 random(5);
  std::string dense;
  for (int i = 0; i < 5000; ++i) dense += "\r\n|a"[random() % 4];
  std::string expected;
  for (const char c : dense) {
    if (c != '\r') expected += c == '\n' ? '|' : c;
  }
  EXPECT_EQ(BytesToText(reinterpret_cast<const unsigned char*>(dense.data()), dense.size()),
            expected);
}

TEST(TextSteps, SplitTextKeepsPiecesThatEndInTheSeparator) {
  struct TCase {
    std::string text;
    std::vector<std::string> pieces;
  };
  const TCase cases[] = {{"", {}},
                         {"no separator", {}},
                         {"a~b~", {"a", "b"}},
                         {"~~", {"", ""}},
                         {"a~b~rest", {"a", "b"}}};
  for (const TCase& c : cases) EXPECT_EQ(SplitText(c.text, '~'), c.pieces) << c.text;
}

TEST_F(ContainerTest, WriterClearsTheSharedCipher) {
  TQmk_blowfish shared;
  TQmk_blowfish* previous = SetSharedCipher(&shared);
  EncryptToFile("shared\r\n", Path("SHARED.DAT"), kPassphrase);
  SetSharedCipher(previous);
  EXPECT_TRUE(ReadFileBytes(Path("SHARED.DAT")) == reference::Encrypt("shared\r\n", kPassphrase));
  unsigned char block[8] = {};
  try {
    shared.EncryptStream(block, block, 8);
    ADD_FAILURE() << "the shared cipher still holds a key";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "Blowfish: Not initialized");
  }
}

TEST_F(ContainerTest, NewFileIsPrivateAndAReplacedFileKeepsItsMode) {
  EncryptToFile("new\r\n", Path("NEW.DAT"), kPassphrase);
  struct stat info {};
  ASSERT_EQ(stat(Path("NEW.DAT").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);

  ASSERT_EQ(chmod(Path("NEW.DAT").c_str(), 0640), 0);
  EncryptToFile("replaced\r\n", Path("NEW.DAT"), kPassphrase);
  ASSERT_EQ(stat(Path("NEW.DAT").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_SECRET_EQ(reference::Decrypt(ReadFileBytes(Path("NEW.DAT")), kPassphrase), "replaced\r\n");
}

TEST_F(ContainerTest, TargetThatCannotBeOpenedIsReportedAndNothingIsWritten) {
  WriteFileBytes(Path("plain"), "a file, not a folder");
  const std::string target = Path("plain/QMKSAFES.DAT");
  {
    TReportCatcher catcher;
    EncryptToFile("text\r\n", target, kPassphrase);
    EXPECT_EQ(catcher.reports, std::vector<std::string>{"Unable to open the out file:" + target});
  }
  // Without a reporter the message goes to standard error.
  testing::internal::CaptureStderr();
  EncryptToFile("text\r\n", target, kPassphrase);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to open the out file:" + target + "\n");
  EXPECT_EQ(ReadFileBytes(Path("plain")), "a file, not a folder");
}

// A folder that refuses the temporary file, or a target that may not be written: the
// write is refused before anything is written. Root may write anywhere, so the write
// runs in a child process that gives up root first.
TEST_F(ContainerTest, TargetThatMayNotBeWrittenKeepsThePreviousFile) {
  struct TCase {
    const char* label;
    mode_t folderMode;
    mode_t fileMode;
  };
  const TCase cases[] = {{"read-only folder", 0555, 0644}, {"read-only file", 0777, 0444}};
  ASSERT_EQ(chmod(Folder().c_str(), 0755), 0);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string folder = Path(c.label);
    const std::string target = folder + "/QMKSAFES.DAT";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    const std::string previous = reference::Encrypt("previous\r\n", kPassphrase);
    WriteFileBytes(target, previous);
    ASSERT_EQ(chmod(target.c_str(), c.fileMode), 0);
    ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
      std::string reported;
      SetInfoReporter([&reported](const std::string& text) { reported = text; });
      try {
        EncryptToFile("new text\r\n", target, kPassphrase);
      } catch (...) {
        _exit(3);
      }
      _exit(reported == "Unable to open the out file:" + target ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    chmod(folder.c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not reported, 2: could not give up root, 3: raised";
    EXPECT_TRUE(ReadFileBytes(target) == previous);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"QMKSAFES.DAT"});
  }
}

// A file-size limit makes the operating system fail the write partway through.
TEST_F(ContainerTest, WriteThatFailsMidwayKeepsThePreviousFile) {
  const std::string target = Path("QMKSAFES.DAT");
  const std::string previous = reference::Encrypt("previous\r\n", kPassphrase);
  WriteFileBytes(target, previous);

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = 20000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  std::string message;
  try {
    EncryptToFile(RandomBytes(100000, 7), target, kPassphrase);
  } catch (const EInOutError& error) {
    message = error.what();
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedSignal);

  EXPECT_NE(message.find(target), std::string::npos)
      << "no EInOutError naming the file: " << message;
  EXPECT_TRUE(ReadFileBytes(target) == previous);
  EXPECT_EQ(FolderEntries(Folder()), std::vector<std::string>{"QMKSAFES.DAT"});
}

// The passphrase is read once, so each case runs in a fresh copy of this program.
TEST(ContainerPassphraseTest, ComesFromTheEnvironmentOrTheDefault) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct TCase {
    const char* setting;  // nullptr: not set
    std::string expected;
  };
  const TCase cases[] = {{"MY OWN WORDS", "MY OWN WORDS"},
                         {"", "QUILLMARK SAFE FILES"},
                         {nullptr, "QUILLMARK SAFE FILES"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.setting == nullptr ? "not set" : c.setting);
    EXPECT_EXIT(
        {
          if (c.setting == nullptr) {
            unsetenv("QUILLMARK_PASSPHRASE");
          } else {
            setenv("QUILLMARK_PASSPHRASE", c.setting, 1);
          }
          const bool first = ContainerPassphrase() == c.expected;
          setenv("QUILLMARK_PASSPHRASE", "CHANGED LATER", 1);
          const bool readOnce = ContainerPassphrase() == c.expected;
          std::exit(first && readOnce ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// Once read, the passphrase is gone from the environment, so a program started later (here
// a shell) does not see it; the program can replace it, and an empty one gives the default.
TEST(ContainerPassphraseTest, LeavesTheEnvironmentAndCanBeReplaced) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("QUILLMARK_PASSPHRASE", "MY OWN WORDS", 1);
        const bool fromEnvironment = ContainerPassphraseFromEnvironment();
        const bool read = ContainerPassphrase() == "MY OWN WORDS";
        const bool removed = std::getenv("QUILLMARK_PASSPHRASE") == nullptr;
        const bool notInherited = std::system("test -z \"${QUILLMARK_PASSPHRASE+set}\"") == 0;
        SetContainerPassphrase("FROM THE KEYRING");
        const bool replaced =
            ContainerPassphrase() == "FROM THE KEYRING" && !ContainerPassphraseFromEnvironment();
        SetContainerPassphrase("");
        const bool defaulted = ContainerPassphrase() == "QUILLMARK SAFE FILES";
        std::exit(fromEnvironment && read && removed && notInherited && replaced && defaulted ? 0
                                                                                              : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
