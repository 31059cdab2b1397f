/*
 * Lets a tool button be pressed with a plain Enter, leaves other keys to QToolButton, and paints
 * the focus frame over the finished button.
 */
#include "widgets/SpeedButton.h"

#include <QKeyEvent>

#include "widgets/FocusFrame.h"
#include "widgets/KeyPresses.h"

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);
  setFocusPolicy(Qt::TabFocus);
}

void TSpeedButton::keyPressEvent(QKeyEvent* event) {
  if (IsEnterKey(event->key()) && IsPlainPress(event) && isEnabled()) {
    // The press ends here, so the parent widget does not act on it too.
    event->accept();
    click();
    return;
  }
  QToolButton::keyPressEvent(event);
}

void TSpeedButton::paintEvent(QPaintEvent* event) {
  QToolButton::paintEvent(event);
  if (hasFocus()) PaintFocusFrame(this);
}
