#include "tests/support/DialogAnswer.h"

TDialogAnswer::TDialogAnswer(QWidget* dialog, std::function<void()> action)
    : dialog_(dialog), action_(std::move(action)) {
  timer_.setInterval(1);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    if (dialog_.isNull()) {
      timer_.stop();  // the window went away before it was shown
      return;
    }
    if (ran_ || !dialog_->isVisible()) return;
    ran_ = true;
    timer_.stop();
    action_();
    if (!dialog_.isNull() && dialog_->isVisible()) {
      forcedClose_ = true;
      dialog_->close();
    }
  });
  timer_.start();
}
