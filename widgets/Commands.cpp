/*
 * Runs a command, turns whatever it throws into an error box and then calls redraw.
 */
#include "widgets/Commands.h"

#include <exception>

#include "platform/MessageText.h"
#include "widgets/MessageBoxes.h"

void RunCommand(const std::function<void()>& command, const std::function<void()>& redraw) {
  try {
    command();
    // A command that succeeds leaves here, so redraw runs only after a failure.
    return;
  } catch (const std::exception& error) {
    ShowErrorBox(MessageText(error.what()));
  } catch (...) {
    ShowErrorBox(QStringLiteral("An unexpected error stopped the action."));
  }
  // Calling an empty std::function would itself throw.
  if (!redraw) return;
  try {
    redraw();
  } catch (const std::exception& error) {
    ShowErrorBox(MessageText(error.what()));
  }
}
