#include "cli/TerminalText.h"

#include <QList>
#include <QStringDecoder>

#include "cli/CommandTypes.h"
#include "platform/AnsiText.h"
#include "state/StoredText.h"
#include "storage/QuillmarkFileAccessU.h"

QString TextFromTerminal(const std::string& utf8, const std::string& field) {
  QStringDecoder decoder(QStringDecoder::Utf8);
  QString text = decoder.decode(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
  if (decoder.hasError()) throw Failure(field + " is not UTF-8 text.");
  return text;
}

std::string NamedCharacter(const QString& character) {
  const QString code = CodePointName(character);
  const QString shown = CharacterForMessage(character);
  if (shown == code) return "the character " + code.toStdString();
  return "the character " + shown.toStdString() + " (" + code.toStdString() + ")";
}

std::optional<std::string> NonAnsiCharacter(const QString& text) {
  const std::optional<QString> found = FirstRefused(text, TRefusal::NotAnsi);
  if (!found) return std::nullopt;
  return "holds " + NamedCharacter(*found) + ", which Windows-1252 cannot hold";
}

std::string AnsiFromText(const QString& text, const std::string& field) {
  if (const auto problem = NonAnsiCharacter(text)) throw Failure(field + " " + *problem + ".");
  return QStringToAnsi(text);
}

std::string AnsiFromTerminal(const std::string& utf8, const std::string& field) {
  return AnsiFromText(TextFromTerminal(utf8, field), field);
}

void AppendUtf8FromAnsi(TSecureText& out, std::string_view ansi) {
  for (std::size_t i = 0; i < ansi.size();) {
    // Runs of ASCII, most of any text, are the same in UTF-8.
    std::size_t end = i;
    while (end < ansi.size() && static_cast<unsigned char>(ansi[end]) < 0x80) ++end;
    out.append(ansi.data() + i, end - i);
    if (end == ansi.size()) return;
    const char c = ansi[end];
    i = end + 1;
    char16_t unit = 0;
    AnsiToUtf16(std::string_view(&c, 1), &unit);
    if (unit < 0x80) {
      out += static_cast<char>(unit);
    } else if (unit < 0x800) {
      out += static_cast<char>(0xC0 | (unit >> 6));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {  // Windows-1252 maps into the Basic Multilingual Plane only
      out += static_cast<char>(0xE0 | (unit >> 12));
      out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
}

std::string ShownText(const std::string& ansi) {
  QString text = AnsiToQString(ansi);
  for (QChar& character : text) {
    if (character.category() == QChar::Other_Control) character = QLatin1Char('?');
  }
  return text.toStdString();
}

std::string ShownUnicodeText(const QString& text) {
  QString shown;
  for (const char32_t code : text.toUcs4()) {
    const QString character = QString::fromUcs4(&code, 1);
    shown += code == U' ' ? character : CharacterForMessage(character);
  }
  return shown.toStdString();
}

std::string ShownDate(int32_t year, int32_t month, int32_t day) {
  return ZeroPad(year, 4) + "-" + ZeroPad(month, 2) + "-" + ZeroPad(day, 2);
}

std::string Counted(std::size_t count, const std::string& what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}
