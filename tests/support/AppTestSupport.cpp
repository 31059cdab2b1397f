#include "tests/support/AppTestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <QtTest/QTest>

#include "app/QuillmarkU.h"
#include "dialogs/AccountDialog.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/SafeDialog.h"
#include "report/ReportWindow.h"
#include "state/SafeStore.h"
#include "tests/support/Files.h"
#include "widgets/StringGrid.h"

void TAppTest::SetUp() {
  ASSERT_TRUE(folder_.isValid());
  previousFolder_ = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder_.path()));
  previousSettings_ = SetSettingsFileName(Path(QStringLiteral("Quillmrk.ini")));
  previousPause_ = SetSlidePause(0);
  previousResponder_ = SetMessageResponder([this](TMsgKind kind, const QString& text) {
    messages.push_back({kind, text});
    return kind == TMsgKind::Confirmation ? confirmAnswer : TMsgAnswer::Ok;
  });
}

void TAppTest::TearDown() {
  actions_.clear();
  delete frmSafes;  // the dialogs belong to it
  frmSafes = nullptr;
  frmPasswordVerify = nullptr;
  frmAddSafe = nullptr;
  frmAddAccount = nullptr;
  frmReport = nullptr;
  SetListsDataFolder(nullptr);
  dataFolder_.reset();
  SetMessageResponder(previousResponder_);
  SetSlidePause(previousPause_);
  SetSettingsFileName(previousSettings_);
  QDir::setCurrent(previousFolder_);
}

void TAppTest::StartProgram() {
  if (!dataFolder_) {
    // The program's data folder is the current directory, as at its start; the main
    // window sets the backups to keep from the settings it reads.
    dataFolder_ = std::make_unique<TDataFolder>(QDir::currentPath(), 0);
    SetListsDataFolder(dataFolder_.get());
  }
  new TfrmSafes();
  frmPasswordVerify = new TfrmPasswordVerify(frmSafes);
  frmAddSafe = new TfrmAddSafe(frmSafes);
  frmAddAccount = new TfrmAddAccount(frmSafes);
  frmReport = new TfrmReport(frmSafes);
}

void TAppTest::StartAndShow() {
  StartProgram();
  frmSafes->show();
  QCoreApplication::processEvents();
}

void TAppTest::OpenSafeAt(int row, const QString& password) {
  frmSafes->strgrdSafes->SetRow(row);
  WhenShown(frmPasswordVerify, [password] {
    frmPasswordVerify->edtSafePassword->setText(password);
    QTest::mouseClick(frmPasswordVerify->btnVerify, Qt::LeftButton);
  });
  QTest::mouseClick(frmSafes->btnOpenSafe, Qt::LeftButton);
  ASSERT_TRUE(OpenedSafe().has_value());
}

void TAppTest::WhenShown(QWidget* dialog, std::function<void()> action) {
  actions_.push_back(std::make_unique<TDialogAnswer>(dialog, std::move(action)));
}

bool TAppTest::AllDialogActionsRanAndClosed() const {
  for (const auto& action : actions_) {
    if (!action->Ran() || action->HadToClose()) return false;
  }
  return true;
}

QByteArray TAppTest::FileBytes(const QString& name) const {
  return ReadFileBytes(Path(name));
}

void TAppTest::WriteBytes(const QString& name, const QByteArray& bytes) const {
  WriteFileBytes(Path(name), bytes);
}

void TAppTest::WriteSettings(const QByteArray& content) const {
  WriteBytes(QStringLiteral("Quillmrk.ini"), content);
}

SAFEINFO MakeAccount(const std::string& account, const std::string& userId,
                     const std::string& password, const std::string& url,
                     const std::string& remarks) {
  SAFEINFO info;
  info.Account = account;
  info.UserId = userId;
  info.Password = password;
  info.URL = url;
  info.Day = 7;
  info.Month = 8;
  info.Year = 2022;
  info.Remarks = remarks;
  return info;
}

QUILLMARKSARRAY WriteThreeSafes() {
  const QUILLMARKSARRAY safes = {
      MakeSafe("Bank", "Ann", "QMKAAAAA.DAT", "ONE", 1, 2, 2020),
      MakeSafe("Shops", "Bob", "QMKBBBBB.DAT", "TWO", 3, 4, 2021),
      MakeSafe("Work", "Cy", "QMKCCCCC.DAT", "THREE", 5, 6, 2022),
  };
  WriteSafesFile("QMKSAFES.DAT", safes);
  return safes;
}

QUILLMARKSARRAY ReadDirectory() {
  char flag = '?';
  std::string status;
  QUILLMARKSARRAY safes;
  ReadSafesFile("QMKSAFES.DAT", flag, status, safes);
  EXPECT_EQ(flag, '0') << status;
  return safes;
}

namespace {

std::string PadTo(const std::string& text, std::size_t width) {
  std::string padded = text;
  padded.resize(std::max(width, text.size()), ' ');
  return padded;
}

}  // namespace

SAFEENTRY Padded(const SAFEENTRY& safe) {
  SAFEENTRY padded = safe;
  padded.SafeName = PadTo(safe.SafeName, 40);
  padded.SafeOwner = PadTo(safe.SafeOwner, 20);
  padded.FileName = PadTo(safe.FileName, 12);
  padded.SafePassword = PadTo(safe.SafePassword, 15);
  return padded;
}

std::vector<QWidget*> TabChain(QWidget* first, const QWidget* parent, std::size_t limit) {
  std::vector<QWidget*> chain;
  QWidget* next = first;
  do {
    if (next->parentWidget() == parent && (next->focusPolicy() & Qt::TabFocus)) {
      chain.push_back(next);
    }
    next = next->nextInFocusChain();
  } while (next != first && chain.size() < limit);
  return chain;
}

void ExpectAtDesignPlace(const QWidget* control, const QRect& expected) {
  const auto* label = qobject_cast<const QLabel*>(control);
  if (label == nullptr || label->sizeHint().width() <= expected.width()) {
    EXPECT_EQ(control->geometry(), expected);
    return;
  }
  const QRect at = control->geometry();
  EXPECT_EQ(at.top(), expected.top());
  EXPECT_EQ(at.width(), label->sizeHint().width());
  const Qt::Alignment align = label->alignment();
  if (align & Qt::AlignRight) {
    EXPECT_EQ(at.right(), expected.right());
  } else if (align & Qt::AlignHCenter) {
    EXPECT_LE(std::abs(at.center().x() - expected.center().x()), 1);
  } else {
    EXPECT_EQ(at.left(), expected.left());
  }
}
