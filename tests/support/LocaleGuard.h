#pragma once

#include <QLocale>

// Fixes the default locale for a test and restores the previous one.
class TLocaleGuard {
 public:
  explicit TLocaleGuard(const char* name) : previous_(QLocale()) {
    QLocale::setDefault(QLocale(name));
  }
  ~TLocaleGuard() { QLocale::setDefault(previous_); }

 private:
  QLocale previous_;
};
