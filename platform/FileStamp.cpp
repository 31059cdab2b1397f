#include "platform/FileStamp.h"

#include <sys/stat.h>

#include <QFile>

namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;

TFileStamp FromStat(const struct stat& info) {
  TFileStamp stamp;
  stamp.exists = true;
  stamp.size = static_cast<std::int64_t>(info.st_size);
  stamp.modifiedNs =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * kNsPerSecond + info.st_mtim.tv_nsec;
  stamp.inode = static_cast<std::uint64_t>(info.st_ino);
  stamp.device = static_cast<std::uint64_t>(info.st_dev);
  return stamp;
}

}  // namespace

TFileStamp StampOf(const QString& fileName) {
  struct stat info {};
  if (stat(QFile::encodeName(fileName).constData(), &info) != 0) return {};
  return FromStat(info);
}

TFileStamp StampOfDescriptor(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return {};
  return FromStat(info);
}
