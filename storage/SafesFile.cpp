// The safe directory: one 95-column line per safe, name, owner, file name and
// password left-aligned in their columns, then the date as ddmmyyyy.

#include <algorithm>
#include <string_view>
#include <utility>

#include "storage/ContainerText.h"
#include "storage/DataFileNames.h"
#include "storage/QuillmarkFileAccessU.h"
#include "storage/TextRules.h"
#include "storage/VersionBytes.h"
#include "storage/Writing.h"

using namespace qmk_storage;

namespace {

constexpr std::size_t kNameWidth = kSafeNameLength;
constexpr std::size_t kOwnerWidth = kSafeOwnerLength;
constexpr std::size_t kFileNameWidth = kSafeFileNameLength;
constexpr std::size_t kPasswordWidth = kSafePasswordLength;
constexpr std::size_t kLineWidth = 95;

// First columns of each field, counted from 1.
constexpr std::size_t kNameColumn = 1;
constexpr std::size_t kOwnerColumn = 41;
constexpr std::size_t kFileNameColumn = 61;
constexpr std::size_t kPasswordColumn = 73;
constexpr std::size_t kDayColumn = 88;
constexpr std::size_t kMonthColumn = 90;
constexpr std::size_t kYearColumn = 92;

void AppendPadded(std::string& line, const std::string& text, std::size_t width) {
  line += text;
  if (text.size() < width) line.append(width - text.size(), ' ');
}

// Cuts one directory line into an entry; false when its date columns are missing
// or hold no decimal numbers.
bool ParseSafeLine(std::string_view line, SAFEENTRY& entry) {
  if (line.size() < kLineWidth) return false;
  const auto day = DecimalNumber(Columns(line, kDayColumn, 2));
  const auto month = DecimalNumber(Columns(line, kMonthColumn, 2));
  const auto year = DecimalNumber(Columns(line, kYearColumn, 4));
  if (!day || !month || !year) return false;
  entry.SafeName = Columns(line, kNameColumn, kNameWidth);
  entry.SafeOwner = Columns(line, kOwnerColumn, kOwnerWidth);
  entry.FileName = Columns(line, kFileNameColumn, kFileNameWidth);
  entry.SafePassword = Columns(line, kPasswordColumn, kPasswordWidth);
  entry.Day = *day;
  entry.Month = *month;
  entry.Year = *year;
  return true;
}

// The rule of IsPlainDataFileName, on the file name column as it stands.
bool IsPlainName(std::string_view fileName) {
  const std::string_view name = Trimmed(fileName);
  // Names of the data folder compare as Windows compares them: ASCII letters in any case.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  const auto sameName = [&](std::string_view other) {
    return name.size() == other.size() &&
           std::equal(name.begin(), name.end(), other.begin(),
                      [&](char a, char b) { return lower(a) == lower(b); });
  };
  // A separator of folders (either system's) or a control character.
  const auto isForbidden = [](char c) {
    const auto code = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || code < 32 || code == 127;
  };
  return !name.empty() && name != "." && name != ".." &&
         std::none_of(name.begin(), name.end(), isForbidden) && !sameName(SafesFileName) &&
         !sameName(SettingsBaseName);
}

bool WriteDirectory(const std::string& fileName, const QUILLMARKSARRAY& safes,
                    const TBeforeReplace& beforeReplace, TWrittenFile* written = nullptr) {
  std::string text;
  text.reserve(safes.size() * (kLineWidth + 2));
  for (const SAFEENTRY& safe : safes) {
    AppendPadded(text, safe.SafeName, kNameWidth);
    AppendPadded(text, safe.SafeOwner, kOwnerWidth);
    AppendPadded(text, safe.FileName, kFileNameWidth);
    AppendPadded(text, safe.SafePassword, kPasswordWidth);
    text += ZeroPad(safe.Day, 2);
    text += ZeroPad(safe.Month, 2);
    text += ZeroPad(safe.Year, 4);
    text += "\r\n";
  }
  return EncryptAndWipe(text, fileName, beforeReplace, written);
}

