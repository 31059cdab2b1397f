// The rekey journal: "quillmark-rekey 1", then "staging" or "replacing", then one file a
// line, relative to the data folder. It names files only and holds no secret.

#include "state/Rekey.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "crypto/Blowfish.h"
#include "crypto/Sha1.h"
#include "crypto/Wipe.h"
#include "platform/AtomicFile.h"
#include "state/ApplicationState.h"
#include "state/Backups.h"
#include "storage/QuillmarkFileAccessU.h"
#include "storage/ReplacingWrites.h"

namespace {

constexpr const char* kJournalHeader = "quillmark-rekey 1";
constexpr const char* kStaging = "staging";
constexpr const char* kReplacing = "replacing";
// Tests set this to a step number to have the process killed right after that step.
constexpr const char* kKillAfterStepVariable = "QUILLMARK_TEST_REKEY_KILL_AFTER_STEP";

constexpr std::size_t kCheckBlockSize = 32;
constexpr int32_t kKeyBits = 256;

// The container as the storage writers make it: the key block (SHA-1 of the passphrase,
// filled up with 0xFF) encrypted under itself, then the body, both Blowfish-CBC. Rekey
// moves the bytes of the body as they are, so it reads them here, whatever they hold.
class TContainerKey {
 public:
  explicit TContainerKey(const std::string& passphrase) {
    std::array<unsigned char, kCheckBlockSize> keyBlock;
    keyBlock.fill(0xFF);
    TQmk_sha1 sha1;
    sha1.HashStart();
    sha1.HashText(passphrase);
    sha1.HashFinish(keyBlock.data());
    cipher_.SetKey(keyBlock.data(), std::min(kKeyBits, cipher_.MaxKeySize()));
    cipher_.EncryptStream(keyBlock.data(), checkBlock_.data(), int32_t(kCheckBlockSize));
    WipeBytes(keyBlock.data(), 0, keyBlock.size());
  }
  ~TContainerKey() { cipher_.ClearKey(); }
  TContainerKey(const TContainerKey&) = delete;
  TContainerKey& operator=(const TContainerKey&) = delete;

  bool Opens(const QByteArray& container) const {
    return container.size() >= qsizetype(kCheckBlockSize) &&
           std::equal(checkBlock_.begin(), checkBlock_.end(),
                      reinterpret_cast<const unsigned char*>(container.constData()));
  }

  // The body's text; the container must be one that Opens.
  std::string Decrypt(const QByteArray& container) {
    const QByteArray body = container.mid(qsizetype(kCheckBlockSize));
    std::string text(body.constData(), static_cast<std::size_t>(body.size()));
    cipher_.RestartChain();
    cipher_.DecryptStream(text.data(), text.data(), static_cast<int32_t>(text.size()));
    return text;
  }

 private:
  TQmk_blowfish cipher_;
  std::array<unsigned char, kCheckBlockSize> checkBlock_{};
};

struct TJournal {
  QString state;
  QStringList files;  // relative to the data folder
};

QString JournalPath(const QString& folder) {
  return QDir(folder).filePath(RekeyJournalName);
}

bool ReadJournal(const QString& folder, TJournal& journal) {
  QFile file(JournalPath(folder));
  if (!OpenRegularFile(file)) return false;
  QStringList lines =
      QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  if (lines.size() < 2 || lines[0] != QLatin1String(kJournalHeader)) return false;
  journal.state = lines[1];
  journal.files = lines.mid(2);
  return true;
}

bool WriteJournal(const QString& folder, const TJournal& journal, QString& error) {
  QStringList lines{QLatin1String(kJournalHeader), journal.state};
  lines += journal.files;
  return WriteFileAtomically(JournalPath(folder), (lines.join(QLatin1Char('\n')) + "\n").toUtf8(),
                             &error);
}

// Each step of the work is numbered, so that tests can kill the process after any one.
class TSteps {
 public:
  TSteps() {
    const QByteArray setting = qgetenv(kKillAfterStepVariable);
    killAfter_ = setting.isEmpty() ? 0 : setting.toInt();
  }
  void Done() {
    ++done_;
    if (killAfter_ > 0 && done_ == killAfter_) raise(SIGKILL);
  }

