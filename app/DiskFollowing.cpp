// Following the data folder while the window is open: a version of the directory or of
// the opened safe's file that another machine's sync tool (or another program) put there
// is taken in, merged with what the window holds, and shown with the selection kept; a
// conflict copy that a sync tool leaves is offered for merging. Nothing is re-read or
// offered while a dialog, a message or a slide is under way: a dialog's own write merges
// what came meanwhile, and the check runs again once it is over.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/AccountMark.h"
#include "app/MainWindow.h"
#include "app/Slides.h"
#include "app/StatusLine.h"
#include "desktop/FolderWatcher.h"
#include "platform/AnsiText.h"
#include "state/ConflictCopies.h"
#include "state/SafeEntry.h"
#include "state/SafeStore.h"
#include "storage/DataFileNames.h"
#include "widgets/MessageBoxes.h"
#include "widgets/StringGrid.h"

namespace {

std::string NameOf(const QString& fileName) {
  return QFile::encodeName(fileName).toStdString();
}

// The files the window follows: the directory, the safes' files it names and the
// conflict copies of data files.
bool IsFollowedFile(const QString& fileName) {
  return IsSafesFileName(fileName) || ParseConflictCopyName(fileName) ||
         SafeEntryOfFile(SafeList, NameOf(fileName));
}

}  // namespace

void TfrmSafes::StartFollowingDisk() {
  // The data folder is the current directory.
  diskWatcher_ =
      new TFolderWatcher(QDir::currentPath(), IsFollowedFile, TFolderWatcher::kQuietMs, this);
  connect(diskWatcher_, &TFolderWatcher::Changed, this, &TfrmSafes::DiskFileChanged);
}

void TfrmSafes::DiskFileChanged(const QString& fileName) {
  const std::string name = NameOf(fileName);
  if (IsSafesFileName(fileName)) {
    followSafes_ = true;
  } else if (OpenedSafe() && name == OpenedSafeFileName()) {
    followAccounts_ = true;
  } else if (ParseConflictCopyName(fileName) && QFileInfo::exists(fileName)) {
    // A copy that went (merged, moved away) is nothing to offer.
    offerCopies_ = true;
  }
  FollowDisk();
}

bool TfrmSafes::MayFollowDiskNow() const {
  return QApplication::activeModalWidget() == nullptr && !SlideRunning();
}

void TfrmSafes::FollowDisk() {
  if (!followSafes_ && !followAccounts_ && !offerCopies_) return;
  if (!MayFollowDiskNow()) return;
  if (followAccounts_) {
    followAccounts_ = false;
    if (OpenedSafe()) TakeInOpenedSafe();
  }
  // The directory waits while a safe is open: it is not shown then.
  if (followSafes_ && !OpenedSafe()) {
    followSafes_ = false;
    TakeInDirectory();
  }
  if (offerCopies_) {
    offerCopies_ = false;
    OfferConflictCopies();
  }
}

void TfrmSafes::TakeInOpenedSafe() {
  const std::string name = OpenedSafeFileName();
  // A file found unreadable is told once and left alone from then on.
  if (name.empty() || IsSafeFileProtected(name)) return;
  TFollowResult followed;
  if (!ShowAccountsAgain([&] {
        followed = FollowAccounts(name, chkbxSorted->isChecked());
        return TookIn(followed);
      })) {
    return;
  }
  TellFollowed(followed);
  emit DiskVersionTaken(QFile::decodeName(QByteArray::fromStdString(name)));
}

void TfrmSafes::TakeInDirectory() {
  if (IsSafesFileProtected()) return;
  TFollowResult followed;
  if (!ShowSafesAgain([&] {
        followed = FollowSafeList();
        return TookIn(followed);
      })) {
    return;
  }
  TellFollowed(followed);
  emit DiskVersionTaken(QLatin1String(SafesFileName));
}

bool TfrmSafes::ShowAccountsAgain(const std::function<bool()>& takeIn) {
  const auto selected = MarkOf(SelectedAccountEntry());
  if (!takeIn()) return false;
  // Listed again through the search as it stands.
  FindAccounts();
  ListAccountRows();
  if (const auto entry = EntryOf(selected)) SelectAccountEntry(*entry);
  strgrdOpenedSafeClick();
  return true;
}

bool TfrmSafes::ShowSafesAgain(const std::function<bool()>& takeIn) {
  const auto selected = SelectedSafeIndex();
  const std::string selectedFile = selected ? TrimText(SafeList[*selected].FileName) : "";
  if (!takeIn()) return false;
  ShowSafeInfo();
  if (const auto entry = SafeEntryOfFile(SafeList, selectedFile)) {
    if (const auto row = safeRows_.RowOf(*entry)) strgrdSafes->SetRow(*row);
  }
  return true;
}

bool TfrmSafes::TookIn(const TFollowResult& followed) const {
  switch (followed.outcome) {
    case TFollowOutcome::Same:
      return false;
    case TFollowOutcome::Unreadable:
      ShowErrorBox(AnsiToQString(followed.notice) +
                   QStringLiteral("\n\nWhat was read of it before is still shown."));
      return false;
    case TFollowOutcome::Taken:
      break;
  }
  return true;
}

void TfrmSafes::TellFollowed(const TFollowResult& followed) {
  // What the window held that the disk did not was written with the merge: a write that
  // failed is told as any other.
  if (followed.written && !Stored(*followed.written)) return;
  if (!followed.notice.empty()) lblStatus->Show(AnsiToQString(followed.notice));
}
