#include "state/FileFingerprint.h"

#include <QCryptographicHash>
#include <QFile>
#include <utility>

#include "platform/AtomicFile.h"

TFileFingerprint::TFileFingerprint(const TFileStamp& stamp, QByteArray bytes)
    : stamp_(stamp), bytes_(std::move(bytes)) {}

QByteArray TFileFingerprint::Sha256() const {
  if (sha256_.isEmpty()) sha256_ = QCryptographicHash::hash(bytes_, QCryptographicHash::Sha256);
  return sha256_;
}

std::optional<TFileFingerprint> FingerprintOf(const QString& path) {
  QFile file(path);
  if (!OpenRegularFile(file)) {
    return FileKindOf(path) == TFileKind::Missing ? std::optional(TFileFingerprint())
                                                  : std::nullopt;
  }
  const TFileStamp stamp = StampOfDescriptor(file.handle());
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError || bytes.size() != stamp.size) return std::nullopt;
  return TFileFingerprint(stamp, std::move(bytes));
}

TDiskCheck CheckDisk(const QString& path, const TFileFingerprint* seen) {
  const TFileStamp now = StampOf(path);
  const bool seenThere = seen != nullptr && seen->Exists();
  // The stamp of the regular file seen: that file, untouched. The one look of most writes.
  if (seenThere && now == seen->Stamp()) return {TDiskChange::Same, now};
  // What is no file holds no version: the writer refuses to replace it, in its own words.
  if (FileKindOf(path) == TFileKind::Other) return {TDiskChange::Same, now};
  if (!now.exists) return {seenThere ? TDiskChange::Vanished : TDiskChange::Same, now};
  if (!seenThere) return {TDiskChange::Appeared, now};
  // Touched, or copied back by a sync tool with the same bytes: still the same version.
  const std::optional<TFileFingerprint> onDisk = FingerprintOf(path);
  if (onDisk && onDisk->Exists() && onDisk->SameBytes(*seen)) {
    return {TDiskChange::Same, onDisk->Stamp()};
  }
  return {TDiskChange::Changed, onDisk ? onDisk->Stamp() : now};
}
