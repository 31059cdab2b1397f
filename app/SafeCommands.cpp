// The commands on the list of safes: open and close a safe, create, edit and destroy one.

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>

#include "app/MainWindow.h"
#include "app/SafeLock.h"
#include "app/StatusLine.h"
#include "desktop/ClipboardClearer.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/SafeDialog.h"
#include "platform/AnsiText.h"
#include "state/SafeStore.h"
#include "state/SecretWipe.h"
#include "widgets/ClickLabel.h"
#include "widgets/MessageBoxes.h"
#include "widgets/StringGrid.h"

namespace {

// Shows the password dialog for the selected safe; true when the right password was typed.
bool VerifySelectedSafePassword() {
  PasswordVerified = false;
  if (frmPasswordVerify == nullptr || !SelectedSafeIndex()) return false;
  frmPasswordVerify->exec();
  return PasswordVerified;
}

void ShowSafeDialog(bool editMode) {
  EditSafeMode = editMode;
  if (frmAddSafe != nullptr) frmAddSafe->exec();
}

std::string DestroyConfirmationText(const SAFEENTRY& safe) {
  return "Remove all information of safe:\n\r\n\r" + TrimText(safe.SafeName) +
         "\n\r\n\rAre you sure?";
}

}  // namespace

bool TfrmSafes::Stored(const TWriteResult& result) const {
  if (result.ok) return true;
  const QString message = AnsiToQString(result.message);
  if (result.opened) {
    ShowErrorBox(message);
  } else {
    ShowInformationBox(message);
  }
  return false;
}

bool TfrmSafes::Stored(const TStoreResult& result) {
  const bool written = Stored(static_cast<const TWriteResult&>(result));
  if (!result.notice.empty()) {
    // The merge is on show before it is told of.
    RedrawFromState();
    ShowInformationBox(AnsiToQString(result.notice));
  }
  return written;
}

bool TfrmSafes::RefuseWhenSafesFileProtected() const {
  if (!IsSafesFileProtected()) return false;
  ShowErrorBox(AnsiToQString(SafesFileProtectionReason()));
  return true;
}

void TfrmSafes::btnOpenSafeClick() {
  const auto chosen = SelectedSafeIndex();
  if (!chosen) return;
  // A file name that leaves the data folder came from a damaged directory: refuse it.
  if (const std::string& fileName = SafeList[*chosen].FileName; !IsUsableSafeFileName(fileName)) {
    ShowErrorBox(AnsiToQString(SafeFileProtectionReason(fileName)) +
                 QStringLiteral(" The safe cannot be opened."));
    return;
  }
  if (!VerifySelectedSafePassword() || *chosen >= SafeList.size()) return;
  const SAFEENTRY safe = SafeList[*chosen];

  // Nothing of a safe opened before may show while the panel is revealed.
  strgrdOpenedSafe->hide();
  edtUserId->clear();
  edtPassword->clear();
  lblURL->clear();
  lblFullUrl->clear();
  mNotes->clear();
  ClearSearch();
  lblSelectedSafe->setText(AnsiToQString(safe.SafeName));
  lblSelectedSafe->adjustSize();
  lblSelectedOwner->setText(AnsiToQString(safe.SafeOwner));
  lblSelectedOwner->adjustSize();
  pnlOpenedSafe->setEnabled(true);

  SlideSafeListAway();
  SetOpenedSafe(safe);
  ReadOpenedSafe(safe.FileName);
  ShowOpenedSafeInfo();
  strgrdOpenedSafeClick();
  // What was said of the safe last closed is over.
  lblStatus->Show(QString());
}

void TfrmSafes::SlideSafeListAway() {
  const int width = pnlSafes->width();
  {
    TSlideGuard noInput;
    const int steps = OpeningSlideSteps(width);
    for (int step = 0; step < steps; ++step) {
      const QRect at = pnlSafes->geometry();
      pnlSafes->setGeometry(at.x() + SlideStep, at.y(), at.width() - SlideStep, at.height());
      Delay(SlidePause());
    }
  }
  pnlSafes->hide();
  pnlSafes->resize(width, pnlSafes->height());
}

