// The hook that sees every data file before it is replaced or deleted, and the deletion.

#include <QFile>
#include <exception>
#include <utility>

#include "storage/DataFiles.h"
#include "storage/QuillmarkFileAccessU.h"
#include "storage/ReplacingWrites.h"
#include "storage/Writing.h"

namespace {

TBeforeReplace& BeforeReplace() {
  static TBeforeReplace hook;
  return hook;
}

}  // namespace

TBeforeReplace SetBeforeReplace(TBeforeReplace hook) {
  return std::exchange(BeforeReplace(), std::move(hook));
}

TBeforeReplace qmk_storage::InstalledBeforeReplace() {
  return BeforeReplace();
}

TWriteResult RemoveDataFile(const std::string& fileName, const TBeforeReplace& beforeReplace) {
  if (!qmk_storage::DataFileExists(fileName)) return {};
  QFile file(qmk_storage::NativeName(fileName));
  try {
    if (beforeReplace) beforeReplace(fileName);
  } catch (const std::exception& error) {
    return {false, error.what()};
  } catch (...) {
    return {false, "The file " + fileName + " was not deleted"};
  }
  if (!file.remove()) {
    return {false, "Cannot delete the file " + fileName + ": " + file.errorString().toStdString()};
  }
  return {};
}

TWriteResult RemoveDataFile(const std::string& fileName) {
  return RemoveDataFile(fileName, qmk_storage::InstalledBeforeReplace());
}
