#include "desktop/FolderWatcher.h"

#include <QDir>
#include <QSet>
#include <utility>

TFolderWatcher::TFolderWatcher(const QString& folder, TFollows follows, int quietMs,
                               QObject* parent)
    : QObject(parent), folder_(folder), follows_(std::move(follows)) {
  quiet_.setSingleShot(true);
  quiet_.setInterval(quietMs);
  connect(&quiet_, &QTimer::timeout, this, &TFolderWatcher::Settle);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &TFolderWatcher::Stirred);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &TFolderWatcher::Stirred);
  told_ = Look();
  Arm(told_, {});
}

TFolderWatcher::TStamps TFolderWatcher::Look() const {
  TStamps stamps;
  const QDir dir(folder_);
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
    if (!follows_(name)) continue;
    const TFileStamp stamp = StampOf(dir.filePath(name));
    if (stamp.exists) stamps[name] = stamp;
  }
  return stamps;
}

void TFolderWatcher::Stirred() {
  quiet_.start();
}

void TFolderWatcher::Settle() {
  TStamps now = Look();
  TStamps before = std::exchange(told_, now);
  Arm(now, before);
  for (const auto& [name, stamp] : now) {
    const auto was = before.find(name);
    if (was == before.end() || was->second != stamp) emit Changed(name);
  }
  for (const auto& [name, stamp] : before) {
    if (now.count(name) == 0) emit Changed(name);
  }
}

void TFolderWatcher::Arm(const TStamps& now, const TStamps& before) {
  if (watcher_.directories().isEmpty() && QDir(folder_).exists()) watcher_.addPath(folder_);
  const QStringList watched = watcher_.files();
  const QSet<QString> watchedSet(watched.begin(), watched.end());
  const QDir dir(folder_);
  for (const auto& [name, stamp] : now) {
    const QString path = dir.filePath(name);
    const auto was = before.find(name);
    const bool sameFile = was != before.end() && was->second.inode == stamp.inode &&
                          was->second.device == stamp.device;
    // A watch follows the file it was set on, also after another file took its name.
    if (watchedSet.contains(path) && !sameFile) watcher_.removePath(path);
    if (!watchedSet.contains(path) || !sameFile) watcher_.addPath(path);
  }
}