void TfrmSafes::ReadOpenedSafe(const std::string& fileName, bool tellFailure) {
  const std::string name = TrimText(fileName);
  if (!IsUsableSafeFileName(name)) {
    AccountList.clear();
    if (tellFailure) ShowErrorBox(AnsiToQString(SafeFileProtectionReason(name)));
    return;
  }
  const auto failure = LoadAccounts(name, chkbxSorted->isChecked());
  if (!failure || !tellFailure) return;
  ShowErrorBox(AnsiToQString(*failure) +
               QStringLiteral("\n\nWhat could be read of this safe is shown. Quillmark will not "
                              "change its file until it is started again, so that nothing more "
                              "of it is lost."));
}

void TfrmSafes::btnCloseSafeClick() {
  // No dialog, and no report with its passwords, outlives the safe; none stores anything.
  SafeLock->CancelDialogs();
  SlideSafeListBack();
  pnlOpenedSafe->setEnabled(false);
  ForgetStoredAccounts(OpenedSafeFileName());
  CloseOpenedSafe();
  // Nothing of the closed safe stays in memory, in the window or on the clipboard.
  WipeAccounts(AccountList);
  ClearSearch();
  ShowOpenedSafeInfo();
  ShowEmptySafeDetails();
  const bool cleared = clipboard_->ClearIfOurs() == TClearing::Cleared;
  lblStatus->Show(cleared ? QStringLiteral("Safe closed; clipboard cleared")
                          : QStringLiteral("Safe closed"));
  // The keyboard goes on from the safe list, where Enter opens a safe again.
  strgrdSafes->setFocus();
}

void TfrmSafes::LockSafe() {
  btnCloseSafeClick();
  lblStatus->Show(LockedText(SafeLock->Cause(), SafeLock->LockIdleSeconds()));
}

void TfrmSafes::SlideSafeListBack() {
  const int width = pnlSafes->width();
  const QRect at = pnlSafes->geometry();
  pnlSafes->setGeometry(pnlOpenedSafe->x() + width, at.y(), 0, at.height());
  pnlSafes->show();
  pnlSafes->raise();
  // A real window frame can make the panels a few pixels taller than the room above the
  // status line; the line stays in sight over their empty bottom edge.
  lblStatus->raise();
  {
    TSlideGuard noInput;
    const int steps = ClosingSlideSteps(width);
    for (int step = 0; step < steps; ++step) {
      const QRect now = pnlSafes->geometry();
      pnlSafes->setGeometry(now.x() - SlideStep, now.y(), now.width() + SlideStep, now.height());
      Delay(SlidePause());
    }
  }
  PlacePanel(pnlSafes);
}

void TfrmSafes::btnCreateNewSafeClick() {
  if (RefuseWhenSafesFileProtected()) return;
  if (SafeLock->CancelledDuring([] { ShowSafeDialog(false); })) return;
  Stored(StoreSafeList());
  ShowSafeInfo();
}

void TfrmSafes::btnEditSafeClick() {
  if (RefuseWhenSafesFileProtected()) return;
  if (!VerifySelectedSafePassword()) return;
  if (SafeLock->CancelledDuring([] { ShowSafeDialog(true); })) return;
  Stored(StoreSafeList());
  ShowSafeInfo();
}

void TfrmSafes::btnRemoveSafeClick() {
  if (RefuseWhenSafesFileProtected()) return;
  // The entry as it was chosen before the password dialog.
  const auto chosen = SelectedSafeIndex();
  if (!chosen) return;
  const std::size_t index = *chosen;
  // Deleting a file that could not be read would lose the most; refuse it.
  if (IsSafeFileProtected(SafeList[index].FileName)) {
    ShowErrorBox(AnsiToQString(SafeFileProtectionReason(SafeList[index].FileName)) +
                 QStringLiteral(" The safe cannot be destroyed now."));
    return;
  }
  if (!VerifySelectedSafePassword() || index >= SafeList.size()) return;
  if (!ConfirmBox(AnsiToQString(DestroyConfirmationText(SafeList[index])))) return;

  const std::string fileName = TrimText(SafeList[index].FileName);
  SafeList.erase(SafeList.begin() + static_cast<std::ptrdiff_t>(index));
  const bool written = Stored(StoreSafeList());
  ShowSafeInfo();
  // The directory on disk still names the safe when it could not be written:
  // its file stays, so that the safe is whole when the program starts again.
  if (written) Stored(RemoveUnusedSafeFile(fileName));
}
