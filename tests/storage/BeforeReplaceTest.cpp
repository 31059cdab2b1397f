#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <stdexcept>

#include "ReferenceContainer.h"
#include "StorageTestSupport.h"
#include "storage/QuillmarkFileAccessU.h"

namespace {

// What the hook saw when it was called.
struct TSeen {
  std::string fileName;
  std::string target;                 // the bytes of the target at that moment
  std::vector<std::string> folder;    // the folder's entries at that moment
  std::size_t temporaryFileSize = 0;  // the size of the entry that is not the target
};

class BeforeReplaceTest : public StorageTest {
 protected:
  void TearDown() override { SetBeforeReplace(previous_); }

  // Records every call; throws when told to.
  void Install(bool throws) {
    previous_ = SetBeforeReplace([this, throws](const std::string& fileName) {
      calls.push_back({fileName, ReadFileBytes(fileName), {}, 0});
      if (throws) throw std::runtime_error("No room for the backup of " + fileName);
    });
  }

  std::vector<TSeen> calls;

 private:
  TBeforeReplace previous_;
};

// The hook runs with the old file still in place; a new file has nothing to keep.
TEST_F(BeforeReplaceTest, SeesTheOldFileWhenTheNewOneIsComplete) {
  Install(false);
  const std::string target = Path("QMKSAFES.DAT");
  WriteSafesFile(target, {});
  EXPECT_TRUE(calls.empty());
  const std::string old = ReadFileBytes(target);

  const TWriteResult result = WriteSafesFileResult(target, {SAFEENTRY{}, SAFEENTRY{}});
  EXPECT_TRUE(result.ok) << result.message;
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].fileName, target);
  EXPECT_TRUE(calls[0].target == old);
  EXPECT_EQ(ReadFileBytes(target).size(), 32u + 2 * 97);
}

// A hook that fails stops every kind of write and the deletion: the old file stays and no
// temporary file is left.
TEST_F(BeforeReplaceTest, AFailingHookLeavesTheOldFileAndNoTemporaryFile) {
  const std::string target = Path("QMKABCDE.DAT");
  WriteSafeFile(target, {});
  const std::string old = ReadFileBytes(target);
  Install(true);
  SAFEINFO account;
  account.Account = "Bank";
  const std::string expected = "No room for the backup of " + target;

  const TWriteResult results[] = {WriteSafeFileResult(target, {account}),
                                  EncryptToFileResult("x\r\n", target, ContainerPassphrase()),
                                  RemoveDataFile(target)};
  for (const TWriteResult& result : results) {
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, expected);
  }
  try {
    WriteSafeFile(target, {account});
    ADD_FAILURE() << "the hook's failure was not passed on";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(), expected);
  }
  EXPECT_EQ(calls.size(), 4u);
  EXPECT_TRUE(ReadFileBytes(target) == old);
  EXPECT_EQ(FolderEntries(Folder()), std::vector<std::string>{"QMKABCDE.DAT"});
}

struct TFileIdentity {
  ino_t inode = 0;
  timespec modified{};
  bool operator==(const TFileIdentity& other) const {
    return inode == other.inode && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
  }
};

TFileIdentity IdentityOf(const std::string& fileName) {
  struct stat info {};
  EXPECT_EQ(stat(fileName.c_str(), &info), 0) << fileName;
  return {info.st_ino, info.st_mtim};
}

// A write whose container equals the file replaces nothing: the file keeps its inode and
// time, and the hook (which keeps a backup) is not called. One of the same size that
// differs is written.
TEST_F(BeforeReplaceTest, AWriteOfTheSameBytesReplacesNothing) {
  SAFEENTRY safe;
  safe.SafeName = "Bank";
  safe.FileName = "QMKABCDE.DAT";
  SAFEENTRY other = safe;
  other.SafeName = "Bunk";
  SAFEINFO account;
  account.Account = "Mail";
  account.Password = "pw-1";
  SAFEINFO changed = account;
  changed.Password = "pw-2";
  using TWrite = std::function<TWriteResult(const std::string& fileName, bool change)>;
  struct TCase {
    const char* name;
    TWrite write;
  };
  const std::vector<TCase> cases = {
      {"the directory",
       [&](const std::string& file, bool change) {
         return WriteSafesFileResult(file, {change ? other : safe});
       }},
      {"a safe file",
       [&](const std::string& file, bool change) {
         return WriteSafeFileResult(file, {change ? changed : account});
       }},
      {"a container",
       [](const std::string& file, bool change) {
         return EncryptToFileResult(change ? "text 2\r\n" : "text 1\r\n", file,
                                    ContainerPassphrase());
       }},
      {"an empty container",
       [](const std::string& file, bool change) {
         return EncryptToFileResult(change ? "\r\n" : "", file, ContainerPassphrase());
       }},
  };
  Install(false);
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    const std::string target =
        Path(std::string("QMK") + std::to_string(&test - cases.data()) + "ZZZZ.DAT");
    ASSERT_TRUE(test.write(target, false).ok);
    const TFileIdentity before = IdentityOf(target);
    const std::vector<std::string> entries = FolderEntries(Folder());
    calls.clear();

    const TWriteResult same = test.write(target, false);
    EXPECT_TRUE(same.ok) << same.message;
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(IdentityOf(target) == before);
    EXPECT_EQ(FolderEntries(Folder()), entries);

    const std::string old = ReadFileBytes(target);
    EXPECT_TRUE(test.write(target, true).ok);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].target == old);
    EXPECT_FALSE(IdentityOf(target) == before);
    EXPECT_FALSE(ReadFileBytes(target) == old);
  }
}

TEST_F(BeforeReplaceTest, RemovingADataFileCallsTheHookFirst) {
  Install(false);
  const std::string target = Path("QMKABCDE.DAT");
  WriteSafeFile(target, {});
  const std::string old = ReadFileBytes(target);

  EXPECT_TRUE(RemoveDataFile(target).ok);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].target == old);
  EXPECT_TRUE(FolderEntries(Folder()).empty());

  EXPECT_TRUE(RemoveDataFile(target).ok);  // gone already: nothing to keep or delete
  EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
