#pragma once

#include <QDialog>
#include <QString>
#include <cstddef>
#include <optional>
#include <string>

#include "state/SafePassword.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

// Asks for the password of the selected safe (the entry selected when it is shown)
// and sets PasswordVerified when it was typed correctly. Touches nothing else.
class TfrmPasswordVerify : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmPasswordVerify(QWidget* parent = nullptr);

  QLabel* lbl1;
  QLabel* lblSafe2Check;
  QLineEdit* edtSafePassword;
  QLabel* lblWrongPassword;
  QPushButton* btnVerify;
  QPushButton* btnCancel;

 public slots:
  void btnVerifyClick();
  void btnCancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();

  // The entry of SafeList whose password is asked, from the selection as the dialog is shown.
  std::optional<std::size_t> safe_;
};
