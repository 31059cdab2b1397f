#pragma once

#include <QDialog>
#include <QString>
#include <cstddef>
#include <optional>

#include "state/AccountRules.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

// The safe dialog's message for the first rule that the typed texts break
// (FirstSafeProblem), or nothing when they may be stored.
std::optional<QString> FirstSafeFieldError(const TSafeFields& fields);

// The modal window that adds a safe to SafeList or changes the selected one
// (EditSafeMode): the entry selected when it is shown. It writes no file: the main
// window writes the directory.
class TfrmAddSafe : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmAddSafe(QWidget* parent = nullptr);

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLineEdit* edtSafename;
  QLineEdit* edtSafeOwner;
  QLineEdit* edtPassw1;
  QLineEdit* edtPassw2;
  QPushButton* btnAddSafe;

 public slots:
  void btnAddSafeClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();

  // The entry of SafeList being edited, from the selection as the dialog is shown.
  std::optional<std::size_t> edited_;
};
