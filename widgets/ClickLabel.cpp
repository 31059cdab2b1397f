/*
 * Turns left releases and plain Space, Return or Enter presses into the same signal. Keys go
 * through click(), which tests isEnabled(), while the mouse path emits directly.
 */
#include "widgets/ClickLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "widgets/FocusFrame.h"
#include "widgets/KeyPresses.h"

TClickLabel::TClickLabel(QWidget* parent) : QLabel(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
}

void TClickLabel::click() {
  if (isEnabled()) emit clicked();
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // Qt keeps sending mouse events to the widget that was pressed, so a release can arrive with a
  // position outside the label.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
}

void TClickLabel::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (IsPlainPress(event) && (key == Qt::Key_Space || IsEnterKey(key))) {
    event->accept();
    click();
    return;
  }
  QLabel::keyPressEvent(event);
}

void TClickLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  // Drawn after the label's own painting, which would otherwise cover the frame.
  if (hasFocus()) PaintFocusFrame(this);
}
