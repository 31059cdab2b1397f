#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace {

QString SystemError(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

TFileKind FileKindOf(const QString& fileName) {
  struct stat info {};
  if (stat(QFile::encodeName(fileName).constData(), &info) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? TFileKind::Missing : TFileKind::Other;
  }
  return S_ISREG(info.st_mode) ? TFileKind::Regular : TFileKind::Other;
}

bool OpenRegularFile(QFile& file, QString* errorText) {
  const auto fail = [errorText](const QString& reason) {
    if (errorText != nullptr) *errorText = reason;
    return false;
  };
  // Without O_NONBLOCK, opening a FIFO waits for a writer; the kind is checked on the
  // open descriptor, so nothing can be put in the file's place in between.
  const int fd = open(QFile::encodeName(file.fileName()).constData(),
                      O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return fail(SystemError(errno));
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return fail(QStringLiteral("not a regular file"));
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    close(fd);
    return fail(file.errorString());
  }
  return true;
}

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
  const bool replacing = FileKindOf(file_->fileName()) != TFileKind::Missing;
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
  if (file_->handle() >= 0) {
    if (fdatasync(file_->handle()) != 0) return Fail(SystemError(errno));
    written_ = StampOfDescriptor(file_->handle());
  }
  if (beforeReplace && FileKindOf(file_->fileName()) != TFileKind::Missing) {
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
