#pragma once

// What the file system tells of a file without reading it: whether it is there, its size,
// its modification time to the nanosecond and its inode. Two stamps that differ mean the
// file may have been replaced or changed; equal stamps mean nobody wrote it since (a
// write sets the modification time, a rename brings another inode).

#include <QString>
#include <cstdint>

struct TFileStamp {
  bool exists = false;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;  // nanoseconds since the epoch
  std::uint64_t inode = 0;
  std::uint64_t device = 0;

  friend bool operator==(const TFileStamp&, const TFileStamp&) = default;
};

// The stamp of what fileName names, symbolic links followed; exists is false when nothing
// is there (or it cannot be looked at).
TFileStamp StampOf(const QString& fileName);
// The stamp of an open file.
TFileStamp StampOfDescriptor(int fd);
