// The commands on the opened safe's accounts: add, edit and remove one, copy its
// user id or password, sort, open its URL, and the report.

#include <QCheckBox>
#include <QFrame>
#include <QLabel>

#include "app/AccountMark.h"
#include "app/MainWindow.h"
#include "app/SafeLock.h"
#include "app/StatusLine.h"
#include "desktop/ClipboardClearer.h"
#include "desktop/ShellOpen.h"
#include "dialogs/AccountDialog.h"
#include "platform/AnsiText.h"
#include "report/ReportWindow.h"
#include "state/SafeStore.h"
#include "widgets/ClickLabel.h"
#include "widgets/MessageBoxes.h"

namespace {

std::string RemoveAccountConfirmationText(const SAFEINFO& account) {
  return "Remove information of account:\n\r\n\r" + TrimText(account.Account) +
         "\n\r\n\rAre you sure?";
}

}  // namespace

std::string TfrmSafes::OpenedSafeFileName() const {
  const auto& opened = OpenedSafe();
  return opened ? opened->FileName : std::string();
}

bool TfrmSafes::RefuseWhenOpenedSafeProtected(const char* refusal) const {
  const std::string name = OpenedSafeFileName();
  if (name.empty()) {
    ShowErrorBox(
        QStringLiteral("The safe directory names no file for this safe, so its accounts "
                       "cannot be stored."));
    return true;
  }
  if (!IsSafeFileProtected(name)) return false;
  ShowErrorBox(AnsiToQString(SafeFileProtectionReason(name)) + QLatin1Char(' ') +
               QLatin1String(refusal));
  return true;
}

bool TfrmSafes::ShowAccountDialog(bool editMode) {
  EditAccountMode = editMode;
  return frmAddAccount != nullptr && frmAddAccount->exec() == QDialog::Accepted;
}

void TfrmSafes::TellAccountChange(const char* change, const TWriteResult& written) {
  lblStatus->Show(QLatin1String(change) + QStringLiteral(". ") + WrittenText(written));
}

void TfrmSafes::btnAddAccountClick() {
  if (RefuseWhenOpenedSafeProtected("No account can be added to it now.")) return;
  const std::size_t before = AccountList.size();
  bool stored = false;
  if (SafeLock->CancelledDuring([&] { stored = ShowAccountDialog(false); })) return;
  const bool added = stored && AccountList.size() > before;
  const TStoreResult written = StoreAccounts(OpenedSafeFileName());
  Stored(written);
  if (added) {
    // The new account, the last entry, is selected and its details shown.
    ShowChangedAccount(AccountList.size() - 1);
    TellAccountChange("Account added", written);
    return;
  }
  ShowOpenedSafeInfo();
  strgrdOpenedSafeClick();
}

void TfrmSafes::btnEditAccountClick() {
  if (RefuseWhenOpenedSafeProtected("Its accounts cannot be edited now.")) return;
  const auto edited = SelectedAccountIndex();
  if (!edited) return;
  bool stored = false;
  if (SafeLock->CancelledDuring([&] { stored = ShowAccountDialog(true); })) return;
  // A merge with the disk's version may move the account in the list: found again by
  // its name and user id.
  const auto mark = MarkOf(*edited);
  const TStoreResult written = StoreAccounts(OpenedSafeFileName());
  Stored(written);
  ShowChangedAccount(written.listReplaced ? EntryOf(mark).value_or(*edited) : *edited);
  if (stored) TellAccountChange("Account changed", written);
}

void TfrmSafes::btnRemoveAccountClick() {
  if (RefuseWhenOpenedSafeProtected("Its accounts cannot be removed now.")) return;
  const auto removed = SelectedAccountIndex();
  if (!removed) return;
  if (!ConfirmBox(AnsiToQString(RemoveAccountConfirmationText(AccountList[*removed])))) return;
  AccountList.erase(AccountList.begin() + static_cast<std::ptrdiff_t>(*removed));
  ShowOpenedSafeInfo();
  strgrdOpenedSafeClick();
  const TStoreResult written = StoreAccounts(OpenedSafeFileName());
  Stored(written);
  TellAccountChange("Account removed", written);
}

void TfrmSafes::btnCopyUserIdClick() {
  if (NoAccountMatches()) return;
  clipboard_->Copy(edtUserId->text(), settings_.ClearClipboardSeconds);
  lblStatus->ShowCopied(QStringLiteral("User id"), clipboard_->Deadline());
}

void TfrmSafes::btnCopyPasswordClick() {
  if (NoAccountMatches()) return;
  clipboard_->Copy(edtPassword->text(), settings_.ClearClipboardSeconds);
  lblStatus->ShowCopied(QStringLiteral("Password"), clipboard_->Deadline());
}

void TfrmSafes::chkbxSortedClick() {
  // No safe is open while the safe list is there, also at start-up before the
  // window is shown.
  if (!pnlSafes->isHidden()) return;
  // A file known to be unreadable stays protected and is not told of again.
  const std::string name = OpenedSafeFileName();
  ReadOpenedSafe(name, !IsSafeFileProtected(name));
  ShowOpenedSafeInfo();
  strgrdOpenedSafeClick();
}

void TfrmSafes::lblURLClick() {
  // Only web and mail addresses are opened: never a local path or a program.
  if (lblURL->text().isEmpty()) return;
  ShellOpenUrl(TrimText(lblFullUrl->text()));
}

void TfrmSafes::btnReportClick() {
  if (frmReport == nullptr) return;
  frmReport->CreateReport();
  frmReport->exec();
}
