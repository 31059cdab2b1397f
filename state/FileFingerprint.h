#pragma once

// What the data folder remembers of a version of a data file that it read or wrote, to
// tell later whether the file on disk is still that version: its stamp (size,
// modification time in nanoseconds, inode) and the SHA-256 of its bytes. The stamp is
// looked at first; only when it differs are the file's bytes read and hashed, and the
// same bytes mean the same version.
//
// The version's bytes (as on disk: encrypted) are kept too. They are the base of a merge
// when another version has come to the file, read back only then, so that no second copy
// of a list's passwords is held meanwhile and a write pays for no copy of its list. The
// hash is taken the first time it is needed, so that a write pays for no hashing while
// the file's stamp shows it unchanged.

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/FileStamp.h"

class TFileFingerprint {
 public:
  TFileFingerprint() = default;  // nothing was there
  TFileFingerprint(const TFileStamp& stamp, QByteArray bytes);

  const TFileStamp& Stamp() const { return stamp_; }
  bool Exists() const { return stamp_.exists; }
  const QByteArray& Bytes() const { return bytes_; }
  QByteArray Sha256() const;

  // Whether other, which has another stamp, holds the same bytes.
  bool SameBytes(const TFileFingerprint& other) const { return Sha256() == other.Sha256(); }

 private:
  TFileStamp stamp_;
  QByteArray bytes_;
  mutable QByteArray sha256_;  // once taken
};

// The file at path as it is now: its stamp and bytes, taken from one open file. An empty
// fingerprint when nothing is there; none when something is there that cannot be read.
std::optional<TFileFingerprint> FingerprintOf(const QString& path);

// How the file at a path stands against the version last seen there.
enum class TDiskChange {
  Same,      // still that version (or still nothing, when nothing was seen)
  Changed,   // another version
  Vanished,  // a version was seen, nothing is there now
  Appeared   // nothing was seen (never read, or missing then), a file is there now
};

struct TDiskCheck {
  TDiskChange change = TDiskChange::Same;
  TFileStamp now;  // the stamp found: what a write that goes on expects to replace
};

// Compares the file at path with seen (nullptr: nothing seen). The bytes are read only
// when the stamp differs from seen's.
TDiskCheck CheckDisk(const QString& path, const TFileFingerprint* seen);
