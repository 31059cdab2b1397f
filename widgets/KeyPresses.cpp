/*
 * Sorts key presses by modifiers and key code; the keypad bit is masked out before the comparison,
 * so Shift with keypad Enter still fails.
 */
#include "widgets/KeyPresses.h"

#include <QKeyEvent>

bool IsPlainPress(const QKeyEvent* event) {
  return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool IsEnterKey(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}
