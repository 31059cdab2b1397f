/*
 * Words the status line's messages and counts down the seconds until a copy leaves the clipboard.
 * A copy is kept as its name and deadline, and Poll rewrites the text from the clock, so late or
 * missed polls add no error. A plain message forgets the copy, which ends the countdown.
 */
#include "app/StatusLine.h"

#include <QStringList>
#include <algorithm>

#include "app/SafeLock.h"
#include "desktop/Clock.h"

namespace {

QString Counted(qint64 count, const char* unit) {
  return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(unit),
                                                  count == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace

TStatusLine::TStatusLine(QWidget* parent) : QLabel(parent) {
  // Markup characters in a message appear as typed.
  setTextFormat(Qt::PlainText);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setIndent(6);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setAccessibleName(QStringLiteral("Status"));
}

void TStatusLine::Show(const QString& text) {
  // Otherwise the next Poll would write the countdown over this text.
  copied_.clear();
  setText(text);
}

void TStatusLine::ShowCopied(const QString& what, qint64 deadline) {
  copied_ = what + QStringLiteral(" copied");
  deadline_ = deadline;
  ShowCountdown();
}

void TStatusLine::Poll() {
  // Without a deadline the text holds no number, so it needs no redraw.
  if (!copied_.isEmpty() && deadline_ >= 0) ShowCountdown();
}

void TStatusLine::ShowCountdown() {
  if (deadline_ < 0) {
    setText(copied_ + QStringLiteral("; the clipboard clears when the safe is closed"));
    return;
  }
  // Whole seconds, rounded up: "1 s" until the moment it clears.
  const qint64 left = std::max<qint64>(0, (deadline_ - ClockNow() + 999) / 1000);
  // With 4,001 ms left this shows 5 s, with 4,000 ms 4 s; past the deadline it stays at 0 s.
  setText(copied_ + QStringLiteral("; the clipboard clears in %1 s").arg(left));
}

QString DurationInWords(qint64 seconds) {
  QStringList parts;
  if (seconds >= 3600) parts << Counted(seconds / 3600, "hour");
  if (seconds % 3600 >= 60) parts << Counted(seconds % 3600 / 60, "minute");
  // Zero units are left out, so 3600 gives "1 hour"; an empty list still takes the seconds, so 0
  // gives "0 seconds".
  if (seconds % 60 != 0 || parts.isEmpty()) parts << Counted(seconds % 60, "second");
  if (parts.size() == 1) return parts.front();
  const QString last = parts.takeLast();
  return parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString LockedText(TLockCause cause, int idleSeconds) {
  switch (cause) {
    case TLockCause::Idle:
      return QStringLiteral("Safe locked after %1 without input").arg(DurationInWords(idleSeconds));
    case TLockCause::ScreenLocked:
      return QStringLiteral("Safe locked because the screen locked");
    case TLockCause::Sleep:
      break;
  }
  return QStringLiteral("Safe locked because the computer went to sleep");
}

QString ClearingText(TClearing clearing) {
  switch (clearing) {
    case TClearing::Cleared:
      return QStringLiteral("Clipboard cleared");
    case TClearing::LeftAlone:
      return QStringLiteral("Clipboard left alone: it holds something else now");
    case TClearing::Nothing:
      break;
  }
  return QString();
}

QString WrittenText(const TWriteResult& result) {
  // Failure is tested first, so a kept backup is told of only when the write succeeded.
  if (!result.ok) return QStringLiteral("Safe not written");
  if (result.backupKept) return QStringLiteral("Safe written; previous version kept in backups");
  return QStringLiteral("Safe written");
}
