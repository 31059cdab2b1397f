#include "dialogs/AccountDialog.h"

#include <QDate>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>
#include <string>

#include "crypto/Wipe.h"
#include "dialogs/AccountChecks.h"
#include "dialogs/GeneratorPanel.h"
#include "platform/AnsiText.h"
#include "state/ApplicationState.h"
#include "state/PasswordGenerator.h"
#include "state/SecretWipe.h"
#include "state/StoredText.h"
#include "widgets/Commands.h"
#include "widgets/DialogLayout.h"
#include "widgets/MessageBoxes.h"
#include "widgets/PasswordReveal.h"
#include "widgets/StringGrid.h"
#include "widgets/WidgetFactories.h"
#include "widgets/WindowSetUp.h"

namespace {

// The window's size with its frame and caption, at 96 pixels per inch: wide enough for the
// Generate button beside the password field, with the fields' margin on its right.
constexpr QSize kOuterSize(444, 248);
constexpr QRect kGeneratePlace(365, 77, 60, 21);

const int kAccountMaxLength = TypedLengthLimit(TAccountField::Account);
const int kUserIdMaxLength = TypedLengthLimit(TAccountField::UserId);
const int kPasswordMaxLength = TypedLengthLimit(TAccountField::Password);
const int kURLMaxLength = TypedLengthLimit(TAccountField::URL);
const int kRemarksMaxLength = TypedLengthLimit(TAccountField::Remarks);

// Shows a stored text in a field. A text from a file can be longer than the field
// takes when typed; the field then takes it whole, so storing it again loses nothing.
void ShowStoredText(QLineEdit* edit, const std::string& stored, int maxLength) {
  const QString text = AnsiToQString(TrimText(stored));
  edit->setMaxLength(std::max(maxLength, static_cast<int>(text.size())));
  edit->setText(text);
}

void ClearField(QLineEdit* edit, int maxLength) {
  edit->setMaxLength(maxLength);
  edit->clear();
}

}  // namespace

TfrmAddAccount::TfrmAddAccount(QWidget* parent) : QDialog(parent) {
  SetUpWindow(this, TWindowFrame::Sizeable, 11, DialogClientSize(kOuterSize));

  Label1 = MakeFieldCaption(this, "Account :", QRect(23, 20, 46, 13));
  Label2 = MakeFieldCaption(this, "User id:", QRect(33, 50, 36, 13));
  Label3 = MakeFieldCaption(this, "Password :", QRect(17, 80, 52, 13));
  Label5 = MakeFieldCaption(this, "URL :", QRect(41, 110, 28, 13));
  Label4 = MakeFieldCaption(this, "Remarks :", QRect(21, 140, 48, 13));

  edtAccount = MakeEdit(this, QRect(73, 18, 289, 21), kAccountMaxLength);
  edtUserid = MakeEdit(this, QRect(73, 48, 289, 21), kUserIdMaxLength);
  // Shown in clear, or masked until revealed when passwords are hidden.
  edtPassw = MakeEdit(this, QRect(73, 77, 288, 21), kPasswordMaxLength);
  actShowPassw = new TPasswordReveal(edtPassw);
  edtURL = MakeEdit(this, QRect(73, 107, 288, 21), kURLMaxLength);
  edtRemarks = MakeEdit(this, QRect(73, 137, 289, 21), kRemarksMaxLength);

  btnGenerate = new QPushButton(QStringLiteral("Generate"), this);
  btnGenerate->setGeometry(kGeneratePlace);
  btnGenerate->setToolTip(QStringLiteral("Fill in a new password; its choices open below"));
  ConnectCommand(btnGenerate, &QPushButton::clicked, this, &TfrmAddAccount::btnGenerateClick);
  pnlGenerator = new TGeneratorPanel(this);
  ConnectCommand(pnlGenerator, &TGeneratorPanel::NewPasswordWanted, this,
                 &TfrmAddAccount::FillGeneratedPassword);

  btnAddAccount = new QPushButton(this);
  btnAddAccount->setGeometry(73, 168, 107, 41);
  // Enter stores the account, from any field or the focused button.
  btnAddAccount->setDefault(true);
  ConnectCommand(btnAddAccount, &QPushButton::clicked, this, &TfrmAddAccount::btnAddAccountClick);

  setTabOrder(edtAccount, edtUserid);
  setTabOrder(edtUserid, edtPassw);
  setTabOrder(edtPassw, btnGenerate);  // in reading order: beside the password
  setTabOrder(btnGenerate, edtURL);
  setTabOrder(edtURL, edtRemarks);
  setTabOrder(edtRemarks, btnAddAccount);
  // Places and sizes are device-independent pixels, so the 96-dpi layout holds on any screen.
}

