// The hook that sees every data file before it is replaced or deleted, and the deletion.

#include <QFile>
#include <QFileInfo>
#include <exception>
#include <utility>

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
  QFile file(QFile::decodeName(QByteArray::fromStdString(fileName)));
  if (!QFileInfo::exists(file.fileName())) return {};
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
