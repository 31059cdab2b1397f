#pragma once

// The GUI application that a program without windows needs for the desktop's clipboard.

#include <QGuiApplication>
#include <memory>
#include <stdexcept>

// There is no graphical session to start a GUI application in; what() says so in one sentence.
class ENoGraphicalSession : public std::runtime_error {
 public:
  ENoGraphicalSession();
};

// Starts the GUI application. Without a graphical session (no X11 or Wayland display named,
// and no platform chosen through QT_QPA_PLATFORM) it raises ENoGraphicalSession. Where the
// window system's plugin cannot start after all, Qt would abort: instead the sentence goes to
// standard error after the program's name and the process ends with status 1, so call this
// before anything needs to be undone.
std::unique_ptr<QGuiApplication> StartGuiApplication(int& argc, char** argv);
