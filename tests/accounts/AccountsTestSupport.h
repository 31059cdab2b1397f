#pragma once

// The program started in a temporary folder (TAppTest) with a safe opened
// through its password, the account dialog answered by typing, URLs recorded
// instead of opened, and a fixed collation for sorted safes.

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <string>
#include <vector>

#include "desktop/ShellOpen.h"
#include "storage/QuillmarkFileAccessU.h"
#include "tests/support/AppTestSupport.h"

class QAbstractButton;
class QLineEdit;

// The five texts of the account dialog, as the user types them.
struct TTypedAccount {
  QString account;
  QString userId;
  QString password;
  QString url;
  QString remarks;
};

class TAccountsTest : public TAppTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Selects row of the safe list and opens that safe with password.
  void OpenSafe(int row, const QString& password);
  // Writes WriteThreeSafes() with the first safe's file holding accounts, and starts the
  // program, shown.
  void StartWithFirstSafe(const SAFEINFOARRAY& accounts);
  // The same, and opens that first safe.
  void OpenFirstSafe(const SAFEINFOARRAY& accounts);
  // The next account dialog gets typed into its five fields and confirmed.
  void AnswerAccountDialog(const TTypedAccount& typed);
  // The next account dialog is closed with its close box.
  void CloseAccountDialog();

  // The account names that the account grid lists, row 1 on.
  QStringList GridNames() const;
  // The details show account's texts (given without blanks around them).
  void ExpectDetailsShow(const SAFEINFO& account) const;

  // Every URL handed to the shell since the test began.
  std::vector<QUrl> openedUrls;

 private:
  TUrlOpener previousOpener_;
  QLocale previousLocale_;
};

void Click(QAbstractButton* button);
void TypeInto(QLineEdit* edit, const QString& text);
// Whether window became the application's active window, as the user's click on it would
// make it, so that its shortcuts work.
bool BecomesActive(QWidget* window);
void ActivateMainWindow();
// Key pressed in the active main window with the focus on control.
void PressKey(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

SAFEINFO Account(const std::string& name, const std::string& userId, const std::string& password,
                 const std::string& url, const std::string& remarks, int day = 7, int month = 8,
                 int year = 2022);
// The account with today's date, as the account dialog stores it.
SAFEINFO Today(SAFEINFO account);

// The decrypted lines of a safe file (the version line first); fails the test
// when the file cannot be read.
std::vector<std::string> SafeFileLines(const std::string& fileName);
// The version line and one line per account, as a safe file holds them.
std::vector<std::string> ExpectedSafeFileLines(const SAFEINFOARRAY& accounts);
// A safe file read back, unsorted; fails the test when it cannot be read.
SAFEINFOARRAY ReadAccounts(const std::string& fileName);