void TfrmAddAccount::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TfrmAddAccount::FormShow() {
  CentreOnScreen(this);
  actShowPassw->SetMasking(HidePasswordsSetting);
  edited_ = EditAccountMode ? SelectedAccountIndex() : std::nullopt;
  if (EditAccountMode) {
    setWindowTitle(QStringLiteral("Edit account information"));
    btnAddAccount->setText(QStringLiteral("Edit account"));
    btnAddAccount->setIcon(QIcon(QStringLiteral(":/pictures/editaccount.png")));
    const SAFEINFO shown = edited_ ? AccountList[*edited_] : SAFEINFO();
    ShowStoredText(edtAccount, shown.Account, kAccountMaxLength);
    ShowStoredText(edtUserid, shown.UserId, kUserIdMaxLength);
    ShowStoredText(edtPassw, shown.Password, kPasswordMaxLength);
    ShowStoredText(edtURL, shown.URL, kURLMaxLength);
    ShowStoredText(edtRemarks, shown.Remarks, kRemarksMaxLength);
  } else {
    setWindowTitle(QStringLiteral("Add a new account to the safe"));
    btnAddAccount->setText(QStringLiteral("Add account"));
    btnAddAccount->setIcon(QIcon(QStringLiteral(":/pictures/addaccount.png")));
    ClearField(edtAccount, kAccountMaxLength);
    ClearField(edtUserid, kUserIdMaxLength);
    ClearField(edtPassw, kPasswordMaxLength);
    ClearField(edtURL, kURLMaxLength);
    ClearField(edtRemarks, kRemarksMaxLength);
  }
  edtAccount->setFocus();
}

void TfrmAddAccount::btnAddAccountClick() {
  const TAccountFields fields{edtAccount->text(), edtUserid->text(), edtPassw->text(),
                              edtURL->text(), edtRemarks->text()};
  if (const auto message = FirstAccountFieldError(fields)) {
    ShowErrorBox(*message);
    return;
  }
  SAFEINFO* target = nullptr;
  if (EditAccountMode) {
    if (!edited_ || *edited_ >= AccountList.size()) {  // nothing selected to edit: store nothing
      reject();
      return;
    }
    target = &AccountList[*edited_];
  } else {
    target = &AccountList.emplace_back();
  }
  const QDate today = QDate::currentDate();
  target->Account = QStringToAnsi(fields.Account);
  target->UserId = QStringToAnsi(fields.UserId);
  // The replaced password would otherwise stay in the memory its text lets go.
  WipeString(target->Password);
  target->Password = QStringToAnsi(fields.Password);
  target->URL = QStringToAnsi(fields.URL);
  target->Day = today.day();
  target->Month = today.month();
  target->Year = today.year();
  target->Remarks = QStringToAnsi(fields.Remarks);
  accept();
}

void TfrmAddAccount::btnGenerateClick() {
  FillGeneratedPassword();
  pnlGenerator->Popup(btnGenerate);
}

void TfrmAddAccount::FillGeneratedPassword() {
  QString password = GeneratePassword(GeneratorSetting);
  edtPassw->setText(password);
  WipeText(password);
}
