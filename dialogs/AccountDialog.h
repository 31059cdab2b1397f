#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

// The modal window that adds an account to the opened safe or changes the
// selected one. It works on AccountList in place and writes no file: the main
// window writes the safe after the dialog has closed.
class TfrmAddAccount : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmAddAccount(QWidget* parent = nullptr);

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLineEdit* edtAccount;
  QLineEdit* edtUserid;
  QLineEdit* edtPassw;
  QLineEdit* edtURL;
  QLineEdit* edtRemarks;
  QPushButton* btnAddAccount;

 public slots:
  void btnAddAccountClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
};
