/*
 * Shows, raises and activates a window, then raises and activates the active modal dialog, which
 * has to end up above it.
 */
#include "widgets/BringToFront.h"

#include <QApplication>
#include <QWidget>

void BringWindowToFront(QWidget* window) {
  // Clears only the minimised bit, so a window that was also maximised comes back maximised.
  if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
  QWidget* dialog = QApplication::activeModalWidget();
  if (dialog != nullptr && dialog != window) {
    dialog->raise();
    dialog->activateWindow();
  }
}
