// The main window given damaged files: it shows what the reader could read, tells the
// user, and after every command of the window has been tried the file that could not
// be read is byte for byte as it was. And a write that fails while the window writes
// is told in a box.

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <functional>
#include <iostream>

#include "app/QuillmarkU.h"
#include "dialogs/AccountDialog.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/SafeDialog.h"
#include "platform/AnsiText.h"
#include "report/ReportWindow.h"
#include "tests/reliability/FaultShim.h"
#include "tests/reliability/Samples.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/DialogAnswer.h"
#include "widgets/StringGrid.h"

namespace {

std::string Trim(const std::string& text) {
  const auto begin = text.find_first_not_of(' ');
  return begin == std::string::npos ? std::string()
                                    : text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// What the reader itself made of a file: whether it failed, its status and what it kept.
struct TReading {
  bool failed = false;
  std::string status;
  std::size_t kept = 0;
};

TReading ReadDirectoryAsTheReaderDoes() {
  TReading reading;
  char flag = '0';
  QUILLMARKSARRAY safes;
  try {
    ReadSafesFile("QMKSAFES.DAT", flag, reading.status, safes);
  } catch (const EInOutError& error) {
    flag = '1';
    reading.status = error.what();
  }
  reading.failed = flag != '0' && reading.status != "No safes files found!";
  reading.kept = safes.size();
  return reading;
}

TReading ReadSafeAsTheReaderDoes(const std::string& fileName) {
  TReading reading;
  char flag = '0';
  SAFEINFOARRAY accounts;
  try {
    ReadSafeFile(fileName, flag, reading.status, accounts, false);
  } catch (const EInOutError& error) {
    flag = '1';
    reading.status = error.what();
  }
  reading.failed = flag != '0' && reading.status != "No safe information found!";
  reading.kept = accounts.size();
  return reading;
}

// A sample of damaged copies: flips in the check block and in the body (line ends,
// digits, piece separators alike), and cuts before, at and after the check block.
std::vector<std::pair<std::string, QByteArray>> DamagedSample(const QByteArray& good) {
  std::vector<std::pair<std::string, QByteArray>> copies;
  const qsizetype size = good.size();
  for (qsizetype at = 0; at < size; at += at < 32 ? 5 : 7) {
    QByteArray bytes = good;
    bytes[at] = static_cast<char>(bytes[at] ^ 0xFF);
    copies.emplace_back("byte " + std::to_string(at) + " flipped", bytes);
  }
  for (const qsizetype length : {qsizetype{0}, qsizetype{10}, qsizetype{31}, qsizetype{32},
                                 qsizetype{33}, size / 2, size - 3, size - 1}) {
    copies.emplace_back("cut at " + std::to_string(length), good.left(length));
  }
  return copies;
}

class MainWindowFaultsTest : public TAppTest {
 protected:
  // No box the window showed may hold a secret of the samples (the texts are not printed).
  void TearDown() override {
    KeepShown();
    std::size_t leaks = 0;
    for (const QString& text : shown_) {
      for (const std::string& secret : SampleSecrets()) {
        leaks += text.contains(QString::fromStdString(secret), Qt::CaseInsensitive) ? 1 : 0;
      }
    }
    EXPECT_EQ(leaks, 0u) << "a secret appeared in a message box (" << shown_.size()
                         << " boxes checked)";
    TAppTest::TearDown();
  }

  void KeepShown() {
    for (const TShownMessage& message : messages) shown_.push_back(message.text);
    messages.clear();
  }

  void StartAfresh() {
    delete frmSafes;
    frmSafes = nullptr;
    KeepShown();
    StartAndShow();
  }

  // Opens the safe of grid row 1 with the password it holds in memory.
  void OpenFirstSafe() {
    frmSafes->strgrdSafes->SetRow(1);
    if (SafeList.empty()) return;
    const QString password = AnsiToQString(Trim(SafeList[0].SafePassword));
    TDialogAnswer answer(frmPasswordVerify, [password] {
      frmPasswordVerify->edtSafePassword->setText(password);
      QTest::mouseClick(frmPasswordVerify->btnVerify, Qt::LeftButton);
    });
    Run(frmSafes->btnOpenSafe, &TfrmSafes::btnOpenSafeClick);
  }

  // Every command on the opened safe, each with its dialog answered so that it stores; a
  // command whose button is disabled is run through its handler, which must refuse too.
  void TryEveryAccountCommand() {
    TfrmSafes& w = *frmSafes;
    if (!w.pnlOpenedSafe->isEnabled()) return;  // no safe could be opened
    {
      TDialogAnswer answer(frmAddAccount, [] {
        frmAddAccount->edtAccount->setText(QStringLiteral("Added"));
        frmAddAccount->edtUserid->setText(QStringLiteral("someone"));
        frmAddAccount->edtPassw->setText(QStringLiteral("Pw-Added-1"));
        QTest::mouseClick(frmAddAccount->btnAddAccount, Qt::LeftButton);
      });
      Run(w.btnAddAccount, &TfrmSafes::btnAddAccountClick);
    }
    w.strgrdOpenedSafe->SetRow(1);
    {
      TDialogAnswer answer(frmAddAccount, [] {
        frmAddAccount->edtRemarks->setText(QStringLiteral("edited"));
        QTest::mouseClick(frmAddAccount->btnAddAccount, Qt::LeftButton);
      });
      Run(w.btnEditAccount, &TfrmSafes::btnEditAccountClick);
    }
    Run(w.btnCopyUserId, &TfrmSafes::btnCopyUserIdClick);
    Run(w.btnCopyPassword, &TfrmSafes::btnCopyPasswordClick);
    w.strgrdOpenedSafe->SetRow(1);
    Run(w.btnRemoveAccount, &TfrmSafes::btnRemoveAccountClick);
    for (QCheckBox* box : {w.chkbxSorted, w.chkbxSorted, w.chkbxOnTop, w.chkbxOnTop}) {
      QTest::mouseClick(box, Qt::LeftButton);
    }
    {
      TDialogAnswer answer(frmReport, [] { frmReport->close(); });
      Run(w.btnReport, &TfrmSafes::btnReportClick);
    }
    Run(w.btnCloseSafe, &TfrmSafes::btnCloseSafeClick);
  }

  // Clicks the button, or calls its handler where the button is disabled.
  void Run(QAbstractButton* button, void (TfrmSafes::*handler)()) {
    if (button->isEnabled()) {
      QTest::mouseClick(button, Qt::LeftButton);
    } else {
      (frmSafes->*handler)();
    }
  }

  // Every command on the list of safes: create, edit, destroy, each answered so that it
  // stores; a command whose button is disabled is run through its handler.
  void TryEverySafeCommand() {
    TfrmSafes& w = *frmSafes;
    const auto fillSafe = [] {
      frmAddSafe->edtSafename->setText(QStringLiteral("Added safe"));
      frmAddSafe->edtPassw1->setText(QStringLiteral("x"));
      frmAddSafe->edtPassw2->setText(QStringLiteral("x"));
      QTest::mouseClick(frmAddSafe->btnAddSafe, Qt::LeftButton);
    };
    const QString password =
        SafeList.empty() ? QString() : AnsiToQString(Trim(SafeList[0].SafePassword));
    const auto typePassword = [password] {
      frmPasswordVerify->edtSafePassword->setText(password);
      QTest::mouseClick(frmPasswordVerify->btnVerify, Qt::LeftButton);
    };
    {
      TDialogAnswer answer(frmAddSafe, fillSafe);
      Run(w.btnCreateNewSafe, &TfrmSafes::btnCreateNewSafeClick);
    }
    w.strgrdSafes->SetRow(1);
    {
      TDialogAnswer verify(frmPasswordVerify, typePassword);
      TDialogAnswer store(frmAddSafe,
                          [] { QTest::mouseClick(frmAddSafe->btnAddSafe, Qt::LeftButton); });
      Run(w.btnEditSafe, &TfrmSafes::btnEditSafeClick);
    }
    w.strgrdSafes->SetRow(1);
    {
      TDialogAnswer verify(frmPasswordVerify, typePassword);
      Run(w.btnRemoveSafe, &TfrmSafes::btnRemoveSafeClick);
    }
  }

  std::vector<QString> shown_;

  bool ToldAbout(const std::string& status) const {
    for (const TShownMessage& message : messages) {
      if (message.kind == TMsgKind::Error && message.text.contains(AnsiToQString(status))) {
        return true;
      }
    }
    return false;
  }
};

TEST_F(MainWindowFaultsTest, DamagedDirectoryIsShownToldAndNeverWritten) {
  WriteSafesFile("QMKSAFES.DAT", SampleSafes());
  WriteSafeFile("QMKAAAAA.DAT", SampleAccounts());
  const QByteArray good = FileBytes(QStringLiteral("QMKSAFES.DAT"));
  std::size_t tried = 0, failed = 0;
  for (const auto& [description, bytes] : DamagedSample(good)) {
    SCOPED_TRACE(description);
    WriteBytes(QStringLiteral("QMKSAFES.DAT"), bytes);
    WriteSafeFile("QMKAAAAA.DAT", SampleAccounts());
    const TReading reading = ReadDirectoryAsTheReaderDoes();
    StartAfresh();
    ++tried;
    EXPECT_EQ(SafeList.size(), reading.kept);
    if (reading.failed) {
      ++failed;
      EXPECT_TRUE(ToldAbout(reading.status));
    }
    OpenFirstSafe();
    TryEveryAccountCommand();
    TryEverySafeCommand();
    frmSafes->close();
    if (reading.failed) {
      EXPECT_TRUE(ToldAbout(SafesFileProtectionReason())) << "no command was refused";
      EXPECT_EQ(FileBytes(QStringLiteral("QMKSAFES.DAT")), bytes) << "the directory was written";
    }
  }
  std::cout << "[ damaged  ] " << tried << " damaged directory files given to the window, "
            << failed << " of them reported" << std::endl;
}

TEST_F(MainWindowFaultsTest, DamagedSafeFileIsShownToldAndNeverWritten) {
  WriteSafesFile("QMKSAFES.DAT", SampleSafes());
  WriteSafeFile("QMKAAAAA.DAT", SampleAccounts());
  const QByteArray good = FileBytes(QStringLiteral("QMKAAAAA.DAT"));
  std::size_t tried = 0, failed = 0;
  for (const auto& [description, bytes] : DamagedSample(good)) {
    SCOPED_TRACE(description);
    WriteSafesFile("QMKSAFES.DAT", SampleSafes());
    WriteBytes(QStringLiteral("QMKAAAAA.DAT"), bytes);
    const TReading reading = ReadSafeAsTheReaderDoes("QMKAAAAA.DAT");
    StartAfresh();
    ++tried;
    OpenFirstSafe();
    EXPECT_EQ(AccountList.size(), reading.kept);
    if (reading.failed) {
      ++failed;
      EXPECT_TRUE(ToldAbout(reading.status));
    }
    const std::string refusal = SafeFileProtectionReason("QMKAAAAA.DAT");
    TryEveryAccountCommand();
    TryEverySafeCommand();
    frmSafes->close();
    if (reading.failed) {
      EXPECT_TRUE(ToldAbout(refusal)) << "no command was refused";
      EXPECT_EQ(FileBytes(QStringLiteral("QMKAAAAA.DAT")), bytes) << "the safe file was written";
    }
  }
  std::cout << "[ damaged  ] " << tried << " damaged safe files given to the window, " << failed
            << " of them reported" << std::endl;
}

// A write that fails after the file was opened reaches the error box with a text that
// names the file; one that cannot open its file is told in the information box.
TEST_F(MainWindowFaultsTest, FailedWritesAreToldAndKeepThePreviousFile) {
  WriteSafesFile("QMKSAFES.DAT", SampleSafes());
  const QByteArray before = FileBytes(QStringLiteral("QMKSAFES.DAT"));
  const std::string folder = QDir::currentPath().toStdString();
  StartAndShow();
  const auto createSafe = [] {
    TDialogAnswer answer(frmAddSafe, [] {
      frmAddSafe->edtSafename->setText(QStringLiteral("Added safe"));
      frmAddSafe->edtPassw1->setText(QStringLiteral("x"));
      frmAddSafe->edtPassw2->setText(QStringLiteral("x"));
      QTest::mouseClick(frmAddSafe->btnAddSafe, Qt::LeftButton);
    });
    QTest::mouseClick(frmSafes->btnCreateNewSafe, Qt::LeftButton);
  };

  qmk_fault::ArmWrites(folder, 40, qmk_fault::TWriteFault::CutShort);
  createSafe();
  EXPECT_GT(qmk_fault::Disarm(), 0u);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, TMsgKind::Error);
  EXPECT_TRUE(messages[0].text.contains(QStringLiteral("QMKSAFES.DAT")))
      << messages[0].text.toStdString();
  EXPECT_EQ(FileBytes(QStringLiteral("QMKSAFES.DAT")), before);

  KeepShown();
  qmk_fault::RefuseNewFiles(folder);
  createSafe();
  EXPECT_GT(qmk_fault::Disarm(), 0u);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, TMsgKind::Information);
  EXPECT_EQ(messages[0].text, QStringLiteral("Unable to open the out file:QMKSAFES.DAT"));
  EXPECT_EQ(FileBytes(QStringLiteral("QMKSAFES.DAT")), before);
  EXPECT_EQ(QDir::current().entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("QMKSAFES.DAT")});
}

}  // namespace
