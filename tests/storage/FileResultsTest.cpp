#include <gtest/gtest.h>

#include "ReferenceContainer.h"
#include "StorageTestSupport.h"
#include "storage/QuillmarkFileAccessU.h"

namespace {

using FileResultsTest = StorageTest;

const std::string kDirectoryLine = "Bank" + std::string(36, ' ') + "Alice" + std::string(15, ' ') +
                                   "QMKABCDE.DAT" + "SECRET" + std::string(9, ' ') + "01022024";

struct TCase {
  const char* label;
  std::string bytes;  // the file; "<none>" for no file
  TReadOutcome outcome;
  std::string message;
};

// Every outcome of both readers, and the status pair that the older functions give for it.
TEST_F(FileResultsTest, ReadersSayWhatTheReadCameTo) {
  const auto container = [](const std::string& text) {
    return reference::Encrypt(text, ContainerPassphrase());
  };
  const TCase directoryCases[] = {
      {"read", container(kDirectoryLine + "\r\n"), TReadOutcome::Read, " "},
      {"empty", container(""), TReadOutcome::Empty, "No safes files found!"},
      {"damaged", container("short\r\n"), TReadOutcome::Damaged, "Damaged line 1 in QMKSAFES.DAT"},
      {"another passphrase", reference::Encrypt("x\r\n", "OTHER"), TReadOutcome::Unreadable,
       "Decryption key incorrect: QMKSAFES.DAT"},
      {"too short", "short", TReadOutcome::Unreadable, "Read beyond end of file: "},
      {"missing", "<none>", TReadOutcome::Missing, "Openen invoerbestand: "},
  };
  const TCase safeCases[] = {
      {"read", container("     140\r\nBank~a~p~~01~02~2024~~\r\n"), TReadOutcome::Read, " "},
      {"empty", container(""), TReadOutcome::Empty, "No safe information found!"},
      {"damaged", container("     140\r\nBank~a\r\n"), TReadOutcome::Damaged,
       "Damaged line 2 in QMKABCDE.DAT"},
      {"another passphrase", reference::Encrypt("x\r\n", "OTHER"), TReadOutcome::Unreadable,
       "Decryption key incorrect: QMKABCDE.DAT"},
      {"too short", "short", TReadOutcome::Unreadable, "Read beyond end of file: "},
      {"missing", "<none>", TReadOutcome::Missing, ""},
  };
  const auto place = [this](const std::string& name, const std::string& bytes) {
    std::remove(Path(name).c_str());
    if (bytes != "<none>") WriteFileBytes(Path(name), bytes);
    return Path(name);
  };
  for (const TCase& c : directoryCases) {
    SCOPED_TRACE(std::string("directory, ") + c.label);
    const std::string path = place("QMKSAFES.DAT", c.bytes);
    QUILLMARKSARRAY safes;
    const TReadResult result = ReadSafesFileResult(path, safes);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.message.rfind(c.message, 0), 0u) << result.message;
    EXPECT_EQ(safes.size(), c.outcome == TReadOutcome::Read ? 1u : 0u);
    if (c.outcome == TReadOutcome::Unreadable && c.bytes == "short") continue;  // raises
    char flag = '?';
    std::string status;
    ReadSafesFile(path, flag, status, safes);
    EXPECT_EQ(flag, c.outcome == TReadOutcome::Read ? '0' : '1');
    EXPECT_EQ(status, result.message);
  }
  for (const TCase& c : safeCases) {
    SCOPED_TRACE(std::string("safe, ") + c.label);
    const std::string path = place("QMKABCDE.DAT", c.bytes);
    for (const bool sort : {false, true}) {
      SAFEINFOARRAY accounts(2);
      const TReadResult result = ReadSafeFileResult(path, accounts, sort);
      EXPECT_EQ(result.outcome, c.outcome);
      EXPECT_EQ(result.message.rfind(c.message, 0), 0u) << result.message;
      EXPECT_EQ(accounts.size(), c.outcome == TReadOutcome::Read ? 1u : 0u);
      if (c.outcome == TReadOutcome::Unreadable && c.bytes == "short") continue;  // raises
      char flag = '?';
      std::string status = "untouched";
      ReadSafeFile(path, flag, status, accounts, sort);
      if (c.outcome == TReadOutcome::Missing) {
        EXPECT_EQ(flag, '?');
        EXPECT_EQ(status, "untouched");
      } else {
        EXPECT_EQ(flag, c.outcome == TReadOutcome::Read ? '0' : '1');
        EXPECT_EQ(status, result.message);
      }
    }
  }
}

