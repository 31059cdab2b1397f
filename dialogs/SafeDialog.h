#pragma once

#include <QDialog>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "state/AccountRules.h"
#include "storage/QuillmarkFileAccessU.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

// The safe dialog's message for the first rule that the typed texts break
// (FirstSafeProblem), or nothing when they may be stored.
std::optional<QString> FirstSafeFieldError(const TSafeFields& fields);

// Draws letters 0 ('A') to 25 ('Z').
using TLetterSource = std::function<int()>;
// A letter source seeded afresh from the time of day in milliseconds.
TLetterSource ClockSeededLetters();

// "QMK" + five capital letters + ".DAT", drawn again while an entry of safes
// uses the name, a file of that name exists, or it is the directory's own name.
std::string NewSafeFileName(const QUILLMARKSARRAY& safes,
                            const std::function<bool(const std::string&)>& fileExists,
                            const TLetterSource& letters);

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
