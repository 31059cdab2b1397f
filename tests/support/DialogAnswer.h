#pragma once

// Answers a modal dialog: a modal dialog blocks its caller, so the answer runs from a
// timer once the dialog shows.

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

class TDialogAnswer {
 public:
  // Runs action once, as soon as dialog is shown; a dialog still open after the action
  // is closed, and that is noted.
  TDialogAnswer(QWidget* dialog, std::function<void()> action);
  TDialogAnswer(const TDialogAnswer&) = delete;
  TDialogAnswer& operator=(const TDialogAnswer&) = delete;

  bool Ran() const { return ran_; }
  bool HadToClose() const { return forcedClose_; }

 private:
  QTimer timer_;
  QPointer<QWidget> dialog_;
  std::function<void()> action_;
  bool ran_ = false;
  bool forcedClose_ = false;
};