 private:
  int killAfter_ = 0;
  int done_ = 0;
};

QByteArray ReadBytes(const QString& path, bool& ok, QString* errorText = nullptr) {
  QFile file(path);
  ok = OpenRegularFile(file, errorText);
  return ok ? file.readAll() : QByteArray();
}

void WipeArray(QByteArray& bytes) {
  if (!bytes.isEmpty()) WipeBytes(bytes.data(), 0, static_cast<std::size_t>(bytes.size()));
}

void SyncFolder(const QString& folder) {
  const int fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The data files: the directory, the files that it lists, and every "QMK*.DAT" beside
// it; then every backup. Relative to the folder.
QStringList FilesToMove(const QString& folder) {
  QStringList files;
  const QDir dir(folder);
  auto add = [&](const QString& name) {
    if (!files.contains(name) && FileKindOf(dir.filePath(name)) == TFileKind::Regular) {
      files << name;
    }
  };
  add(QLatin1String(SafesFileName));
  QUILLMARKSARRAY safes;
  ReadSafesFileResult(QFile::encodeName(dir.filePath(SafesFileName)).toStdString(), safes);
  for (const SAFEENTRY& safe : safes) {
    std::string name(safe.FileName.view());
    name.erase(name.find_last_not_of(' ') + 1);
    name.erase(0, name.find_first_not_of(' '));
    if (IsPlainDataFileName(name)) add(QFile::decodeName(QByteArray::fromStdString(name)));
  }
  static const QRegularExpression dataFile(QStringLiteral("^QMK.*\\.DAT$"),
                                           QRegularExpression::CaseInsensitiveOption);
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
    if (dataFile.match(name).hasMatch()) add(name);
  }
  // Oldest first: each new copy is then marked newer than the one before, as it was.
  const std::vector<TBackup> backups = ListBackups(folder);
  for (auto backup = backups.rbegin(); backup != backups.rend(); ++backup) {
    add(QString(BackupsFolderName) + QLatin1Char('/') + backup->name);
  }
  return files;
}

bool IsBackup(const QString& name) {
  return name.startsWith(QString(BackupsFolderName) + QLatin1Char('/'));
}

// What to do when the rekey stopped after it put a file under the new passphrase.
QString HowToFinish() {
  return QStringLiteral(
      "Run \"quillmark-cli rekey\" again and give the same new passphrase to finish. From then "
      "on Quillmark reads the files only when it is given the new passphrase: by the "
      "environment variable QUILLMARK_PASSPHRASE, or in the keyring (rekey "
      "--store-in-keyring).");
}

class TRekeyRun {
 public:
  TRekeyRun(const QString& folder, const std::string& oldPassphrase,
            const std::string& newPassphrase)
      : folder_(folder),
        oldKey_(oldPassphrase),
        newKey_(newPassphrase),
        newPassphrase_(newPassphrase) {}
  ~TRekeyRun() { WipeString(newPassphrase_); }
  TRekeyRun(const TRekeyRun&) = delete;
  TRekeyRun& operator=(const TRekeyRun&) = delete;

  TRekeyResult Run(const std::function<bool(QString&)>& beforeFinish) {
    TJournal journal;
    const bool unfinished = ReadJournal(folder_, journal);
    if (!unfinished || journal.state != QLatin1String(kReplacing)) {
      journalIsOurs_ = unfinished;
      if (unfinished) RemoveStaged(journal.files);
      if (!Stage(journal)) return Undo();
    }
    if (!Replace(journal) || !MarkUnmovedBackups()) return result_;
    QString error;
    if (beforeFinish && !beforeFinish(error)) {
      return Fail(error +
                  QStringLiteral(" Every file is under the new container passphrase now. ") +
                  HowToFinish());
    }
    QFile::remove(JournalPath(folder_));
    SyncFolder(folder_);
    steps_.Done();
    result_.ok = true;
    return result_;
  }

 private:
  QString Path(const QString& name) const { return QDir(folder_).filePath(name); }
  QString StagedPath(const QString& name) const { return Path(name) + RekeyStagingSuffix; }

  TRekeyResult& Fail(const QString& message) {
    result_.ok = false;
    result_.message = message;
    return result_;
  }

  void RemoveStaged(const QStringList& files) {
    for (const QString& name : files) QFile::remove(StagedPath(name));
  }

