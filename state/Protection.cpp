#include "state/Protection.h"

#include "state/ApplicationState.h"
#include "state/StoredText.h"
#include "storage/QuillmarkFileAccessU.h"

namespace {

std::string FileKey(const std::string& fileName) {
  return TrimText(fileName);
}

}  // namespace

bool IsUsableSafeFileName(const std::string& fileName) {
  return IsPlainDataFileName(fileName);
}

void TProtection::ProtectSafesFile(const std::string& status) {
  safesFile_ = true;
  safesFileStatus_ = status;
}

void TProtection::ProtectSafeFile(const std::string& fileName, const std::string& status) {
  safeFiles_.emplace(FileKey(fileName), status);
}

void TProtection::Clear() {
  *this = TProtection();
}

bool TProtection::IsSafesFileProtected() const {
  return safesFile_;
}

std::string TProtection::SafesFileProtectionReason() const {
  if (!IsSafesFileProtected()) return {};
  return std::string("The safe directory ") + SafesFileName +
         " could not be read when Quillmark started (" + safesFileStatus_ +
         "). To keep what it holds, Quillmark does not change it until the program is started "
         "again: safes cannot be created, edited or destroyed now.";
}

bool TProtection::IsSafeFileProtected(const std::string& fileName) const {
  return !IsUsableSafeFileName(fileName) || safeFiles_.count(FileKey(fileName)) > 0;
}

std::string TProtection::SafeFileProtectionReason(const std::string& fileName) const {
  const std::string name = FileKey(fileName);
  if (!IsUsableSafeFileName(fileName)) {
    return "The safe's file name \"" + name +
           "\" is not a plain file name in the data folder, so Quillmark neither reads, "
           "writes nor deletes a file by that name.";
  }
  const auto found = safeFiles_.find(name);
  if (found == safeFiles_.end()) return {};
  return "The safe file " + name + " could not be read when the safe was opened (" + found->second +
         "). To keep what it holds, Quillmark does not change it until the " +
         "program is started again.";
}
