#include "widgets/SpeedButton.h"

#include <QKeyEvent>

#include "widgets/FocusFrame.h"

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);
  setFocusPolicy(Qt::TabFocus);
}

void TSpeedButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (enter && plain && isEnabled()) {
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
