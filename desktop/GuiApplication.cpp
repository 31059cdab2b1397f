#include "desktop/GuiApplication.h"

#include <unistd.h>

#include <QtGlobal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kNoSession =
    "There is no graphical session: no X11 or Wayland display could be reached.";
constexpr int kExitNoSession = 1;

bool SessionNamed() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

std::string programName;
QtMessageHandler previousHandler = nullptr;

// While the application starts: the platform plugin's complaints stay unsaid, and its
// failure, which Qt makes fatal, becomes the one sentence and status 1.
void StartingHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    const std::string line = programName + ": " + kNoSession + "\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    _exit(kExitNoSession);
  }
  const bool fromPlatform = context.category != nullptr &&
                            std::strncmp(context.category, "qt.qpa.", std::strlen("qt.qpa.")) == 0;
  if (!fromPlatform && previousHandler != nullptr) previousHandler(type, context, text);
}

}  // namespace

ENoGraphicalSession::ENoGraphicalSession() : std::runtime_error(kNoSession) {}

std::unique_ptr<QGuiApplication> StartGuiApplication(int& argc, char** argv) {
  if (!SessionNamed()) throw ENoGraphicalSession();
  const std::string path = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  programName = path.substr(path.find_last_of('/') + 1);
  previousHandler = qInstallMessageHandler(StartingHandler);
  auto application = std::make_unique<QGuiApplication>(argc, argv);
  qInstallMessageHandler(previousHandler);
  return application;
}
