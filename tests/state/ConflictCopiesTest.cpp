// The names that file-sync tools give the conflict copies of a data file.

#include "state/ConflictCopies.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(ConflictCopiesTest, TheNamesOfEachToolAreRecognised) {
  struct TRow {
    const char* name;
    const char* dataFileName;  // nullptr: no conflict copy
    const char* tool;
  };
  // Besides the plain data file, the rows with nullptr come close to a copy's name and must still
  // give no result: a date of seven digits (2026121), a conflicted copy without a date, a
  // temporary name with a leading dot, and a data file with a time stamp after its extension.
  const TRow rows[] = {
      {"QMKABCDE.sync-conflict-20261216-101010-7Q3XK2M.DAT", "QMKABCDE.DAT", "Syncthing"},
      {"QMKSAFES.sync-conflict-20270103-235959-ABCDEFG.DAT", "QMKSAFES.DAT", "Syncthing"},
      {"QMKABCDE (conflicted copy 2026-12-16 101010).DAT", "QMKABCDE.DAT", "Nextcloud"},
      {"QMKABCDE (Ann's conflicted copy 2026-12-16).DAT", "QMKABCDE.DAT", "Dropbox"},
      {"QMKABCDE (Ann's conflicted copy 2026-12-16 (1)).DAT", "QMKABCDE.DAT", "Dropbox"},
      {"QMKABCDE.DAT", nullptr, nullptr},
      {"QMKABCDE.sync-conflict-2026121-101010-7Q3XK2M.DAT", nullptr, nullptr},
      {"QMKABCDE (conflicted copy).DAT", nullptr, nullptr},
      {".syncthing.QMKABCDE.DAT.tmp", nullptr, nullptr},
      {"QMKABCDE.DAT.20261216-101010", nullptr, nullptr},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    const auto copy = ParseConflictCopyName(QString::fromUtf8(row.name));
    ASSERT_EQ(copy.has_value(), row.dataFileName != nullptr);
    // A refused row has no result to dereference and null expected texts. The assertion above has
    // already ended the test if the two disagree.
    if (!copy) continue;
    EXPECT_EQ(copy->dataFileName, QString::fromUtf8(row.dataFileName));
    EXPECT_EQ(copy->tool, QString::fromUtf8(row.tool));
  }
}

TEST(ConflictCopiesTest, AFolderListsOnlyTheCopiesOfDataFiles) {
  QTemporaryDir dir;
  // The notes file carries a well-formed Syncthing mark, but what it copies is no data file, so
  // the form alone must not get it listed. The data file itself must not count as its own copy.
  for (const char* name : {"QMKABCDE.DAT", "QMKABCDE (conflicted copy 2026-12-16 101010).DAT",
                           "notes.sync-conflict-20261216-101010-7Q3XK2M.txt", "Quillmrk.ini"}) {
    QFile file(dir.filePath(QString::fromUtf8(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const auto copies = FindConflictCopies(dir.path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].dataFileName, "QMKABCDE.DAT");
}

}  // namespace
