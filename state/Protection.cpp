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

void TProtection::ProtectSafesFile(const std::string& status, TUnreadableFound found) {
  safesFile_ = true;
  safesFileRead_ = {status, found};
}

void TProtection::ProtectSafeFile(const std::string& fileName, const std::string& status,
                                  TUnreadableFound found) {
  safeFiles_.emplace(FileKey(fileName), TFailedRead{status, found});
}

void TProtection::Clear() {
  *this = TProtection();
}

bool TProtection::IsSafesFileProtected() const {
  return safesFile_;
}

std::string TProtection::SafesFileProtectionReason() const {
  if (!IsSafesFileProtected()) return {};
  const char* when = safesFileRead_.found == TUnreadableFound::AtRead
                         ? " could not be read when Quillmark started ("
                         : " changed on disk and could not be read then (";
  return std::string("The safe directory ") + SafesFileName + when + safesFileRead_.status +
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
  const char* when = found->second.found == TUnreadableFound::AtRead
                         ? " could not be read when the safe was opened ("
                         : " changed on disk and could not be read then (";
  return "The safe file " + name + when + found->second.status +
         "). To keep what it holds, Quillmark does not change it until the program is started "
         "again.";
}
