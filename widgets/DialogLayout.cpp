/*
 * Works out client sizes from outer sizes, centres windows by their frame and masks password
 * fields.
 */
#include "widgets/DialogLayout.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

#include "widgets/SystemMetrics.h"

QSize DialogClientSize(QSize outer) {
  // With frame metrics of 4 and a caption of 19, an outer size of 300 x 120 gives 300 - 8 = 292 by
  // 120 - 19 - 8 = 93.
  return {outer.width() - 2 * GetSystemMetrics(SM_CXFRAME),
          outer.height() - GetSystemMetrics(SM_CYCAPTION) - 2 * GetSystemMetrics(SM_CYFRAME)};
}

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  // move() places the frame's corner, not the client area's, so the centring uses the frame's
  // rectangle too.
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

void MaskWithAsterisks(QLineEdit* edit) {
  edit->setEchoMode(QLineEdit::Password);
  // 42 is the character code of '*'. This replaces any style sheet set on the edit before.
  edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}
