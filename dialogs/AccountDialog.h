#pragma once

#include <QDialog>
#include <cstddef>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class TPasswordReveal;
class TGeneratorPanel;

// The modal window that adds an account to the opened safe or changes the
// selected one: the entry of AccountList selected when it is shown. It works on
// AccountList in place and writes no file: the main window writes the safe after
// the dialog has closed.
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
  TPasswordReveal* actShowPassw;  // the eye in edtPassw, and Ctrl+H
  QLineEdit* edtURL;
  QLineEdit* edtRemarks;
  QPushButton* btnAddAccount;
  QPushButton* btnGenerate;       // beside edtPassw: fills it with a new password
  TGeneratorPanel* pnlGenerator;  // the generator's choices, a popup below btnGenerate

 public slots:
  void btnAddAccountClick();
  void btnGenerateClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void FillGeneratedPassword();

  // The entry of AccountList being edited, from the selection as the dialog is shown.
  std::optional<std::size_t> edited_;
};
