#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "platform/FileStamp.h"

class QFile;
class QSaveFile;

// Data and settings files: read only when they are regular files, replaced whole.

// What a name stands for, symbolic links followed: nothing, a regular file, or something
// else (a folder, FIFO, socket or device), which is never read or replaced.
enum class TFileKind { Missing, Regular, Other };
TFileKind FileKindOf(const QString& fileName);

// Opens file (its name set) for unbuffered reading when it is a regular file. The open
// never waits: a FIFO or device is refused before anything is read from it. False, with
// errorText (if given) saying why, otherwise.
bool OpenRegularFile(QFile& file, QString* errorText = nullptr);

// A file replaced as a whole or not at all: the bytes go to a temporary file in the same
// folder, which is flushed to disk and renamed over the target only when every byte was
// written. On any failure the previous file is left as it was and the temporary file is
// removed.
//
// QSaveFile alone is not enough: when the disk fills up or the file size limit is hit
// after part of a small write, it commits the truncated file, and its commit goes on when
// the flush to disk fails.
class TAtomicFile {
 public:
  explicit TAtomicFile(const QString& fileName);
  ~TAtomicFile();  // an uncommitted write is abandoned
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  // Makes the temporary file, readable and writable by the owner only from the moment it
  // exists; a target that exists passes its mode on, a new one stays private.
  bool Open();
  // Writes all count bytes, unbuffered, or abandons the write.
  bool Write(const void* data, qint64 count);
  // Flushes the bytes to disk; when the target exists, calls beforeReplace, with the
  // target still in place; then renames the temporary file over the target. What
  // beforeReplace throws is passed on, after the temporary file has been removed.
  bool Commit(const std::function<void()>& beforeReplace = {});
  // Why the last step failed.
  QString ErrorString() const { return error_; }
  // The stamp of the new content once Commit has flushed it: what the target shows after
  // the rename (which keeps the inode and the modification time). exists is false before.
  const TFileStamp& WrittenStamp() const { return written_; }

 private:
  bool Fail(const QString& reason);

  std::unique_ptr<QSaveFile> file_;
  QString error_;
  TFileStamp written_;
};

// Replaces fileName with content through TAtomicFile. False on failure, and errorText
// (if given) says why.
bool WriteFileAtomically(const QString& fileName, const QByteArray& content,
                         QString* errorText = nullptr);
