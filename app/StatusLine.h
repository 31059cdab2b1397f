#pragma once

// The main window's status line: one short sentence on what the program just did, below
// both panels. It never shows a secret: its texts are the program's own, with numbers.

#include <QLabel>
#include <QString>
#include <QtGlobal>

#include "desktop/ClipboardClearer.h"
#include "storage/FileResults.h"

enum class TLockCause;

// The status line's height in pixels; the main window is this much taller than its panels.
inline constexpr int StatusLineHeight = 18;

class TStatusLine : public QLabel {
 public:
  explicit TStatusLine(QWidget* parent);

  // Shows text until the next message.
  void Show(const QString& text);
  // Shows that what ("Password", "User id") was copied and, until deadline (ClockNow()
  // milliseconds; -1: until the safe closes), the seconds before the clipboard clears.
  void ShowCopied(const QString& what, qint64 deadline);
  // Counts a copy's seconds down; the window's poll timer calls it.
  void Poll();

 private:
  void ShowCountdown();

  QString copied_;  // what the counting message names; empty: none is shown
  qint64 deadline_ = -1;
};

// "5 minutes", "1 minute and 30 seconds", "1 hour, 2 minutes and 5 seconds".
QString DurationInWords(qint64 seconds);
// What a lock for cause tells; idleSeconds is the idle time that locked.
QString LockedText(TLockCause cause, int idleSeconds);
// What a clearing of the clipboard tells; empty when it did nothing.
QString ClearingText(TClearing clearing);
// "Safe written", with whether the previous version is kept, or that it was not written.
QString WrittenText(const TWriteResult& result);
