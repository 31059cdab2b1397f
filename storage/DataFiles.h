#pragma once

// Data files by name: the name as the system takes it, and the one existence check of
// storage. Internal to storage/.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>

#include "platform/AtomicFile.h"

namespace qmk_storage {

inline QString NativeName(const std::string& fileName) {
  return QFile::decodeName(QByteArray::fromStdString(fileName));
}

// Whether anything is there by that name (symbolic links followed).
inline bool DataFileExists(const std::string& fileName) {
  return FileKindOf(NativeName(fileName)) != TFileKind::Missing;
}

}  // namespace qmk_storage
