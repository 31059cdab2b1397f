// Where an export goes: never through a link or into another user's file, and never a
// failed write reported as done.

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "CliTestSupport.h"

namespace {

// Makes every file the program writes stop growing after 512 bytes (the signal that
// would end it is ignored, so its writes fail instead).
const QString kFileSizeLimit = QStringLiteral("trap '' XFSZ\nulimit -f 1");
// The other user that files and links are given to, as both uid and gid. Giving a file away needs
// root, so each use of it depends on geteuid() being 0.
constexpr uid_t kNobody = 65534;

// A snapshot of one name, taken before and after a run and compared whole.
struct TFileState {
  bool exists = false;
  mode_t mode = 0;  // type and permissions, the name itself (a link is not followed)
  uid_t owner = 0;
  std::string bytes;

  // Compares type, permissions, owner and content together, so a link swapped for a file of the
  // same bytes still counts as a change. Times are not part of it: a rewrite that ends in the same
  // four values compares equal.
  bool operator==(const TFileState&) const = default;
};

// GoogleTest finds this by its name and parameters when an EXPECT_EQ on two states fails. It
// prints the size and not the bytes, so states that differ only in content of equal length print
// alike. The stream is set back to decimal after the mode, or owner and size would come out in
// octal.
void PrintTo(const TFileState& state, std::ostream* out) {
  *out << (state.exists ? "mode " : "missing ") << std::oct << state.mode << std::dec << " owner "
       << state.owner << " size " << state.bytes.size();
}

// A name that lstat cannot find gives the default state, so missing before and missing after
// compare equal. The dangling link's target relies on that.
TFileState StateOf(const QString& fileName) {
  TFileState state;
  struct stat info {};
  if (lstat(QFile::encodeName(fileName).constData(), &info) != 0) return state;
  state = {true, info.st_mode, info.st_uid, ReadFileBytes(fileName.toStdString())};
  return state;
}

class ExportOutputTest : public TCliTest {
 protected:
  // The base set-up has to come first, as the paths below are built on root_. Work's safe file is
  // written after the standard folder is made.
  void SetUp() override {
    TCliTest::SetUp();
    MakeStandardFolder();
    // Work's accounts make an export of some kilobytes.
    SAFEINFOARRAY accounts;
    // Forty accounts make the export far larger than the 512 bytes of kFileSizeLimit. With an
    // export that fits, the cases about files that cannot grow would succeed and test nothing.
    for (int i = 0; i < 40; ++i) {
      accounts.push_back(MakeAccount("Account " + std::to_string(i), "user",
                                     "pass" + std::to_string(i), "https://example.org", 1, 2, 2024,
                                     "r"));
    }
    WriteSafeFile(DataPath("QMKBBBBB.DAT"), accounts);
    victim_ = Path("home/.bashrc");
    WriteFileBytes(victim_, QByteArray("alias ls='ls -l'\n"));
    // Set outright, so that the mode does not depend on the umask of whoever runs the tests.
    ASSERT_EQ(chmod(QFile::encodeName(victim_).constData(), 0644), 0);
    shared_ = Path("shared");
    ASSERT_TRUE(QDir().mkpath(shared_));
    // Everybody may create names here, but the sticky bit (the leading 1) keeps users from
    // removing or renaming each other's.
    ASSERT_EQ(chmod(QFile::encodeName(shared_).constData(), 01777), 0);  // as /tmp is
  }

  QString Path(const QString& name) const { return root_.filePath(name); }

