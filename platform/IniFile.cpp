#include "platform/IniFile.h"

#include <QFile>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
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

// Digits in base; a value beyond a long long's range stays at its largest.
std::optional<long long> ParseDigits(const QByteArray& digits, int base) {
  if (digits.isEmpty()) return std::nullopt;
  constexpr long long kLargest = std::numeric_limits<long long>::max();
  long long value = 0;
  for (char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value > (kLargest - digit) / base ? kLargest : value * base + digit;
  }
  return value;
}

// An integer as written: decimal with an optional sign, or "0x"/"0X" followed by
// hexadecimal digits.
struct TIniNumber {
  long long value = 0;
  bool hexadecimal = false;
};

// Blanks around the number and one pair of matching quotes are ignored, as the window
// system's own reader does.
std::optional<TIniNumber> ParseIniNumber(const QByteArray& raw) {
  // CRs at the end end the line: the file's last line may end in CRs alone, one of which
  // becomes part of the line end when a key is added after it, and the value must read
  // the same before and after.
  qsizetype end = raw.size();
  while (end > 0 && raw[end - 1] == '\r') --end;
  QByteArray text = TrimBlanks(raw.left(end));
  if (text.size() >= 2 && (text[0] == '"' || text[0] == '\'') && text.back() == text[0]) {
    text = text.mid(1, text.size() - 2);
  }
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    const std::optional<long long> value = ParseDigits(text.mid(2), 16);
    if (!value) return std::nullopt;
    return TIniNumber{*value, true};
  }
  bool negative = false;
  if (!text.isEmpty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove(0, 1);
  }
  const std::optional<long long> value = ParseDigits(text, 10);
  if (!value) return std::nullopt;
  return TIniNumber{negative ? -*value : *value, false};
}

// The number as a 32-bit setting holds it: a decimal in range, or up to eight
// hexadecimal digits, which wrap above 0x7FFFFFFF as the window system's reader does.
std::optional<int> AsInt32(const TIniNumber& number) {
  if (number.hexadecimal) {
    if (number.value > 0xFFFFFFFFLL) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(number.value));
  }
  if (number.value < std::numeric_limits<std::int32_t>::min() ||
      number.value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(number.value);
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

const QByteArray& TIniFile::Content() const {
  if (content_) return *content_;
  content_.emplace();
  if (FileKindOf(fileName_) == TFileKind::Missing) return *content_;
  QFile file(fileName_);
  QString reason;
  if (!OpenRegularFile(file, &reason)) {
    readError_ =
        QStringLiteral("Cannot read the settings file %1: %2").arg(NameOf(fileName_), reason);
    return *content_;
  }
  // One byte more than the largest file is read, for a file whose size is not known beforehand.
  QByteArray bytes = file.size() > MaxFileBytes ? QByteArray() : file.read(MaxFileBytes + 1);
  if (file.size() > MaxFileBytes || bytes.size() > MaxFileBytes) {
    readError_ = QStringLiteral(
                     "The settings file %1 is larger than %2 MiB, more than a settings "
                     "file holds, so it is not read")
                     .arg(NameOf(fileName_))
                     .arg(MaxFileBytes >> 20);
  } else if (file.error() != QFileDevice::NoError) {
    readError_ = QStringLiteral("Cannot read the settings file %1: %2")
                     .arg(NameOf(fileName_), file.errorString());
  } else {
    *content_ = std::move(bytes);
  }
  return *content_;
}

QString TIniFile::ReadError() const {
  Content();
  return readError_;
}

std::optional<QByteArray> TIniFile::ValueText(const QString& section, const QString& key) const {
  const TIniLines lines = SplitLines(Content());
  std::optional<std::pair<size_t, size_t>> range = FindSection(lines, section);
  if (!range) return std::nullopt;
  std::optional<size_t> line = FindKey(lines, *range, key);
  if (!line) return std::nullopt;
  const QByteArray& text = lines[*line].text;
  return text.mid(KeySeparator(text) + 1);
}

std::optional<int> TIniFile::ReadInt32(const QString& section, const QString& key) const {
  const std::optional<QByteArray> text = ValueText(section, key);
  if (!text) return std::nullopt;
  const std::optional<TIniNumber> number = ParseIniNumber(*text);
  return number ? AsInt32(*number) : std::nullopt;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  const std::optional<int> value = ReadInt32(section, key);
  return value ? *value != 0 : def;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  return ReadInt32(section, key).value_or(def);
}

long long TIniFile::ReadInt64(const QString& section, const QString& key, long long def) const {
  const std::optional<QByteArray> text = ValueText(section, key);
  if (!text) return def;
  const std::optional<TIniNumber> number = ParseIniNumber(*text);
  return number ? number->value : def;
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteValue(section, key, value ? "1" : "0");
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteValue(section, key, QByteArray::number(value));
}

void TIniFile::WriteValue(const QString& section, const QString& key, const QByteArray& valueText) {
  if (const QString error = ReadError(); !error.isEmpty()) throw EIniError(error.toStdString());
  TIniLines lines = SplitLines(Content());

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

  QByteArray content = JoinLines(lines);
  QString reason;
  if (!WriteFileAtomically(fileName_, content, &reason)) {
    throw EIniError(QStringLiteral("Cannot write the settings file %1: %2")
                        .arg(NameOf(fileName_), reason)
                        .toStdString());
  }
  content_ = std::move(content);
}
