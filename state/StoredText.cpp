/*
 * Holds the text rules in two forms, for stored bytes and for QString, which must give the same
 * answer for the same text. Trimming in both rests on the rule in qmk_storage, so windows and
 * files agree on what is cut. FirstRefused walks a text by whole characters and hands each to
 * IsRefused. The character it returns can go to CharacterForMessage, which falls back on
 * CodePointName for what is not to be shown as it is.
 */
#include "state/StoredText.h"

#include <QList>

#include "platform/AnsiText.h"
#include "storage/Format.h"
#include "storage/TextRules.h"

std::string TrimText(const std::string& text) {
  return std::string(qmk_storage::Trimmed(text));
}

QString TrimText(const QString& text) {
  const auto trimmed = [](QChar c) { return qmk_storage::IsTrimmedCode(c.unicode()); };
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && trimmed(text[begin])) ++begin;
  while (end > begin && trimmed(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

std::string UpperCaseText(const std::string& text) {
  std::string upper = text;
  for (char& c : upper) {
    // Comparing codes rather than calling toupper keeps the result independent of the locale;
    // accented Windows-1252 letters, whose codes lie above 127, stay as they are.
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

namespace {

bool IsRefused(const QString& character, TRefusal why) {
  // The character must not be empty; FirstRefused passes one or two units each time.
  const char16_t first = character.front().unicode();
  switch (why) {
    case TRefusal::Tilde:
      return first == qmk_storage::kFieldSeparator;
    case TRefusal::Bar:
      return first == qmk_storage::kLineSeparator;
    case TRefusal::Control:
      return character.size() == 1 && character.front().category() == QChar::Other_Control;
    case TRefusal::NotAnsi:
      return FirstNonAnsiChar(character).has_value();
  }
  return false;
}

// The code point that starts at i, as one or two UTF-16 units.
qsizetype CharacterLength(const QString& text, qsizetype i) {
  // A high surrogate counts as two units only when its low half follows: U+1F600 gives 2, a lone
  // half gives 1, so the walk in FirstRefused moves on in either case.
  return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

}  // namespace

std::optional<QString> FirstRefused(const QString& text, TRefusal why) {
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = CharacterLength(text, i);
    const QString character = text.mid(i, length);
    if (IsRefused(character, why)) return character;
    i += length;
  }
  return std::nullopt;
}

QString CodePointName(const QString& character) {
  const QList<uint> codes = character.toUcs4();
  const uint code = codes.isEmpty() ? 0 : codes.front();
  // Padding to four digits never cuts: code 10 gives "U+000A", and 0x1F600 keeps its five digits.
  // An empty text is named "U+0000".
  return QStringLiteral("U+") +
         QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

QString CharacterForMessage(const QString& character) {
  const QList<uint> codes = character.toUcs4();
  if (codes.size() != 1) return CodePointName(character);
  switch (QChar::category(static_cast<char32_t>(codes.front()))) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
      return character;
    default:
      return CodePointName(character);
  }
}