  QString victim_;
  QString shared_;
};

TEST_F(ExportOutputTest, AnOutputNameThatIsALinkIsRefusedAndNothingIsWrittenThroughIt) {
  struct TCase {
    const char* name;
    QString link;
    QString target;
  };
  const std::vector<TCase> cases = {
      {"a dangling link", Path("dangling.csv"), Path("missing.csv")},
      {"a link to another file", Path("export.csv"), victim_},
      {"a link left in a shared folder", shared_ + "/export.csv", victim_},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    ASSERT_TRUE(QFile::link(test.target, test.link));
    // Another user's link, as one would plant it, where the test may give it away.
    if (test.link.startsWith(shared_) && geteuid() == 0) {
      // lchown changes the link itself; chown would follow it and give away victim_ instead.
      // Without root the case still runs, with a link of the tester's own.
      ASSERT_EQ(lchown(QFile::encodeName(test.link).constData(), kNobody, kNobody), 0);
    }
    const std::string folder = QFileInfo(test.link).path().toStdString();
    // Listed once the link exists, so the link is in both lists and any difference comes from the
    // run.
    const std::vector<std::string> entries = FolderEntries(folder);
    const TFileState link = StateOf(test.link);
    const TFileState target = StateOf(test.target);
    const TCliResult result = Run({"export", "Work", "--output", test.link}, "work\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(test.link.toStdString() + ": it is a symbolic link"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(StateOf(test.link), link);
    EXPECT_EQ(StateOf(test.target), target);
    EXPECT_EQ(FolderEntries(folder), entries);  // no temporary file left, no target made
  }
}

TEST_F(ExportOutputTest, AFileOfAnotherUserIsNeverReplaced) {
  // geteuid() is asked because the effective user decides whether chown is allowed.
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  const QString theirs = shared_ + "/export.csv";
  WriteFileBytes(theirs, QByteArray("their own export\n"));
  ASSERT_EQ(chown(QFile::encodeName(theirs).constData(), kNobody, kNobody), 0);
  // Others may read this file but not write it. Mode bits alone do not hold root back, so the
  // expected message has to come from a look at the owner.
  ASSERT_EQ(chmod(QFile::encodeName(theirs).constData(), 0644), 0);
  const TFileState before = StateOf(theirs);
  const TCliResult result = Run({"export", "Work", "--output", theirs}, "work\n");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find(theirs.toStdString() + ": it belongs to another user"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(StateOf(theirs), before);
}

TEST_F(ExportOutputTest, AFailedWriteIsToldAndLeavesNoPartialFile) {
  // The shell opens stdout.csv for its redirect in one case. Made beforehand, it is already in the
  // list of entries and does not look like a leftover.
  WriteFileBytes(Path("stdout.csv"), QByteArray());
  WriteFileBytes(Path("own.csv"), QByteArray("the previous export\n"));
  struct TCase {
    const char* name;
    QString setup;
    QString redirect;
    QString output;  // --output, when given
    std::string told;
  };
  // /dev/full can be opened, but each write to it fails for lack of space; >&- starts the program
  // with no standard output at all. The size limit lets a write begin and fail partway, which is
  // where a partial file could stay behind.
  const std::vector<TCase> cases = {
      {"standard output on a full device", "", ">/dev/full", "", "standard output"},
      {"standard output closed", "", ">&-", "", "standard output"},
      {"standard output to a file that cannot grow", kFileSizeLimit, ">stdout.csv", "",
       "standard output"},
      {"a new output file that cannot grow", kFileSizeLimit, "", "new.csv", "new.csv"},
      {"an output file replaced that cannot grow", kFileSizeLimit, "", "own.csv", "own.csv"},
      {"a device as the output file", "", "", "/dev/full", "/dev/full"},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    const std::vector<std::string> entries = FolderEntries(root_.path().toStdString());
    const TFileState own = StateOf(Path("own.csv"));
    QStringList args = {"export", "Work"};
    // Without --output the export goes to standard output, where the redirect of the case takes
    // effect.
    if (!test.output.isEmpty()) args << "--output" << test.output;
    const TCliResult result = RunInShell(test.setup, args, test.redirect, "work\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Cannot write"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(test.told), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("plain text"), std::string::npos) << result.err;
    // An unfinished new.csv or a temporary file would show up here as an extra name.
    EXPECT_EQ(FolderEntries(root_.path().toStdString()), entries);
    // Checked after every case, though only one names own.csv: there the previous export must
    // survive the failed replacement.
    EXPECT_EQ(StateOf(Path("own.csv")), own);
  }
}

}  // namespace
