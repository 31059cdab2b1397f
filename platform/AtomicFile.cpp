#include "platform/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

TAtomicFile::TAtomicFile(const QString& fileName) : file_(std::make_unique<QSaveFile>(fileName)) {}

TAtomicFile::~TAtomicFile() {
  if (file_->isOpen()) file_->cancelWriting();  // the temporary file goes with the object
}

bool TAtomicFile::Fail(const QString& reason) {
  error_ = reason;
  if (file_->isOpen()) {
    file_->cancelWriting();
    file_->commit();  // removes the temporary file
  }
  return false;
}

bool TAtomicFile::Open() {
  const bool replacing = QFileInfo::exists(file_->fileName());
  // The program has one thread that writes files, so the process-wide mask may be
  // narrowed for the moment the temporary file is made.
  const mode_t mask = umask(077);
  const bool opened = file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  umask(mask);
  if (!opened) return Fail(file_->errorString());
  if (!replacing) file_->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return true;
}

bool TAtomicFile::Write(const void* data, qint64 count) {
  const char* bytes = static_cast<const char*>(data);
  while (count > 0) {
    const qint64 written = file_->write(bytes, count);
    if (written <= 0) return Fail(file_->errorString());
    bytes += written;
    count -= written;
  }
  return true;
}

bool TAtomicFile::Commit(const std::function<void()>& beforeReplace) {
  if (file_->handle() >= 0 && fdatasync(file_->handle()) != 0) {
    return Fail(QString::fromLocal8Bit(std::strerror(errno)));
  }
  if (beforeReplace && QFileInfo::exists(file_->fileName())) {
    try {
      beforeReplace();
    } catch (...) {
      Fail(QString());
      throw;
    }
  }
  if (!file_->commit()) return Fail(file_->errorString());
  return true;
}

bool WriteFileAtomically(const QString& fileName, const QByteArray& content, QString* errorText) {
  TAtomicFile file(fileName);
  if (file.Open() && file.Write(content.constData(), content.size()) && file.Commit()) return true;
  if (errorText != nullptr) *errorText = file.ErrorString();
  return false;
}