// Every line the writers make ends in CR LF, so text after the last line end, or a body
// that gives no line at all, is a damaged line; only a body without bytes is empty. The
// lines before it are still read.
TEST_F(FileResultsTest, ADamagedEndIsDamage) {
  struct TEndCase {
    const char* label;
    std::string text;
    TReadOutcome outcome;
    std::string message;
    std::size_t count;  // entries read
  };
  const std::string account = "Bank~a~p~~01~02~2024~~";
  const TEndCase directoryCases[] = {
      {"last byte changed", kDirectoryLine + "\r!", TReadOutcome::Damaged,
       "Damaged line 1 in QMKSAFES.DAT", 0},
      {"no line end", kDirectoryLine, TReadOutcome::Damaged, "Damaged line 1 in QMKSAFES.DAT", 0},
      {"second line cut", kDirectoryLine + "\r\n" + kDirectoryLine.substr(0, 50),
       TReadOutcome::Damaged, "Damaged line 2 in QMKSAFES.DAT", 1},
      {"a CR alone", "\r", TReadOutcome::Damaged, "Damaged line 1 in QMKSAFES.DAT", 0},
      {"no bytes", "", TReadOutcome::Empty, "No safes files found!", 0},
  };
  const TEndCase safeCases[] = {
      {"last account without its end", "     140\r\n" + account + "\r\nLast~b~p~~01~02~2024~~",
       TReadOutcome::Damaged, "Damaged line 3 in QMKABCDE.DAT", 1},
      {"last byte changed", "     140\r\n" + account + "\r!", TReadOutcome::Damaged,
       "Damaged line 2 in QMKABCDE.DAT", 0},
      {"a CR alone", "\r", TReadOutcome::Damaged, "Damaged line 1 in QMKABCDE.DAT", 0},
      {"no bytes", "", TReadOutcome::Empty, "No safe information found!", 0},
  };
  for (const TEndCase& c : directoryCases) {
    SCOPED_TRACE(std::string("directory, ") + c.label);
    WriteReferenceContainer(Path("QMKSAFES.DAT"), c.text);
    QUILLMARKSARRAY safes;
    const TReadResult result = ReadSafesFileResult(Path("QMKSAFES.DAT"), safes);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(safes.size(), c.count);
  }
  for (const TEndCase& c : safeCases) {
    for (const bool sort : {false, true}) {
      SCOPED_TRACE(std::string("safe, ") + c.label + (sort ? ", sorted" : ""));
      WriteReferenceContainer(Path("QMKABCDE.DAT"), c.text);
      SAFEINFOARRAY accounts;
      const TReadResult result = ReadSafeFileResult(Path("QMKABCDE.DAT"), accounts, sort);
      EXPECT_EQ(result.outcome, c.outcome);
      EXPECT_EQ(result.message, c.message);
      EXPECT_EQ(accounts.size(), c.count);
    }
  }
}

// The typed writers hand every failure back and show nothing; the others still report an
// unopenable target through the information reporter.
TEST_F(FileResultsTest, WritersSayWhetherTheyWrote) {
  std::vector<std::string> reports;
  const TInfoReporter previous =
      SetInfoReporter([&reports](const std::string& text) { reports.push_back(text); });
  WriteFileBytes(Path("plain"), "a file, not a folder");
  const std::string unopenable = Path("plain/QMKSAFES.DAT");
  SAFEINFO withSeparator;
  withSeparator.Account = "a~b";

  const TWriteResult written = WriteSafesFileResult(Path("QMKSAFES.DAT"), {SAFEENTRY{}});
  EXPECT_TRUE(written.ok);
  EXPECT_EQ(written.message, "");
  const TWriteResult results[] = {
      EncryptToFileResult("text\r\n", unopenable, ContainerPassphrase()),
      WriteSafesFileResult(unopenable, {}),
      WriteSafeFileResult(unopenable, {}),
  };
  for (const TWriteResult& result : results) {
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Unable to open the out file:" + unopenable);
  }
  const TWriteResult refused = WriteSafeFileResult(Path("QMKABCDE.DAT"), {withSeparator});
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.message.find("QMKABCDE.DAT"), std::string::npos) << refused.message;
  EXPECT_TRUE(reports.empty());

  WriteSafesFile(unopenable, {});
  EXPECT_EQ(reports, std::vector<std::string>{"Unable to open the out file:" + unopenable});
  SetInfoReporter(previous);
  EXPECT_EQ(FolderEntries(Folder()), (std::vector<std::string>{"QMKSAFES.DAT", "plain"}));
}

}  // namespace
