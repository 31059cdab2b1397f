#include "dialogs/PasswordDialog.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "platform/AnsiText.h"
#include "state/AccountRules.h"
#include "state/ApplicationState.h"
#include "state/SafePassword.h"
#include "state/StoredText.h"
#include "widgets/Commands.h"
#include "widgets/DialogLayout.h"
#include "widgets/StringGrid.h"
#include "widgets/WidgetFactories.h"
#include "widgets/WindowSetUp.h"

namespace {

QLabel* MakeCentredLabel(QWidget* parent, const QString& text, QRect place, const QFont& font) {
  auto* label = MakeLabel<QLabel>(parent, text, font);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setWordWrap(true);
  label->setGeometry(place);
  return label;
}

}  // namespace

TfrmPasswordVerify::TfrmPasswordVerify(QWidget* parent) : QDialog(parent) {
  SetUpWindow(this, TWindowFrame::Fixed, 10, DialogClientSize(QSize(281, 150)));
  setWindowTitle(QStringLiteral("Verify safe password"));

  lbl1 = MakeCentredLabel(this, QStringLiteral("Password for safe:"), QRect(5, 8, 261, 15),
                          PixelFont(10));
  lblSafe2Check = MakeCentredLabel(this, QStringLiteral("Safe password:"), QRect(5, 23, 261, 14),
                                   PixelFont(11, true));

  edtSafePassword =
      MakeEdit(this, QRect(93, 39, 82, 24), SafeFieldLength(TSafeField::SafePassword));
  MaskWithAsterisks(edtSafePassword);

  lblWrongPassword = MakeCentredLabel(this, QString(), QRect(25, 66, 221, 13), PixelFont(9, true));
  SetTextColour(lblWrongPassword, Qt::red);

  btnVerify = new QPushButton(QIcon(QStringLiteral(":/pictures/verify.png")),
                              QStringLiteral("Verify"), this);
  btnVerify->setGeometry(32, 89, 94, 26);
  btnVerify->setDefault(true);
  btnCancel = new QPushButton(QIcon(QStringLiteral(":/pictures/cancel.png")),
                              QStringLiteral("Cancel"), this);
  btnCancel->setGeometry(146, 89, 94, 26);
  btnCancel->setAutoDefault(false);

  setTabOrder(edtSafePassword, btnVerify);
  setTabOrder(btnVerify, btnCancel);

  ConnectCommand(btnVerify, &QPushButton::clicked, this, &TfrmPasswordVerify::btnVerifyClick);
  ConnectCommand(btnCancel, &QPushButton::clicked, this, &TfrmPasswordVerify::btnCancelClick);
}

void TfrmPasswordVerify::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  CentreOnScreen(this);
  FormShow();
}

void TfrmPasswordVerify::FormShow() {
  safe_ = SelectedSafeIndex();
  const SAFEENTRY* safe = safe_ ? &SafeList[*safe_] : nullptr;
  lblSafe2Check->setText(safe != nullptr ? AnsiToQString(TrimText(safe->SafeName)) : QString());
  edtSafePassword->clear();
  lblWrongPassword->clear();
  edtSafePassword->setFocus();
}

void TfrmPasswordVerify::btnVerifyClick() {
  const SAFEENTRY* safe = safe_ && *safe_ < SafeList.size() ? &SafeList[*safe_] : nullptr;
  if (safe != nullptr && SafePasswordMatches(edtSafePassword->text(), safe->SafePassword)) {
    PasswordVerified = true;
    accept();
    return;
  }
  lblWrongPassword->setText(QStringLiteral("Wrong password. Retry..."));
  PasswordVerified = false;
}

void TfrmPasswordVerify::btnCancelClick() {
  reject();
}
