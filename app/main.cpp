// Quillmark: start-up, the five windows, the message loop.

#include <QDir>
#include <QTimer>
#include <memory>

#include "app/MainWindow.h"
#include "app/ProcessSetup.h"
#include "desktop/Clipboard.h"
#include "desktop/ShowRequests.h"
#include "dialogs/AccountDialog.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/SafeDialog.h"
#include "report/ReportWindow.h"
#include "state/DataFolder.h"
#include "state/SafeStore.h"
#include "widgets/Application.h"
#include "widgets/BringToFront.h"

int main(int argc, char** argv) {
  ForbidCoreDumps();
  TakeContainerPassphrase();
  TApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Quillmark - by Orvanto"));
  KeepTextOffPrimarySelection();
  LoadPassphraseSetting();
  // The data folder is the current one; a second Quillmark there would lose safes.
  std::unique_ptr<TDataFolder> dataFolder;
  // A second start there shows the running window instead.
  // The backups to keep are set when the main window has read the settings.
  switch (ClaimDataFolder(dataFolder, QDir::currentPath(), 0)) {
    case TFolderClaim::Claimed:
      break;
    case TFolderClaim::ShownElsewhere:
      return 0;
    case TFolderClaim::Refused:
      return 1;
  }
  SetListsDataFolder(dataFolder.get());

  // Created hidden, in this order; the dialogs belong to the main window, so
  // that they open above it also while it stays on top.
  auto mainWindow = std::make_unique<TfrmSafes>();
  frmSafes = mainWindow.get();
  frmPasswordVerify = new TfrmPasswordVerify(frmSafes);
  frmAddSafe = new TfrmAddSafe(frmSafes);
  frmAddAccount = new TfrmAddAccount(frmSafes);
  frmReport = new TfrmReport(frmSafes);
  const TShowRequests showRequests(QDir::currentPath(), [] { BringWindowToFront(frmSafes); });

  frmSafes->show();
  // Once the window is there, conflict copies left by a file-sync tool are offered.
  QTimer::singleShot(0, frmSafes, &TfrmSafes::OfferConflictCopies);
  const int result = application.exec();

  mainWindow.reset();
  frmPasswordVerify = nullptr;
  frmAddSafe = nullptr;
  frmAddAccount = nullptr;
  frmReport = nullptr;
  SetListsDataFolder(nullptr);
  return result;
}
