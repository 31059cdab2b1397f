/*
 * Finds a parent for a dialog by falling through from the active modal widget to the active window
 * to a scan of the top-level widgets.
 */
#include "widgets/OwnerWindow.h"

#include <QApplication>
#include <QWidget>

QWidget* DialogOwnerWindow() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  QWidget* owner = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible() || !window->isWindow() || window->windowType() == Qt::Popup ||
        window->windowType() == Qt::ToolTip) {
      continue;
    }
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return window;
    // Only the first match is kept, while the scan goes on for a stay-on-top window.
    if (owner == nullptr) owner = window;
  }
  return owner;
}
