#include "state/Protection.h"

#include <map>

#include "state/ApplicationState.h"
#include "state/StoredText.h"
#include "storage/QuillmarkFileAccessU.h"

namespace {

struct TProtection {
  bool safesFile = false;
  std::string safesFileStatus;
  std::map<std::string, std::string> safeFiles;  // file name -> status text of the failed read
};

TProtection& Protection() {
  static TProtection protection;
  return protection;
}

std::string FileKey(const std::string& fileName) {
  return TrimText(fileName);
}

}  // namespace

void ProtectSafesFile(const std::string& status) {
  Protection().safesFile = true;
  Protection().safesFileStatus = status;
}

void ProtectSafeFile(const std::string& fileName, const std::string& status) {
  Protection().safeFiles.emplace(FileKey(fileName), status);
}

void ClearProtection() {
  Protection() = TProtection();
}

bool IsSafesFileProtected() {
  return Protection().safesFile;
}

std::string SafesFileProtectionReason() {
  if (!IsSafesFileProtected()) return {};
  return std::string("The safe directory ") + SafesFileName +
         " could not be read when Quillmark started (" + Protection().safesFileStatus +
         "). To keep what it holds, Quillmark does not change it until the program is started "
         "again: safes cannot be created, edited or destroyed now.";
}

bool IsUsableSafeFileName(const std::string& fileName) {
  return IsPlainDataFileName(fileName);
}

bool IsSafeFileProtected(const std::string& fileName) {
  return !IsUsableSafeFileName(fileName) || Protection().safeFiles.count(FileKey(fileName)) > 0;
}

std::string SafeFileProtectionReason(const std::string& fileName) {
  const std::string name = FileKey(fileName);
  if (!IsUsableSafeFileName(fileName)) {
    return "The safe's file name \"" + name +
           "\" is not a plain file name in the data folder, so Quillmark neither reads, "
           "writes nor deletes a file by that name.";
  }
  const auto found = Protection().safeFiles.find(name);
  if (found == Protection().safeFiles.end()) return {};
  return "The safe file " + name + " could not be read when the safe was opened (" + found->second +
         "). To keep what it holds, Quillmark does not change it until the " +
         "program is started again.";
}
