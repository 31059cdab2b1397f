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

class TProtection {
 public:
  // Remembers that the directory file could not be read, with the reader's status text.
  void ProtectSafesFile(const std::string& status);
  // Remembers that a safe file could not be read, with the reader's status text.
  void ProtectSafeFile(const std::string& fileName, const std::string& status);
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
  bool safesFile_ = false;
  std::string safesFileStatus_;
  std::map<std::string, std::string> safeFiles_;  // file name -> status text of the failed read
};
