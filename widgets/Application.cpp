/*
 * Wraps Qt's event delivery in a try block, so an exception from a receiver ends in an error box
 * instead of unwinding through the event loop.
 */
#include "widgets/Application.h"

#include <exception>

#include "platform/MessageText.h"
#include "widgets/MessageBoxes.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowErrorBox(MessageText(error.what()));
  } catch (...) {
    ShowErrorBox(QStringLiteral("An unexpected error stopped the action."));
  }
  // Reached only after a caught exception; the event is reported as not handled.
  return false;
}
