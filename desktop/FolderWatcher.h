#pragma once

// Follows some files of one folder and tells, once the folder has been quiet for a while,
// which of them changed, appeared or went. A file-sync tool writes a temporary file and
// renames it over the old one, often several times in a row: such a burst is told once,
// after it, and only for the files that differ from what was last told (their size,
// modification time to the nanosecond, inode or device); a temporary file that came and
// went within the burst is never told. The folder and each file followed are watched; the
// watch on a file replaced by a rename is set again on the new file.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>

#include "platform/FileStamp.h"

class TFolderWatcher : public QObject {
  Q_OBJECT

 public:
  // Whether a file of the folder, by its name, is followed; asked each time the folder
  // is looked at, so the files followed may change.
  using TFollows = std::function<bool(const QString& fileName)>;

  // The quiet time after a burst that most sync tools leave between their steps.
  static constexpr int kQuietMs = 400;

  // Follows the files of folder that follows names, as they are now; nothing is told of
  // them until they change.
  TFolderWatcher(const QString& folder, TFollows follows, int quietMs = kQuietMs,
                 QObject* parent = nullptr);

 signals:
  // A file followed differs from what it was when last told or when the watch began:
  // written, replaced, made or removed. fileName is its name in the folder.
  void Changed(const QString& fileName);

 private:
  using TStamps = std::map<QString, TFileStamp>;

  // The files followed that are there now, by name.
  TStamps Look() const;
  // Something happened in the folder: the burst goes on, so the quiet time starts again.
  void Stirred();
  // The folder has been quiet: tells what differs, and watches what is there now.
  void Settle();
  // Watches the folder and every file of now; a file that took the name of one in before
  // is watched afresh.
  void Arm(const TStamps& now, const TStamps& before);

  QString folder_;
  TFollows follows_;
  QFileSystemWatcher watcher_;
  QTimer quiet_;
  TStamps told_;
};
