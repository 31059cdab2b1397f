#include "platform/IniFile.h"

#include <QFile>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/AtomicFile.h"

namespace {

// One line of the file as it was read: its text and its own line ending ("", "\n", "\r\n").
struct TIniLine {
  QByteArray text;
  QByteArray ending;
};

using TIniLines = std::vector<TIniLine>;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

QByteArray TrimBlanks(const QByteArray& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

bool SameName(const QByteArray& stored, const QString& wanted) {
  return QString::fromUtf8(stored).compare(wanted, Qt::CaseInsensitive) == 0;
}

TIniLines SplitLines(const QByteArray& content) {
  TIniLines lines;
  qsizetype start = 0;
  while (start < content.size()) {
    qsizetype lf = content.indexOf('\n', start);
    if (lf < 0) {
      lines.push_back({content.mid(start), QByteArray()});
      break;
    }
    qsizetype textEnd = (lf > start && content[lf - 1] == '\r') ? lf - 1 : lf;
    lines.push_back({content.mid(start, textEnd - start), content.mid(textEnd, lf + 1 - textEnd)});
    start = lf + 1;
  }
  return lines;
}

QByteArray JoinLines(const TIniLines& lines) {
  QByteArray content;
  for (const TIniLine& line : lines) content += line.text + line.ending;
  return content;
}

// The section name of a "[name]" line, if the line is one.
std::optional<QByteArray> SectionName(const QByteArray& line) {
  // Editors may have put a UTF-8 byte order mark before the first section.
  QByteArray trimmed = TrimBlanks(line.startsWith("\xEF\xBB\xBF") ? line.mid(3) : line);
  if (!trimmed.startsWith('[')) return std::nullopt;
  qsizetype close = trimmed.indexOf(']');
  if (close < 0) return std::nullopt;
  return TrimBlanks(trimmed.mid(1, close - 1));
}

bool IsComment(const QByteArray& line) {
  QByteArray trimmed = TrimBlanks(line);
  return trimmed.startsWith(';') || trimmed.startsWith('#');
}

// Index of the "=" of a "key=value" line, or -1.
qsizetype KeySeparator(const QByteArray& line) {
  if (IsComment(line) || SectionName(line)) return -1;
  return line.indexOf('=');
}

bool IsKeyLine(const QByteArray& line, const QString& key) {
  qsizetype separator = KeySeparator(line);
  return separator > 0 && SameName(TrimBlanks(line.left(separator)), key);
}

// Lines [first, last) of the first section called section (first is its header), if present.
std::optional<std::pair<size_t, size_t>> FindSection(const TIniLines& lines,
                                                     const QString& section) {
  for (size_t i = 0; i < lines.size(); ++i) {
    std::optional<QByteArray> name = SectionName(lines[i].text);
    if (!name || !SameName(*name, section)) continue;
    size_t end = i + 1;
    while (end < lines.size() && !SectionName(lines[end].text)) ++end;
    return std::make_pair(i, end);
  }
  return std::nullopt;
}

std::optional<size_t> FindKey(const TIniLines& lines, std::pair<size_t, size_t> section,
                              const QString& key) {
  for (size_t i = section.first + 1; i < section.second; ++i) {
    if (IsKeyLine(lines[i].text, key)) return i;
  }
  return std::nullopt;
}

std::optional<long long> ParseDigits(const QByteArray& digits, int base) {
  if (digits.isEmpty()) return std::nullopt;
  long long value = 0;
  for (char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * base + digit;
    if (value > 0xFFFFFFFFLL) return std::nullopt;
  }
  return value;
}

// A 32-bit integer as the settings hold it: decimal with an optional sign, or
// "0x"/"0X" followed by up to eight hexadecimal digits. Blanks around it and one
// pair of matching quotes are ignored, as the window system's own reader does.
std::optional<long long> ParseIniInteger(const QByteArray& raw) {
  // A CR at the end ends the line: the file's last line may end in a CR alone, which
  // becomes CR LF when a key is added after it, and the value must read the same.
  QByteArray text = TrimBlanks(raw.endsWith('\r') ? raw.chopped(1) : raw);
  if (text.size() >= 2 && (text[0] == '"' || text[0] == '\'') && text.back() == text[0]) {
    text = text.mid(1, text.size() - 2);
  }
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return ParseDigits(text.mid(2), 16);
  }
  bool negative = false;
  if (!text.isEmpty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove(0, 1);
  }
  std::optional<long long> value = ParseDigits(text, 10);
  if (!value) return std::nullopt;
  if (negative) return *value <= 0x80000000LL ? std::optional<long long>(-*value) : std::nullopt;
  return *value <= 0x7FFFFFFFLL ? value : std::nullopt;
}

QByteArray DominantEnding(const TIniLines& lines) {
  for (const TIniLine& line : lines) {
    if (!line.ending.isEmpty()) return line.ending;
  }
  return "\n";
}

void InsertLine(TIniLines& lines, size_t at, const QByteArray& text) {
  const QByteArray ending = DominantEnding(lines);
  if (at > 0 && lines[at - 1].ending.isEmpty()) lines[at - 1].ending = ending;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), TIniLine{text, ending});
}

