#pragma once

#include <QApplication>

// The application object: any exception that escapes an event handler is shown
// in an error box with its text, and the program goes on.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};
