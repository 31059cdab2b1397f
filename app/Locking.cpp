#include "app/Locking.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <utility>

#include "app/MainWindow.h"
#include "desktop/ActivityWatcher.h"
#include "desktop/ClipboardClearer.h"
#include "desktop/Clock.h"
#include "desktop/LoginManager.h"
#include "desktop/ScreenLockWatcher.h"
#include "state/Backups.h"
#include "widgets/Commands.h"

namespace {

constexpr int kPollMs = 250;

void CancelOpenDialogs() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(widget);
    if (dialog != nullptr && dialog->isVisible()) dialog->reject();
  }
}

}  // namespace

TLocking::TLocking(TfrmSafes* window, const TSettings& settings)
    : QObject(window),
      window_(window),
      lockIdleSeconds_(settings.LockIdleSeconds),
      clearClipboardSeconds_(settings.ClearClipboardSeconds),
      clipboard_(new TClipboardClearer(this)),
      // Input that a slide drops is no sign of the user.
      activity_(new TActivityWatcher(&SlideRunning, this)) {
  // Every data file that is replaced or deleted while the window exists is backed up.
  InstallBackups(settings.KeepBackups);
  if (settings.LockOnScreenLock) {
    screenLock_ = new TScreenLockWatcher(MakeLoginManager(), this);
    connect(screenLock_, &TScreenLockWatcher::Locking, this, &TLocking::ScreenLocking);
  }
  auto* timer = new QTimer(this);
  timer->setInterval(kPollMs);
  connect(timer, &QTimer::timeout, this, &TLocking::Poll);
  timer->start();
}

TLocking::~TLocking() {
  RemoveBackups();
}

void TLocking::CopySecret(const QString& text) {
  clipboard_->Copy(text, clearClipboardSeconds_);
}

void TLocking::ClearClipboardIfOurs() {
  clipboard_->ClearIfOurs();
}

void TLocking::Poll() {
  clipboard_->Poll();
  if (!OpenedSafe()) {
    lockWaiting_ = false;
    safeWasOpen_ = false;
    return;
  }
  // The idle time of an opened safe counts from its opening at the earliest.
  if (!std::exchange(safeWasOpen_, true)) activity_->Restart();
  if (Busy()) {
    // A dialog puts the idle lock off: the idle time counts from its closing.
    activity_->Restart();
    return;
  }
  if (lockWaiting_ || IdleTimeUp()) Lock();
}

void TLocking::ScreenLocking() {
  dialogsCancelled_ = QApplication::activeModalWidget() != nullptr;
  CancelOpenDialogs();
  if (!OpenedSafe()) return;
  lockWaiting_ = true;
  // The cancelled dialogs close once their handlers have returned.
  QTimer::singleShot(0, this, &TLocking::Poll);
}

bool TLocking::SafeLockedOrLocking() const {
  return lockWaiting_ || !OpenedSafe();
}

bool TLocking::TakeDialogsCancelled() {
  const bool cancelled = dialogsCancelled_;
  dialogsCancelled_ = false;
  return cancelled;
}

// An open dialog or message box, or a slide, puts a lock off until it is over.
bool TLocking::Busy() const {
  return QApplication::activeModalWidget() != nullptr || SlideRunning();
}

bool TLocking::IdleTimeUp() const {
  return lockIdleSeconds_ > 0 &&
         ClockNow() - activity_->LastInput() >= qint64{lockIdleSeconds_} * 1000;
}

void TLocking::Lock() {
  lockWaiting_ = false;
  TfrmSafes* window = window_;
  RunCommand([window] { window->btnCloseSafeClick(); }, [window] { window->RedrawFromState(); });
  activity_->Restart();
}
