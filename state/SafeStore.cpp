#include "state/SafeStore.h"

#include <QFile>

#include "platform/MessageText.h"
#include "state/ApplicationState.h"
#include "state/Protection.h"
#include "state/QuillmarkUtilsU.h"

namespace {

// The readers report an empty container this way; it holds nothing to lose.
constexpr const char* kNoSafesStatus = "No safes files found!";
constexpr const char* kNoAccountsStatus = "No safe information found!";

// How often the container writer could not open its target (it reports that and
// carries on), so that a caller can tell whether its write took place.
int& WriteFailures() {
  static int failures = 0;
  return failures;
}

template <typename Write>
bool WrittenWithoutReport(Write&& write) {
  const int failuresBefore = WriteFailures();
  write();
  return WriteFailures() == failuresBefore;
}

}  // namespace

std::optional<std::string> LoadSafeList() {
  if (!QFile::exists(QString::fromLatin1(SafesFileName))) return std::nullopt;
  char statusFlag = '0';
  std::string statusText;
  try {
    ReadSafesFile(SafesFileName, statusFlag, statusText, SafeList);
  } catch (const std::exception& error) {
    statusFlag = '1';
    statusText = MessageBytes(error.what());
  }
  if (statusFlag == '0' || statusText == kNoSafesStatus) return std::nullopt;
  ProtectSafesFile(statusText);
  return statusText;
}

std::optional<std::string> LoadAccounts(const std::string& fileName, bool sort) {
  const std::string name = TrimText(fileName);
  char statusFlag = '0';
  std::string statusText;
  try {
    ReadSafeFile(name, statusFlag, statusText, AccountList, sort);
  } catch (const std::exception& error) {
    statusFlag = '1';
    statusText = MessageBytes(error.what());
  }
  // A missing file leaves the status as it was: a new safe, not a failure.
  if (statusFlag == '0' || statusText == kNoAccountsStatus) return std::nullopt;
  ProtectSafeFile(name, statusText);
  return statusText;
}

bool StoreSafeList() {
  // Never reached while the directory is protected; checked once more, since
  // overwriting an unreadable directory would lose the safes it still holds.
  if (IsSafesFileProtected()) return false;
  return WrittenWithoutReport([] { WriteSafesFile(SafesFileName, SafeList); });
}

bool StoreAccounts(const std::string& fileName) {
  const std::string name = TrimText(fileName);
  if (name.empty() || IsSafeFileProtected(name)) return false;
  return WrittenWithoutReport([&] { WriteSafeFile(name, AccountList); });
}

void RemoveUnusedSafeFile(const std::string& fileName) {
  const std::string name = TrimText(fileName);
  for (const SAFEENTRY& other : SafeList) {
    if (TrimText(other.FileName) == name) return;
  }
  if (IsSafeFileProtected(name)) return;
  QFile::remove(QFile::decodeName(QByteArray::fromStdString(name)));
}

void NoteWriteFailure() {
  ++WriteFailures();
}