// A damaged line is left out and reported; every line that could be read is kept, in
// order, and the caller protects the file from being overwritten. A line whose file name
// is no plain name in the data folder is damaged too, but its entry is kept, so that the
// safe is listed and the commands can refuse it. On any other failure the array is not
// touched.
// bytes: the container's bytes held in memory, read instead of the file.
TReadResult ReadDirectory(const std::string& fileName, QUILLMARKSARRAY& safes,
                          const QByteArray* bytes = nullptr) {
  TLineReader lines;
  const TReadResult opened = bytes != nullptr ? lines.OpenBytes(*bytes, fileName, PassphraseInUse())
                                              : lines.Open(fileName, PassphraseInUse());
  if (!opened.Ok()) return opened;

  // Only a line of at least the full width and its line end gives an entry, so this is
  // room enough, and no more than the file's size.
  QUILLMARKSARRAY read;
  read.reserve(lines.BodySize() / (kLineWidth + 1));
  std::size_t lineNumber = 0;
  std::size_t firstDamaged = 0;
  std::size_t damaged = 0;
  for (std::string_view line; lines.NextLine(line);) {
    ++lineNumber;
    SAFEENTRY& entry = read.emplace_back();
    const bool parsed = ParseSafeLine(line, entry);
    if (!parsed) read.pop_back();
    if ((!parsed || !IsPlainName(entry.FileName.view())) && damaged++ == 0) {
      firstDamaged = lineNumber;
    }
  }
  if (!lines.EndsInLineBreak() && damaged++ == 0) firstDamaged = lineNumber + 1;
  if (lineNumber == 0 && damaged == 0) return {TReadOutcome::Empty, "No safes files found!"};
  safes = std::move(read);
  if (damaged > 0) {
    return {TReadOutcome::Damaged, DamagedLineMessage(firstDamaged, damaged, fileName)};
  }
  return opened;
}

}  // namespace

bool IsPlainDataFileName(const std::string& fileName) {
  return IsPlainName(fileName);
}

std::string ZeroPad(int32_t value, int32_t width) {
  // Zeros go after a minus sign, so that a negative value still reads back as a number.
  const bool negative = value < 0;
  std::string digits = std::to_string(negative ? -static_cast<int64_t>(value) : value);
  const std::size_t sign = negative ? 1 : 0;
  if (width > 0 && digits.size() + sign < static_cast<std::size_t>(width)) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size() - sign, '0');
  }
  return negative ? "-" + digits : digits;
}

void WriteSafesFile(const std::string& fileName, const QUILLMARKSARRAY& safes) {
  WriteReported(fileName,
                [&] { return WriteDirectory(fileName, safes, InstalledBeforeReplace()); });
}

TWriteResult WriteSafesFileResult(const std::string& fileName, const QUILLMARKSARRAY& safes) {
  return WriteSafesFileResult(fileName, safes, InstalledBeforeReplace());
}

TWriteResult WriteSafesFileResult(const std::string& fileName, const QUILLMARKSARRAY& safes,
                                  const TBeforeReplace& beforeReplace, TWrittenFile* written) {
  return WriteResultOf(fileName,
                       [&] { return WriteDirectory(fileName, safes, beforeReplace, written); });
}

void ReadSafesFile(const std::string& fileName, char& StatusFlag, std::string& StatusText,
                   QUILLMARKSARRAY& safes) {
  SetStatusPair(ReadDirectory(fileName, safes), StatusFlag, StatusText);
}

TReadResult ReadSafesFileResult(const std::string& fileName, QUILLMARKSARRAY& safes) {
  return ReadResultOf([&] { return ReadDirectory(fileName, safes); });
}

TReadResult ReadSafesFileBytes(const QByteArray& bytes, const std::string& name,
                               QUILLMARKSARRAY& safes) {
  safes.clear();
  return ReadResultOf([&] { return ReadDirectory(name, safes, &bytes); });
}
