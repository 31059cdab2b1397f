#include "state/QuillmarkUtilsU.h"

#include <QCoreApplication>
#include <QDateTime>

#include "platform/AnsiText.h"
#include "storage/TextRules.h"

void Delay(int16_t ms) {
  const qint64 target = QDateTime::currentMSecsSinceEpoch() + ms;
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  } while (QDateTime::currentMSecsSinceEpoch() <= target);
}

namespace {

bool IsTrimmedChar(QChar c) {
  return c.unicode() <= 32;
}

}  // namespace

std::string TrimText(const std::string& text) {
  return std::string(qmk_storage::Trimmed(text));
}

QString TrimText(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsTrimmedChar(text[begin])) ++begin;
  while (end > begin && IsTrimmedChar(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

std::string UpperCaseText(const std::string& text) {
  std::string upper = text;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

QString UpperCaseText(const QString& text) {
  QString upper = text;
  for (QChar& c : upper) {
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
  }
  return upper;
}

TReservedCharacter FindReservedCharacter(const QString& text) {
  if (text.contains(QLatin1Char('|'))) return {TReservedKind::Bar, QStringLiteral("|")};
  for (QChar c : text) {
    if (c.unicode() < 32) return {TReservedKind::Control, QString(c)};
  }
  if (!FirstNonAnsiChar(text)) return {};
  // Walk whole code points, so that a character beyond the basic plane is named whole.
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype length =
        (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
    const QString character = text.mid(i, length);
    if (FirstNonAnsiChar(character)) return {TReservedKind::NotAnsi, character};
    i += length - 1;
  }
  return {TReservedKind::NotAnsi, QString()};
}
