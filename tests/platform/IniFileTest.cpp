#include "platform/IniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <limits>
#include <optional>

#include "platform/AtomicFile.h"
#include "tests/platform/FileSizeLimit.h"
#include "tests/support/Files.h"

namespace {

QByteArray ReadAll(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteAll(const QString& fileName, const QByteArray& content) {
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(content), content.size());
}

class IniFileTest : public ::testing::Test {
 protected:
  QString Path(const QString& name = QStringLiteral("Quillmrk.ini")) const {
    return dir_.filePath(name);
  }
  QTemporaryDir dir_;
};

struct ReadCase {
  const char* key;
  std::optional<bool> value;  // nothing: the default
};

TEST_F(IniFileTest, ReadsValuesAsWindowsDoes) {
  WriteAll(Path(),
           "; comment\r\n"
           "[Other]\r\n"
           "OnlyElsewhere=1\r\n"
           "[Settings]\r\n"
           ";Commented=1\r\n"
           "One=1\r\nZero=0\r\nEmpty=\r\nYes=yes\r\nHex10=0x10\r\nHex0=0x0\r\nHexUpper=0X1F\r\n"
           "Twelve=12\r\nMinus=-1\r\nPlus=+1\r\nMinusZero=-0\r\nBlanks=  1  \r\n"
           "  SpacedKey  =  0\r\nTabbed=\t7\t\r\nQuoted=\"1\"\r\nZeroX=0x\r\nBadHex=0x1G\r\n"
           "Inner=1 2\r\nTrailing=1a\r\nTooBig=99999999999\r\nHexTooBig=0x100000000\r\n"
           "HexMax=0xFFFFFFFF\r\nLowest=-2147483648\r\nOnly=5\r\n"
           "Duplicate=0\r\nDuplicate=1\r\n"
           "[Third]\r\nCommented=1");
  const ReadCase cases[] = {
      {"One", true},        {"Zero", false},      {"Empty", {}},        {"Yes", {}},
      {"Hex10", true},      {"Hex0", false},      {"HexUpper", true},   {"Twelve", true},
      {"Minus", true},      {"Plus", true},       {"MinusZero", false}, {"Blanks", true},
      {"SpacedKey", false}, {"spacedkey", false}, {"Tabbed", true},     {"Quoted", true},
      {"ZeroX", {}},        {"BadHex", {}},       {"Inner", {}},        {"Trailing", {}},
      {"TooBig", {}},       {"HexTooBig", {}},    {"HexMax", true},     {"Lowest", true},
      {"ONE", true},        {"Duplicate", false}, {"Missing", {}},      {"OnlyElsewhere", {}},
      {"Commented", {}},    {";Commented", {}},
  };
  TIniFile ini(Path());
  for (const ReadCase& c : cases) {
    for (bool def : {false, true}) {
      EXPECT_EQ(ini.ReadBool(QStringLiteral("Settings"), c.key, def), c.value.value_or(def))
          << c.key << " with default " << def;
    }
  }
  EXPECT_TRUE(ini.ReadBool(QStringLiteral("SETTINGS"), QStringLiteral("one"), false));
  EXPECT_FALSE(ini.ReadBool(QStringLiteral("Missing"), QStringLiteral("One"), false));
}

TEST_F(IniFileTest, ReadsAndWritesIntegers) {
  WriteAll(Path(),
           "[Settings]\r\nTen=10\r\nHex=0x1F\r\nMinus=-3\r\nWrapped=0xFFFFFFFF\r\n"
           "Empty=\r\nWord=ten\r\nTooBig=4294967296\r\n");
  TIniFile ini(Path());
  const QString section = QStringLiteral("Settings");
  const std::pair<const char*, int> cases[] = {{"Ten", 10},     {"Hex", 31},    {"Minus", -3},
                                               {"Wrapped", -1}, {"Empty", 77},  {"Word", 77},
                                               {"TooBig", 77},  {"Missing", 77}};
  for (const auto& [key, expected] : cases) {
    EXPECT_EQ(ini.ReadInteger(section, key, 77), expected) << key;
  }
  ini.WriteInteger(section, QStringLiteral("Ten"), 2);
  ini.WriteInteger(section, QStringLiteral("New"), -5);
  EXPECT_EQ(ReadAll(Path()),
            "[Settings]\r\nTen=2\r\nHex=0x1F\r\nMinus=-3\r\nWrapped=0xFFFFFFFF\r\n"
            "Empty=\r\nWord=ten\r\nTooBig=4294967296\r\nNew=-5\r\n");
}

TEST_F(IniFileTest, MissingFileGivesDefaults) {
  TIniFile ini(Path());
  EXPECT_TRUE(ini.ReadBool(QStringLiteral("Settings"), QStringLiteral("StayOnTop"), true));
  EXPECT_FALSE(ini.ReadBool(QStringLiteral("Settings"), QStringLiteral("SortSafe"), false));
  EXPECT_FALSE(QFile::exists(Path()));
}

struct WriteCase {
  const char* name;
  QByteArray before;
  const char* section;
  const char* key;
  bool value;
  QByteArray after;
};

TEST_F(IniFileTest, WritesInPlaceKeepingEverythingElse) {
  const QByteArray original =
      "; Quillmark settings\r\n"
      "[Window]\r\n"
      "StayOnTop=0\r\n"
      "\r\n"
      "[Settings]\r\n"
      "; kept comment\r\n"
      "StayOnTop = 0\r\n"
      "Other=text\r\n"
      "\r\n"
      "; about the next section\r\n"
      "[Last]\r\n"
      "X=1\r\n";
  const WriteCase cases[] = {
      {"replace, keeping the key's spelling and blanks", original, "Settings", "StayOnTop", true,
       "; Quillmark settings\r\n[Window]\r\nStayOnTop=0\r\n\r\n[Settings]\r\n; kept comment\r\n"
       "StayOnTop = 1\r\nOther=text\r\n\r\n; about the next section\r\n[Last]\r\nX=1\r\n"},
      {"add a key at the end of its section", original, "settings", "SortSafe", false,
       "; Quillmark settings\r\n[Window]\r\nStayOnTop=0\r\n\r\n[Settings]\r\n; kept comment\r\n"
       "StayOnTop = 0\r\nOther=text\r\nSortSafe=0\r\n\r\n; about the next section\r\n[Last]\r\n"
       "X=1\r\n"},
      {"add a section at the end", original, "New", "PrintPassword", true,
       original + "\r\n[New]\r\nPrintPassword=1\r\n"},
      {"case-insensitive names", "[settings]\nstayontop=1\n", "Settings", "StayOnTop", false,
       "[settings]\nstayontop=0\n"},
      {"value read as text before", "[Settings]\nSortSafe=yes\n", "Settings", "SortSafe", true,
       "[Settings]\nSortSafe=1\n"},
      {"empty value", "[Settings]\nSortSafe=\n", "Settings", "SortSafe", true,
       "[Settings]\nSortSafe=1\n"},
      {"last line without line end", "[Settings]\nA=1", "Settings", "B", false,
       "[Settings]\nA=1\nB=0\n"},
      {"section without keys", "[Settings]\n[Next]\n", "Settings", "A", true,
       "[Settings]\nA=1\n[Next]\n"},
      {"empty file", "", "Settings", "A", true, "[Settings]\nA=1\n"},
      {"byte order mark kept", "\xEF\xBB\xBF[Settings]\nA=0\n", "Settings", "A", true,
       "\xEF\xBB\xBF[Settings]\nA=1\n"},
  };
  for (const WriteCase& c : cases) {
    WriteAll(Path(), c.before);
    TIniFile(Path()).WriteBool(c.section, c.key, c.value);
    EXPECT_EQ(ReadAll(Path()), c.after) << c.name;
  }
}

// A last line that ends in CRs without a LF gets a line end when a key is added after it,
// which moves one of its CRs into that line end: its value reads the same before and after.
TEST_F(IniFileTest, ValueOnALastLineEndingInCarriageReturnsReadsTheSameAfterAWrite) {
  const QString section = QStringLiteral("Settings");
  for (const QByteArray& last :
       {QByteArray("A=0\r"), QByteArray("A=0\r\r"), QByteArray("A=0 \r\r\r")}) {
    WriteAll(Path(), "; first\n[Settings]\n" + last);
    TIniFile ini(Path());
    ASSERT_FALSE(ini.ReadBool(section, QStringLiteral("A"), true)) << last.size();
    ini.WriteBool(section, QStringLiteral("B"), true);
    EXPECT_FALSE(TIniFile(Path()).ReadBool(section, QStringLiteral("A"), true)) << last.size();
    EXPECT_TRUE(TIniFile(Path()).ReadBool(section, QStringLiteral("B"), false)) << last.size();
  }
}

TEST_F(IniFileTest, CreatesAMissingFileThatReadsBack) {
  TIniFile ini(Path());
  ini.WriteBool(QStringLiteral("Settings"), QStringLiteral("StayOnTop"), true);
  ini.WriteBool(QStringLiteral("Settings"), QStringLiteral("SortSafe"), false);
  ini.WriteBool(QStringLiteral("Settings"), QStringLiteral("PrintPassword"), true);
  EXPECT_EQ(ReadAll(Path()), "[Settings]\nStayOnTop=1\nSortSafe=0\nPrintPassword=1\n");
  EXPECT_TRUE(ini.ReadBool(QStringLiteral("Settings"), QStringLiteral("StayOnTop"), false));
  EXPECT_FALSE(ini.ReadBool(QStringLiteral("Settings"), QStringLiteral("SortSafe"), true));
}

TEST_F(IniFileTest, FailureNamesTheFile) {
  WriteAll(Path(QStringLiteral("plain")), "not a folder");
  const QString fileName = Path(QStringLiteral("plain/Quillmrk.ini"));
  try {
    TIniFile(fileName).WriteBool(QStringLiteral("Settings"), QStringLiteral("SortSafe"), true);
    FAIL() << "no error";
  } catch (const EIniError& error) {
    EXPECT_NE(std::string(error.what()).find(fileName.toStdString()), std::string::npos)
        << error.what();
  }
}

// A write that fails halfway (here: the file size limit is hit) leaves the previous file whole.
TEST_F(IniFileTest, FailedWriteLeavesThePreviousFile) {
  const QByteArray original = "[Settings]\nStayOnTop=0\n; " + QByteArray(200, 'x') + "\n";
  WriteAll(Path(), original);
  bool thrown = false;
  {
    TFileSizeLimit limit(64);
    ASSERT_TRUE(limit.Active());
    try {
      TIniFile(Path()).WriteBool(QStringLiteral("Settings"), QStringLiteral("StayOnTop"), true);
    } catch (const EIniError&) {
      thrown = true;
    }
  }
  EXPECT_TRUE(thrown);
  EXPECT_EQ(ReadAll(Path()), original);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("Quillmrk.ini")});
}