  // A rekey that failed before it replaced anything leaves the folder as it found it:
  // the copies it staged and its journal go.
  TRekeyResult& Undo() {
    RemoveStaged(staged_);
    if (journalIsOurs_) QFile::remove(JournalPath(folder_));
    // Only files count: what else stands in a copy's place is not the rekey's.
    bool left = journalIsOurs_ && QFileInfo(JournalPath(folder_)).isFile();
    for (const QString& name : staged_) left = left || QFileInfo(StagedPath(name)).isFile();
    if (left) {
      result_.message +=
          QStringLiteral(
              " What it began could not all be removed: delete %1 and every file ending in %2 in "
              "the data folder and its backups folder; each holds a copy only.")
              .arg(QLatin1String(RekeyJournalName), QLatin1String(RekeyStagingSuffix));
    }
    SyncFolder(folder_);
    return result_;
  }

  // Every file that reads under the old passphrase re-encrypted beside it, with the
  // journal naming them. False, with nothing replaced, when a data file reads under
  // neither or a copy cannot be made; a backup that reads under neither is left for
  // MarkUnmovedBackups.
  bool Stage(TJournal& journal) {
    journal = {QLatin1String(kStaging), {}};
    QStringList unopened;    // the file itself cannot be read (access rights, I/O)
    QStringList unreadable;  // read, but under neither passphrase
    for (const QString& name : FilesToMove(folder_)) {
      bool ok = false;
      QString reason;
      QByteArray container = ReadBytes(Path(name), ok, &reason);
      const bool underOld = ok && oldKey_.Opens(container);
      const bool underNew = ok && newKey_.Opens(container);
      WipeArray(container);
      if (underOld)
        journal.files << name;
      else if (!ok && !IsBackup(name))
        unopened << QStringLiteral("%1 (%2)").arg(name, reason);
      else if (!underNew && !IsBackup(name))
        unreadable << name;
    }
    if (!unopened.isEmpty() || !unreadable.isEmpty()) {
      QStringList causes;
      if (!unopened.isEmpty()) {
        causes << QStringLiteral("these files cannot be read: %1.")
                      .arg(unopened.join(QStringLiteral(", ")));
      }
      if (!unreadable.isEmpty()) {
        causes << QStringLiteral("these files cannot be read under the current passphrase: %1.")
                      .arg(unreadable.join(QStringLiteral(", ")));
      }
      Fail(QStringLiteral("Nothing was changed: ") + causes.join(QStringLiteral(" Also, ")));
      result_.otherPassphrase = !unreadable.isEmpty();
      return false;
    }
    QString error;
    if (!WriteJournal(folder_, journal, error)) {
      Fail(QStringLiteral("Nothing was changed: the journal cannot be written: %1").arg(error));
      return false;
    }
    journalIsOurs_ = true;
    steps_.Done();
    for (const QString& name : journal.files) {
      staged_ << name;
      if (!StageOne(name)) return false;
      steps_.Done();
    }
    SyncFolder(folder_);
    SyncFolder(Path(BackupsFolderName));
    journal.state = QLatin1String(kReplacing);
    if (!WriteJournal(folder_, journal, error)) {
      Fail(QStringLiteral("Nothing was changed: the journal cannot be written: %1").arg(error));
      return false;
    }
    steps_.Done();
    return true;
  }

  // The same text under the new passphrase, checked by reading it back, with the
  // original's mode: the text is unchanged, so is who may read or change it (a read-only
  // safe stays read-only).
  bool StageOne(const QString& name) {
    struct stat original {};
    bool ok = stat(QFile::encodeName(Path(name)).constData(), &original) == 0;
    QByteArray container = ok ? ReadBytes(Path(name), ok) : QByteArray();
    std::string text = ok && oldKey_.Opens(container) ? oldKey_.Decrypt(container) : std::string();
    WipeArray(container);
    const QByteArray staged = QFile::encodeName(StagedPath(name));
    // No backup: a staged file left by a killed run is no data file, and the data files and
    // backups themselves are renamed over, their texts unchanged.
    const TWriteResult written =
        ok ? EncryptToFileResult(text, staged.toStdString(), newPassphrase_, {})
           : TWriteResult{false, "cannot be read"};
    QByteArray check = ReadBytes(StagedPath(name), ok);
    bool same = false;
    if (written.ok && ok && newKey_.Opens(check)) {
      std::string back = newKey_.Decrypt(check);
      same = back == text;
      WipeString(back);
    }
    WipeArray(check);
    WipeString(text);
    if (same && IsBackup(name)) lastBackupTime_ = MarkAsNewest(StagedPath(name), lastBackupTime_);
    QString why = QString::fromStdString(written.ok ? "it read back wrong" : written.message);
    if (same && chmod(staged.constData(), original.st_mode & 07777) != 0) {
      why = QStringLiteral("its mode cannot be kept (%1)")
                .arg(QString::fromLocal8Bit(strerror(errno)));
      same = false;
    }
    if (!same) {
      Fail(QStringLiteral("Nothing was changed: %1 could not be re-encrypted: %2").arg(name, why));
    }
    return same;
  }