bool IsBlankLine(const QByteArray& line) {
  return TrimBlanks(line).isEmpty();
}

// A new key goes after the last line of its section that is neither blank nor a
// comment, so that blank lines and comments leading into the next section stay there.
size_t NewKeyPosition(const TIniLines& lines, std::pair<size_t, size_t> section) {
  size_t at = section.first + 1;
  for (size_t i = section.first + 1; i < section.second; ++i) {
    if (!IsBlankLine(lines[i].text) && !IsComment(lines[i].text)) at = i + 1;
  }
  return at;
}

QString NameOf(const QString& fileName) {
  return QStringLiteral("\"%1\"").arg(fileName);
}

}  // namespace

TIniFile::TIniFile(const QString& fileName) : fileName_(fileName) {}

QString TIniFile::ReadError() const {
  if (FileKindOf(fileName_) == TFileKind::Missing) return {};
  QFile file(fileName_);
  QString reason;
  if (OpenRegularFile(file, &reason)) return {};
  return QStringLiteral("Cannot read the settings file %1: %2").arg(NameOf(fileName_), reason);
}

std::optional<long long> TIniFile::ReadValue(const QString& section, const QString& key) const {
  QFile file(fileName_);
  if (!OpenRegularFile(file)) return std::nullopt;
  const TIniLines lines = SplitLines(file.readAll());
  std::optional<std::pair<size_t, size_t>> range = FindSection(lines, section);
  if (!range) return std::nullopt;
  std::optional<size_t> line = FindKey(lines, *range, key);
  if (!line) return std::nullopt;
  const QByteArray& text = lines[*line].text;
  return ParseIniInteger(text.mid(KeySeparator(text) + 1));
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  std::optional<long long> value = ReadValue(section, key);
  return value ? *value != 0 : def;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  std::optional<long long> value = ReadValue(section, key);
  return value ? static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(*value)))
               : def;
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteValue(section, key, value ? "1" : "0");
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteValue(section, key, QByteArray::number(value));
}

void TIniFile::WriteValue(const QString& section, const QString& key, const QByteArray& valueText) {
  TIniLines lines;
  if (const QString error = ReadError(); !error.isEmpty()) throw EIniError(error.toStdString());
  QFile existing(fileName_);
  if (OpenRegularFile(existing)) {
    lines = SplitLines(existing.readAll());
    existing.close();
  }

  std::optional<std::pair<size_t, size_t>> range = FindSection(lines, section);
  if (!range) {
    if (!lines.empty() && !IsBlankLine(lines.back().text)) InsertLine(lines, lines.size(), "");
    InsertLine(lines, lines.size(), "[" + section.toUtf8() + "]");
    InsertLine(lines, lines.size(), key.toUtf8() + "=" + valueText);
  } else if (std::optional<size_t> at = FindKey(lines, *range, key)) {
    // Keep the key as written, and the blanks after "=", and replace the value only.
    QByteArray& text = lines[*at].text;
    qsizetype valueStart = KeySeparator(text) + 1;
    while (valueStart < text.size() && IsBlank(text[valueStart])) ++valueStart;
    text = text.left(valueStart) + valueText;
  } else {
    InsertLine(lines, NewKeyPosition(lines, *range), key.toUtf8() + "=" + valueText);
  }

  QString reason;
  if (!WriteFileAtomically(fileName_, JoinLines(lines), &reason)) {
    throw EIniError(QStringLiteral("Cannot write the settings file %1: %2")
                        .arg(NameOf(fileName_), reason)
                        .toStdString());
  }
}