// A settings file that is a FIFO or a folder is unreadable: reading gives the defaults at
// once, writing refuses and leaves it; nothing waits on the FIFO. A child process that is
// ended after a few seconds does the work, so a wait fails the test instead of hanging it.
TEST_F(IniFileTest, FileThatIsNoRegularFileIsUnreadableAndLeftAlone) {
  const QString fifo = Path(QStringLiteral("fifo/Quillmrk.ini"));
  const QString folder = Path(QStringLiteral("folder/Quillmrk.ini"));
  ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("fifo"))));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const QString& fileName : {fifo, folder}) {
    SCOPED_TRACE(fileName.toStdString());
    const pid_t child = fork();
    if (child == 0) {
      alarm(5);
      TIniFile ini(fileName);
      const bool defaults =
          ini.ReadBool(QStringLiteral("Settings"), QStringLiteral("SortSafe"), true) &&
          !ini.ReadBool(QStringLiteral("Settings"), QStringLiteral("SortSafe"), false);
      const bool named = ini.ReadError().contains(fileName);
      bool refused = false;
      try {
        ini.WriteBool(QStringLiteral("Settings"), QStringLiteral("SortSafe"), true);
      } catch (const EIniError& error) {
        refused = QString::fromStdString(error.what()).contains(fileName);
      }
      _exit(defaults && named && refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "waited or did not refuse";
    EXPECT_EQ(FileKindOf(fileName), TFileKind::Other);
  }
  EXPECT_TRUE(TIniFile(Path()).ReadError().isEmpty());  // missing: no failure
}

// Counts read as written, however long: beyond a long long, the nearest end.
TEST_F(IniFileTest, ReadsWideIntegersWithoutWrappingThem) {
  WriteAll(Path(),
           "[Settings]\nSmall=10\nInt32Max=2147483647\nPastInt32=2147483648\n"
           "PastUInt32=4294968000\nHexFull=0xFFFFFFFF\nHexWide=0x123456789\n"
           "Huge=99999999999999999999999999\nHugeHex=0xFFFFFFFFFFFFFFFFFFFF\n"
           "Negative=-5\nHugeNegative=-99999999999999999999\nQuoted=\"4294968\"\n"
           "Word=ten\nEmpty=\n");
  const std::pair<const char*, long long> cases[] = {
      {"Small", 10},
      {"Int32Max", 2147483647LL},
      {"PastInt32", 2147483648LL},
      {"PastUInt32", 4294968000LL},
      {"HexFull", 0xFFFFFFFFLL},
      {"HexWide", 0x123456789LL},
      {"Huge", std::numeric_limits<long long>::max()},
      {"HugeHex", std::numeric_limits<long long>::max()},
      {"Negative", -5},
      {"HugeNegative", -std::numeric_limits<long long>::max()},
      {"Quoted", 4294968},
      {"Word", 77},
      {"Empty", 77},
      {"Missing", 77},
  };
  const TIniFile ini(Path());
  for (const auto& [key, expected] : cases) {
    EXPECT_EQ(ini.ReadInt64(QStringLiteral("Settings"), key, 77), expected) << key;
  }
}

// Every value comes from one reading of the file, also when it changes in between.
TEST_F(IniFileTest, ValuesComeFromOneVersionOfTheFile) {
  WriteAll(Path(), "[Settings]\nA=1\nB=1\n");
  TIniFile ini(Path());
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Settings"), QStringLiteral("A"), 0), 1);
  WriteAll(Path(), "[Settings]\nA=2\nB=2\n");
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Settings"), QStringLiteral("B"), 0), 1);
  ini.WriteInteger(QStringLiteral("Settings"), QStringLiteral("C"), 3);
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Settings"), QStringLiteral("C"), 0), 3);
  EXPECT_EQ(ReadAll(Path()), "[Settings]\nA=1\nB=1\nC=3\n");
}

// A file larger than a settings file holds is neither read nor written: reading gives
// the defaults at once and says why, a write refuses and leaves the file as it was. A
// sparse file of a gigabyte would take seconds and a gigabyte of memory to read.
TEST_F(IniFileTest, AFileLargerThanASettingsFileIsNeitherReadNorWritten) {
  const QByteArray head = "[Settings]\nA=1\n";
  const auto padded = [&](qint64 size) { return head + QByteArray(size - head.size(), ';'); };
  struct TCase {
    const char* name;
    qint64 size;
    bool sparse;
    bool read;
  };
  const TCase cases[] = {
      {"exactly the largest", TIniFile::MaxFileBytes, false, true},
      {"one byte more", TIniFile::MaxFileBytes + 1, false, false},
      {"a sparse gigabyte", qint64{1} << 30, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.sparse) {
      MakeSparseFile(Path(), c.size);
    } else {
      WriteAll(Path(), padded(c.size));
    }
    const std::string before = FileStamp(Path());
    QElapsedTimer clock;
    clock.start();
    TIniFile ini(Path());
    EXPECT_EQ(ini.ReadBool(QStringLiteral("Settings"), QStringLiteral("A"), false), c.read);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(ini.ReadError().isEmpty(), c.read) << ini.ReadError().toStdString();
    if (c.read) continue;
    EXPECT_TRUE(ini.ReadError().contains(Path()));
    EXPECT_TRUE(ini.ReadError().contains(QStringLiteral("larger than 1 MiB")));
    EXPECT_THROW(ini.WriteBool(QStringLiteral("Settings"), QStringLiteral("A"), false), EIniError);
    EXPECT_EQ(FileStamp(Path()), before);
  }
}

}  // namespace
