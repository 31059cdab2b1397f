// The hook that sees every data file before it is replaced or deleted, and the deletion.

#include <QFile>
#include <exception>
#include <utility>

#include "storage/DataFiles.h"
#include "storage/QuillmarkFileAccessU.h"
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

void qmk_storage::CallBeforeReplace(const std::string& fileName) {
  if (BeforeReplace()) BeforeReplace()(fileName);
}

TWriteResult RemoveDataFile(const std::string& fileName) {
  if (!qmk_storage::DataFileExists(fileName)) return {};
  QFile file(qmk_storage::NativeName(fileName));
  try {
    qmk_storage::CallBeforeReplace(fileName);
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