  // Renames each staged file over its original; a file without one was renamed before.
  bool Replace(const TJournal& journal) {
    for (const QString& name : journal.files) {
      bool ok = false;
      const bool staged = QFileInfo::exists(StagedPath(name));
      QByteArray container = ReadBytes(staged ? StagedPath(name) : Path(name), ok);
      const bool opens = ok && newKey_.Opens(container);
      WipeArray(container);
      if (!opens) {
        Fail(QStringLiteral("An unfinished change to another passphrase is under way (%1 "
                            "does not read under the one given): run the rekey again with the "
                            "same new passphrase.")
                 .arg(name));
        return false;
      }
    }
    for (const QString& name : journal.files) {
      if (!QFileInfo::exists(StagedPath(name))) continue;
      const QByteArray from = QFile::encodeName(StagedPath(name));
      const QByteArray to = QFile::encodeName(Path(name));
      if (rename(from.constData(), to.constData()) != 0) {
        Fail(QStringLiteral("%1 could not be replaced (%2). Some files are under the new "
                            "container passphrase now, the others wait beside them as copies "
                            "under it. ")
                 .arg(name, QString::fromLocal8Bit(strerror(errno))) +
             HowToFinish());
        return false;
      }
      ++result_.filesMoved;
      steps_.Done();
    }
    SyncFolder(folder_);
    SyncFolder(Path(BackupsFolderName));
    return true;
  }

  // Every backup that does not read under the new passphrase now is one that could not be
  // moved: it is marked, so that nothing takes it for one under the passphrase in force.
  bool MarkUnmovedBackups() {
    for (const TBackup& backup : ListBackups(folder_)) {
      bool ok = false;
      QByteArray container = ReadBytes(backup.path, ok);
      const bool moved = ok && newKey_.Opens(container);
      WipeArray(container);
      if (moved) continue;
      QString error;
      const QString marked = MarkAsUnderAnOldPassphrase(backup, error);
      if (marked.isEmpty()) {
        Fail(QStringLiteral("The backup %1, which cannot be moved to the new container "
                            "passphrase, cannot be marked as kept under an old one: %2. Every "
                            "other file is under the new passphrase now. ")
                 .arg(backup.name, error) +
             HowToFinish());
        return false;
      }
      result_.markedBackups << QString(BackupsFolderName) + QLatin1Char('/') + marked;
    }
    return true;
  }

  QString folder_;
  TContainerKey oldKey_;
  TContainerKey newKey_;
  std::string newPassphrase_;
  TSteps steps_;
  TRekeyResult result_;
  std::int64_t lastBackupTime_ = 0;  // of the last backup copy staged
  QStringList staged_;               // the files this run began to stage
  bool journalIsOurs_ = false;       // the journal is this run's, or a staging one it took over
};

}  // namespace

bool RekeyUnfinished(const QString& dataFolder) {
  return QFileInfo::exists(JournalPath(dataFolder));
}

QString RekeyUnfinishedMessage(const QString& dataFolder) {
  return QStringLiteral(
             "A change of the container passphrase in %1 is unfinished. Run \"quillmark-cli "
             "rekey\" again, with the same current and new passphrases, to finish it.")
      .arg(QDir::toNativeSeparators(dataFolder));
}

TRekeyResult Rekey(const QString& dataFolder, const std::string& newPassphrase,
                   const std::function<bool(QString& error)>& beforeFinish) {
  std::string oldPassphrase = ContainerPassphrase();
  TRekeyRun run(dataFolder, oldPassphrase, newPassphrase);
  WipeString(oldPassphrase);
  return run.Run(beforeFinish);
}
