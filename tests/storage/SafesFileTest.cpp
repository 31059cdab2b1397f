#include <gtest/gtest.h>

#include "StorageTestSupport.h"
#include "storage/QuillmarkFileAccessU.h"
#include "tests/support/Records.h"
#include "tests/support/Secrets.h"

namespace {

using SafesFileTest = StorageTest;

std::string Blanks(std::size_t count) {
  return std::string(count, ' ');
}

std::string TrimRight(const std::string& text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Every field compared; a failure shows the records without their passwords.
void ExpectSameSafes(const QUILLMARKSARRAY& actual, const QUILLMARKSARRAY& expected) {
  EXPECT_EQ(actual, expected);
}

TEST(ZeroPadTest, PadsToTheWidthWithZeros) {
  struct TCase {
    int32_t value;
    int32_t width;
    std::string text;
  };
  const TCase cases[] = {{7, 2, "07"},   {12, 2, "12"},   {0, 2, "00"}, {2024, 4, "2024"},
                         {5, 4, "0005"}, {123, 2, "123"}, {7, 0, "7"},  {-5, 4, "-005"}};
  for (const TCase& c : cases) EXPECT_EQ(ZeroPad(c.value, c.width), c.text) << c.value;
}

TEST_F(SafesFileTest, WritesNinetyFiveColumnsAndReadsThemBackPadded) {
  const std::string name40 = "A safe name of exactly forty characters!";
  ASSERT_EQ(name40.size(), 40u);
  const QUILLMARKSARRAY safes = {MakeSafe("Bank", "Alice", "QMKABCDE.DAT", "SECRET", 1, 2, 2024),
                                 MakeSafe(name40, "Bob", "QMKFGHIJ.DAT", "PW", 31, 12, 1999),
                                 MakeSafe("Home", "", "QMKKLMNO.DAT", "", 9, 10, 2023)};
  WriteSafesFile(Path("QMKSAFES.DAT"), safes);

  const std::string text = PlainTextOf(Path("QMKSAFES.DAT"));
  const std::string expected =
      "Bank" + Blanks(36) + "Alice" + Blanks(15) + "QMKABCDE.DAT" + "SECRET" + Blanks(9) +
      "01022024\r\n" +                                                                     //
      name40 + "Bob" + Blanks(17) + "QMKFGHIJ.DAT" + "PW" + Blanks(13) + "31121999\r\n" +  //
      "Home" + Blanks(36) + Blanks(20) + "QMKKLMNO.DAT" + Blanks(15) + "09102023\r\n";
  EXPECT_SECRET_EQ(text, expected) << "the directory text differs from the layout";
  EXPECT_EQ(ReadFileBytes(Path("QMKSAFES.DAT")).size(), 32u + 3 * 97);

  char flag = '?';
  std::string status;
  QUILLMARKSARRAY read = {MakeSafe("stale", "", "", "", 0, 0, 0)};
  ReadSafesFile(Path("QMKSAFES.DAT"), flag, status, read);
  EXPECT_EQ(flag, '0');
  EXPECT_EQ(status, " ");
  ExpectSameSafes(
      read, {MakeSafe("Bank" + Blanks(36), "Alice" + Blanks(15), "QMKABCDE.DAT",
                      "SECRET" + Blanks(9), 1, 2, 2024),
             MakeSafe(name40, "Bob" + Blanks(17), "QMKFGHIJ.DAT", "PW" + Blanks(13), 31, 12, 1999),
             MakeSafe("Home" + Blanks(36), Blanks(20), "QMKKLMNO.DAT", Blanks(15), 9, 10, 2023)});

  // Entries read back unchanged are written as the identical lines.
  WriteSafesFile(Path("QMKSAFES.DAT"), read);
  EXPECT_SECRET_EQ(PlainTextOf(Path("QMKSAFES.DAT")), expected);
}

TEST_F(SafesFileTest, DirectoryWithoutSafesIsAnEmptyContainer) {
  WriteSafesFile(Path("QMKSAFES.DAT"), {});
  EXPECT_EQ(ReadFileBytes(Path("QMKSAFES.DAT")).size(), 32u);
  char flag = '?';
  std::string status;
  QUILLMARKSARRAY safes = {MakeSafe("Kept", "", "", "", 0, 0, 0)};
  ReadSafesFile(Path("QMKSAFES.DAT"), flag, status, safes);
  EXPECT_EQ(flag, '1');
  EXPECT_EQ(status, "No safes files found!");
  ExpectSameSafes(safes, {MakeSafe("Kept", "", "", "", 0, 0, 0)});
}

TEST_F(SafesFileTest, ContainerFailuresLeaveTheArrayAsItWas) {
  WriteFileBytes(Path("QMKSAFES.DAT"), std::string(40, 'x'));  // no check block of ours
  struct TCase {
    std::string path;
    std::string status;
  };
  const TCase cases[] = {
      {Path("QMKSAFES.DAT"), "Decryption key incorrect: QMKSAFES.DAT"},
      {Path("MISSING.DAT"),
       ("Openen invoerbestand: " + Path("MISSING.DAT") + " lukt niet.").substr(0, 75)}};
  for (const TCase& c : cases) {
    char flag = '?';
    std::string status;
    QUILLMARKSARRAY safes = {MakeSafe("Kept", "", "", "", 0, 0, 0)};
    ReadSafesFile(c.path, flag, status, safes);
    EXPECT_EQ(flag, '1');
    EXPECT_EQ(status, c.status);
    ExpectSameSafes(safes, {MakeSafe("Kept", "", "", "", 0, 0, 0)});
  }
}

// A directory of many pieces of the container reads back entry for entry.
TEST_F(SafesFileTest, LargeDirectoryReadsBack) {
  QUILLMARKSARRAY safes;
  for (int i = 0; i < 300; ++i) {
    safes.push_back(MakeSafe(std::string(1 + i % 40, static_cast<char>('a' + i % 26)),
                             std::string(i % 21, 'o'), "QMK" + ZeroPad(i, 5) + ".DAT",
                             std::string(i % 16, 'P'), 1 + i % 28, 1 + i % 12, 1990 + i % 40));
  }
  WriteSafesFile(Path("QMKSAFES.DAT"), safes);
  char flag = '?';
  std::string status;
  QUILLMARKSARRAY read;
  ReadSafesFile(Path("QMKSAFES.DAT"), flag, status, read);
  EXPECT_EQ(flag, '0');
  ASSERT_EQ(read.size(), safes.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    EXPECT_EQ(TrimRight(read[i].SafeName), safes[i].SafeName.str());
    EXPECT_EQ(TrimRight(read[i].SafeOwner), safes[i].SafeOwner.str());
    EXPECT_EQ(read[i].FileName.str(), safes[i].FileName.str());
    EXPECT_EQ(read[i].Day, safes[i].Day);
    EXPECT_EQ(read[i].Month, safes[i].Month);
    EXPECT_EQ(read[i].Year, safes[i].Year);
    EXPECT_SECRET_EQ(TrimRight(read[i].SafePassword), safes[i].SafePassword.str());
  }
}

// Lines as another writer would make them: a line that cannot be read is reported by
// its number and every other line is kept, in order.
TEST_F(SafesFileTest, DamagedLinesAreReportedAndTheOthersKept) {
  const std::string good1 =
      "First" + Blanks(35) + "Ann" + Blanks(17) + "QMKAAAAA.DAT" + "ONE" + Blanks(12) + "01022024";
  const std::string good2 =
      "Third" + Blanks(35) + "Cy" + Blanks(18) + "QMKCCCCC.DAT" + "THREE" + Blanks(10) + "03042025";
  const std::string spilled =
      "Sec|ond" + Blanks(33) + "Bo" + Blanks(18) + "QMKBBBBB.DAT" + "TWO" + Blanks(12) + "02032024";
  struct TCase {
    std::string label;
    std::string middle;  // the text between the two good lines, line ends included
    std::string status;
  };
  const TCase cases[] = {
      {"too short for the date", good1.substr(0, 94) + "\r\n", "Damaged line 2 in QMKSAFES.DAT"},
      {"empty line", "\r\n", "Damaged line 2 in QMKSAFES.DAT"},
      {"letter in the day", good1.substr(0, 87) + "0a022024\r\n", "Damaged line 2 in QMKSAFES.DAT"},
      {"blank year", good1.substr(0, 91) + "    \r\n", "Damaged line 2 in QMKSAFES.DAT"},
      {"split by '|'", spilled + "\r\n", "Damaged line 2 and 1 more in QMKSAFES.DAT"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.label);
    WriteReferenceContainer(Path("QMKSAFES.DAT"), good1 + "\r\n" + c.middle + good2 + "\r\n");
    char flag = '?';
    std::string status;
    QUILLMARKSARRAY safes;
    ReadSafesFile(Path("QMKSAFES.DAT"), flag, status, safes);
    EXPECT_EQ(flag, '1');
    EXPECT_EQ(status, c.status);
    ExpectSameSafes(safes, {MakeSafe("First" + Blanks(35), "Ann" + Blanks(17), "QMKAAAAA.DAT",
                                     "ONE" + Blanks(12), 1, 2, 2024),
                            MakeSafe("Third" + Blanks(35), "Cy" + Blanks(18), "QMKCCCCC.DAT",
                                     "THREE" + Blanks(10), 3, 4, 2025)});
  }
}

TEST(PlainDataFileNameTest, OnlyPlainNamesOfTheDataFolderPass) {
  struct TCase {
    std::string name;
    bool plain;
  };
  const TCase cases[] = {
      {"QMKABCDE.DAT", true},
      {"QMKABCDE.DAT   ", true},
      {"x", true},
      {"", false},
      {"            ", false},
      {"../victim", false},
      {"..", false},
      {" . ", false},
      {"a/b", false},
      {"QMK\\ABCDE", false},
      {"QMK\tAB.DAT", false},
      {std::string("QMK\0AB", 6), false},
      {"QMK\x7F"
       "AB",
       false},
      {"qmksafes.dat", false},
      {"QUILLMRK.INI ", false},
  };
  for (const TCase& c : cases) EXPECT_EQ(IsPlainDataFileName(c.name), c.plain) << c.name;
}

// A file name from the directory is input: a line whose name is no plain name in the data
// folder is damaged, and its entry is still listed.
TEST_F(SafesFileTest, LineWithAFileNameOutsideTheDataFolderIsDamagedButListed) {
  const std::string first =
      "First" + Blanks(35) + "Ann" + Blanks(17) + "QMKAAAAA.DAT" + "ONE" + Blanks(12) + "01022024";
  for (const std::string name : {"../victim   ", "            ", "QMKSAFES.DAT", "Quillmrk.ini",
                                 "/etc/passwd ", "..          "}) {
    SCOPED_TRACE(name);
    const std::string second =
        "Second" + Blanks(34) + "Bo" + Blanks(18) + name + "TWO" + Blanks(12) + "02032024";
    WriteReferenceContainer(Path("QMKSAFES.DAT"), first + "\r\n" + second + "\r\n");
    QUILLMARKSARRAY safes;
    const TReadResult result = ReadSafesFileResult(Path("QMKSAFES.DAT"), safes);
    EXPECT_EQ(result.outcome, TReadOutcome::Damaged);
    EXPECT_EQ(result.message, "Damaged line 2 in QMKSAFES.DAT");
    ASSERT_EQ(safes.size(), 2u);
    EXPECT_EQ(safes[1].FileName.str(), name);
  }
}

}  // namespace
