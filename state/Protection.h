#pragma once

// Protection of files that could not be read. A file that exists but could not be read
// (wrong passphrase, damaged header or line, short file) is never written again while
// its protection lasts: what was read of it is incomplete, and writing it back would
// destroy the rest. The data folder (state/DataFolder.h) keeps one for as long as it
// holds the folder's lock.

#include <map>
#include <string>

// Whether a safe's file may have that name: a plain file name in the data folder, never
// the directory's or the settings file's.
bool IsUsableSafeFileName(const std::string& fileName);

// When a file was found unreadable: when it was read (at start-up, when its safe was
// opened), or when a write found that it had changed on disk and read it again.
enum class TUnreadableFound { AtRead, AfterChange };

class TProtection {
 public:
  // Remembers that the directory file could not be read, with the reader's status text.
  void ProtectSafesFile(const std::string& status,
                        TUnreadableFound found = TUnreadableFound::AtRead);
  // Remembers that a safe file could not be read, with the reader's status text.
  void ProtectSafeFile(const std::string& fileName, const std::string& status,
                       TUnreadableFound found = TUnreadableFound::AtRead);
  // Forgets every protection (a new run).
  void Clear();

  // The directory file could not be read.
  bool IsSafesFileProtected() const;
  // Why the directory is not written: a full sentence, fit for an error box.
  std::string SafesFileProtectionReason() const;

  // The safe file of that name could not be read, or its name is none that a safe's
  // file may have.
  bool IsSafeFileProtected(const std::string& fileName) const;
  // Why that safe file is not written: a full sentence, fit for an error box.
  std::string SafeFileProtectionReason(const std::string& fileName) const;

 private:
  struct TFailedRead {
    std::string status;  // the reader's status text
    TUnreadableFound found = TUnreadableFound::AtRead;
  };
  bool safesFile_ = false;
  TFailedRead safesFileRead_;
  std::map<std::string, TFailedRead> safeFiles_;  // by file name
};
