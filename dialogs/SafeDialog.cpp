#include "dialogs/SafeDialog.h"

#include <QDate>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "platform/AnsiText.h"
#include "state/ApplicationState.h"
#include "state/SafeEntry.h"
#include "state/StoredText.h"
#include "widgets/Commands.h"
#include "widgets/DialogLayout.h"
#include "widgets/MessageBoxes.h"
#include "widgets/StringGrid.h"
#include "widgets/WidgetFactories.h"
#include "widgets/WindowSetUp.h"

namespace {

// As the messages name the field.
QString FieldName(TSafeField field) {
  switch (field) {
    case TSafeField::SafeName:
      return QStringLiteral("safe name");
    case TSafeField::SafeOwner:
      return QStringLiteral("safe owner");
    case TSafeField::SafePassword:
      return QStringLiteral("password");
  }
  return {};
}

QString Message(const TSafeProblem& problem) {
  const QString field = FieldName(problem.field);
  switch (problem.rule) {
    case TSafeRule::PasswordRequired:
      return QStringLiteral("A password is required for each new safe!");
    case TSafeRule::PasswordsDiffer:
      return QStringLiteral("Passwords should be the same, retype passwords!");
    case TSafeRule::NoBar:
      return QStringLiteral("The %1 may not contain the character '|'!").arg(field);
    case TSafeRule::NoControl:
      return QStringLiteral("The %1 may not contain tabs, line breaks or other control characters!")
          .arg(field);
    case TSafeRule::OnlyAnsi:
      // A password's character is not repeated on the screen.
      if (problem.field == TSafeField::SafePassword) {
        return QStringLiteral("The %1 may not contain characters that cannot be stored!")
            .arg(field);
      }
      return QStringLiteral("The %1 may not contain the character '%2', which cannot be stored!")
          .arg(field, CharacterForMessage(problem.character));
    case TSafeRule::NoEdgeBlank:
      return QStringLiteral("The password may not start or end with a blank!");
  }
  return {};
}

}  // namespace

std::optional<QString> FirstSafeFieldError(const TSafeFields& fields) {
  if (const std::optional<TSafeProblem> problem = FirstSafeProblem(fields)) {
    return Message(*problem);
  }
  return std::nullopt;
}

TfrmAddSafe::TfrmAddSafe(QWidget* parent) : QDialog(parent) {
  SetUpWindow(this, TWindowFrame::Fixed, 10, DialogClientSize(QSize(317, 149)));

  Label1 = MakeFieldCaption(this, "Safe name :", QRect(49, 16, 57, 13));
  Label2 = MakeFieldCaption(this, "Safe owner :", QRect(46, 41, 60, 13));
  Label3 = MakeFieldCaption(this, "Password :", QRect(54, 65, 52, 13));
  Label4 = MakeFieldCaption(this, "Retype password :", QRect(18, 89, 88, 13));

  edtSafename = MakeEdit(this, QRect(110, 15, 179, 21), SafeFieldLength(TSafeField::SafeName));
  edtSafeOwner = MakeEdit(this, QRect(110, 39, 179, 21), SafeFieldLength(TSafeField::SafeOwner));
  const int passwordLength = SafeFieldLength(TSafeField::SafePassword);
  edtPassw1 = MakeEdit(this, QRect(110, 63, 89, 21), passwordLength);
  MaskWithAsterisks(edtPassw1);
  edtPassw2 = MakeEdit(this, QRect(110, 87, 89, 21), passwordLength);
  MaskWithAsterisks(edtPassw2);

  btnAddSafe = new QPushButton(QIcon(QStringLiteral(":/pictures/newsafe.png")), QString(), this);
  btnAddSafe->setGeometry(207, 69, 86, 33);
  btnAddSafe->setIconSize(QSize(24, 24));

  setTabOrder(edtSafename, edtSafeOwner);
  setTabOrder(edtSafeOwner, edtPassw1);
  setTabOrder(edtPassw1, edtPassw2);
  setTabOrder(edtPassw2, btnAddSafe);

  ConnectCommand(btnAddSafe, &QPushButton::clicked, this, &TfrmAddSafe::btnAddSafeClick);
}

void TfrmAddSafe::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  CentreOnScreen(this);
  FormShow();
}

void TfrmAddSafe::FormShow() {
  edited_ = EditSafeMode ? SelectedSafeIndex() : std::nullopt;
  const SAFEENTRY* safe = edited_ ? &SafeList[*edited_] : nullptr;
  if (!EditSafeMode) {
    setWindowTitle(QStringLiteral("Add a new safe"));
    btnAddSafe->setText(QStringLiteral("Add safe"));
  } else {
    setWindowTitle(QStringLiteral("Edit safe information"));
    btnAddSafe->setText(QStringLiteral("Edit safe"));
  }
  edtSafename->setText(safe != nullptr ? AnsiToQString(TrimText(safe->SafeName)) : QString());
  edtSafeOwner->setText(safe != nullptr ? AnsiToQString(TrimText(safe->SafeOwner)) : QString());
  const QString password =
      safe != nullptr ? AnsiToQString(TrimText(safe->SafePassword)) : QString();
  edtPassw1->setText(password);
  edtPassw2->setText(password);
  edtSafename->setFocus();
}

void TfrmAddSafe::btnAddSafeClick() {
  const TSafeFields fields{edtSafename->text(), edtSafeOwner->text(), edtPassw1->text(),
                           edtPassw2->text()};
  if (const std::optional<QString> error = FirstSafeFieldError(fields)) {
    ShowErrorBox(*error);
    return;
  }

  SAFEENTRY* target = nullptr;
  std::string fileName;
  if (!EditSafeMode) {
    fileName = NewSafeFileName(SafeList);
    SafeList.emplace_back();
    target = &SafeList.back();
  } else {
    if (!edited_ || *edited_ >= SafeList.size()) return;
    target = &SafeList[*edited_];
    fileName = target->FileName;
  }

  StoreSafeFields(fields, fileName, QDate::currentDate(), *target);
  accept();
}
