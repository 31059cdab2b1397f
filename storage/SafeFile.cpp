// The safe file: a version line "     140" and one line of eight '~'-ended pieces per
// account. Files of the older fixed-column layout, without a version line, are read
// and are stored in the current layout on their next write.

#include <array>
#include <string_view>
#include <utility>

#include "crypto/Wipe.h"
#include "platform/LocaleCompare.h"
#include "storage/ContainerText.h"
#include "storage/DataFiles.h"
#include "storage/MemoryHints.h"
#include "storage/QuillmarkFileAccessU.h"
#include "storage/TextRules.h"
#include "storage/VersionBytes.h"
#include "storage/Writing.h"

using namespace qmk_storage;

namespace {

constexpr std::string_view kVersionLine = "     140";
constexpr std::string_view kCurrentVersion = "140";
constexpr std::string_view kNoVersion = "000";
constexpr std::size_t kPieceCount = 8;
constexpr std::size_t kAccountLength = kAccountNameLength;

enum class TLineResult { Account, Nothing, Damaged };

// Trims the account texts; the remarks are stored as they are.
void AppendAccountLine(std::string& text, const SAFEINFO& account) {
  for (const std::string* field :
       {&account.Account, &account.UserId, &account.Password, &account.URL}) {
    text += Trimmed(*field);
    text += kFieldSeparator;
  }
  text += ZeroPad(account.Day, 2);
  text += kFieldSeparator;
  text += ZeroPad(account.Month, 2);
  text += kFieldSeparator;
  text += ZeroPad(account.Year, 4);
  text += kFieldSeparator;
  text += account.Remarks;
  text += kFieldSeparator;
  text += "\r\n";
}

// The fields of one account line, still pointing into the line.
struct TAccountFields {
  std::string_view account, userId, password, url, remarks;
  int32_t day = 0, month = 0, year = 0;
};

// Columns of the older layout, counted from 1: account 1-40, user id 41-60,
// password 61-75, day 76-77, month 78-79, year 80-83, remarks 84-283.
TLineResult ParseLegacyLine(std::string_view line, TAccountFields& fields) {
  if (Trimmed(line).empty()) return TLineResult::Nothing;
  const auto day = DecimalNumber(Columns(line, 76, 2));
  const auto month = DecimalNumber(Columns(line, 78, 2));
  const auto year = DecimalNumber(Columns(line, 80, 4));
  if (!day || !month || !year) return TLineResult::Damaged;
  fields.account = Columns(line, 1, kAccountLength);
  if (Trimmed(fields.account).empty()) return TLineResult::Nothing;
  fields.userId = Columns(line, 41, 20);
  fields.password = Columns(line, 61, 15);
  fields.url = {};
  fields.remarks = Columns(line, 84, kRemarksLength);
  fields.day = *day;
  fields.month = *month;
  fields.year = *year;
  return TLineResult::Account;
}

TLineResult ParseCurrentLine(std::string_view line, TAccountFields& fields) {
  if (Trimmed(line).empty()) return TLineResult::Nothing;
  std::array<std::string_view, kPieceCount> pieces;
  if (CutPieces(line, kFieldSeparator, pieces) < kPieceCount) return TLineResult::Damaged;
  const auto day = DecimalNumber(Head(pieces[4], 2));
  const auto month = DecimalNumber(Head(pieces[5], 2));
  const auto year = DecimalNumber(Head(pieces[6], 4));
  if (!day || !month || !year) return TLineResult::Damaged;
  fields.account = Head(pieces[0], kAccountLength);
  if (Trimmed(fields.account).empty()) return TLineResult::Nothing;
  fields.userId = pieces[1];
  fields.password = pieces[2];
  fields.url = pieces[3];
  fields.remarks = Head(pieces[7], kRemarksLength);
  fields.day = *day;
  fields.month = *month;
  fields.year = *year;
  return TLineResult::Account;
}

// The version that the first line names: the line trimmed, when that is three
// characters not below "140" byte by byte; otherwise the file has no version line.
std::string_view VersionOf(std::string_view firstLine) {
  const std::string_view trimmed = Trimmed(firstLine);
  if (trimmed.size() == 3 && trimmed.compare(kCurrentVersion) >= 0) return trimmed;
  return kNoVersion;
}

// The piece separator or a character that ends a line on reading, in the texts as the
// writer stores them.
bool HoldsReservedCharacter(const SAFEINFO& account) {
  constexpr char kReserved[] = {kFieldSeparator, kLineSeparator, '\r', '\n', '\0'};
  for (const std::string* text :
       {&account.Account, &account.UserId, &account.Password, &account.URL}) {
    if (Trimmed(*text).find_first_of(kReserved) != std::string_view::npos) return true;
  }
  return account.Remarks.find_first_of(kReserved) != std::string::npos;
}

}  // namespace

namespace {

bool WriteAccounts(const std::string& fileName, const SAFEINFOARRAY& accounts,
                   const TBeforeReplace& beforeReplace, TWrittenFile* written = nullptr) {
  // The older layout has no separator, so an account read from it may hold a '~'; stored,
  // the line would be cut there on reading and lose the rest. Nothing is written then.
  for (const SAFEINFO& account : accounts) {
    if (HoldsReservedCharacter(account)) {
      throw EInOutError("Cannot write the safe file " + fileName + ": the account \"" +
                        std::string(Trimmed(account.Account)) +
                        "\" holds a '~', '|' or line break, which the file cannot keep. The "
                        "file was not changed.");
    }
  }
  std::size_t size = kVersionLine.size() + 2;
  for (const SAFEINFO& account : accounts) {
    size += account.Account.size() + account.UserId.size() + account.Password.size() +
            account.URL.size() + account.Remarks.size() + 2 + 2 + 4 + kPieceCount + 2;
  }
  std::string text;
  text.reserve(size);
  text += kVersionLine;
  text += "\r\n";
  for (const SAFEINFO& account : accounts) AppendAccountLine(text, account);
  return EncryptAndWipe(text, fileName, beforeReplace, written);
}

// Turns the lines of a safe file into accounts and keeps count of the damaged ones by
// their number in the file.
class TAccountReader {
 public:
  explicit TAccountReader(bool legacy) : legacy_(legacy) {}

  // What the line gives; a damaged line is counted.
  TLineResult Check(std::string_view line, std::size_t lineNumber, TAccountFields& fields) {
    const TLineResult result =
        legacy_ ? ParseLegacyLine(line, fields) : ParseCurrentLine(line, fields);
    if (result == TLineResult::Damaged) CountDamaged(lineNumber);
    return result;
  }

  // Counts the text after the last line end, the line that lost its end, as damaged.
  void CheckEnd(const TLineReader& lines, std::size_t lastLineNumber) {
    if (!lines.EndsInLineBreak()) CountDamaged(lastLineNumber + 1);
  }

  static void Append(const TAccountFields& fields, SAFEINFOARRAY& accounts) {
    // Braces: clang before 16 cannot build an aggregate from parentheses.
    accounts.push_back(SAFEINFO{std::string(fields.account), std::string(fields.userId),
                                std::string(fields.password), std::string(fields.url), fields.day,
                                fields.month, fields.year, std::string(fields.remarks)});
  }

  // A line that Check found to give an account.
  void Append(std::string_view line, SAFEINFOARRAY& accounts) const {
    TAccountFields fields;
    (legacy_ ? ParseLegacyLine(line, fields) : ParseCurrentLine(line, fields));
    Append(fields, accounts);
  }

  TReadResult Result(const std::string& fileName) const {
    if (damaged_ == 0) return {TReadOutcome::Read, " "};
    return {TReadOutcome::Damaged, DamagedLineMessage(firstDamaged_, damaged_, fileName)};
  }

 private:
  void CountDamaged(std::size_t lineNumber) {
    if (damaged_++ == 0) firstDamaged_ = lineNumber;
  }

  bool legacy_;
  std::size_t firstDamaged_ = 0;
  std::size_t damaged_ = 0;
};

bool IsLegacy(std::string_view firstLine) {
  return VersionOf(firstLine) < kCurrentVersion;
}

const TReadResult kNoSafeInformation{TReadOutcome::Empty, "No safe information found!"};

// Where the fields of a kept line lie in it, so that the line is cut up only once. Lines
// too long for the offsets are cut up again when their account is made.
class TFieldSpans {
 public:
  TFieldSpans(std::string_view line, const TAccountFields& fields)
      : day_(fields.day), month_(fields.month), year_(fields.year) {
    if (line.size() >= kTooLong) {
      size_[0] = kTooLong;
      return;
    }
    const std::string_view texts[] = {fields.account, fields.userId, fields.password, fields.url,
                                      fields.remarks};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
      // An empty field may point anywhere: it is kept as empty at the start.
      start_[i] = texts[i].empty() ? 0 : static_cast<uint16_t>(texts[i].data() - line.data());
      size_[i] = static_cast<uint16_t>(texts[i].size());
    }
  }

  // The fields again, in the kept copy of the line; false when they must be cut anew.
  bool FieldsIn(std::string_view line, TAccountFields& fields) const {
    if (size_[0] == kTooLong) return false;
    const auto text = [&](std::size_t i) { return line.substr(start_[i], size_[i]); };
    fields.account = text(0);
    fields.userId = text(1);
    fields.password = text(2);
    fields.url = text(3);
    fields.remarks = text(4);
    fields.day = day_;
    fields.month = month_;
    fields.year = year_;
    return true;
  }

 private:
  static constexpr uint16_t kTooLong = UINT16_MAX;
  std::array<uint16_t, 5> start_{};
  std::array<uint16_t, 5> size_{};
  int32_t day_, month_, year_;
};

// The lines that give accounts, kept for sorting where the line reader keeps them. Lines
// that give no account are not listed: a file of empty or damaged lines costs nothing to
// sort.
class TAccountLines {
 public:
  // The line is the one the reader gave last.
  void Add(std::string_view line, const TAccountFields& fields, TLineReader& reader) {
    reader.KeepLastLine();
    MakeRoom(lines_, reader);
    if (spans_.capacity() < lines_.capacity()) spans_.reserve(lines_.capacity());
    lines_.push_back(line);
    spans_.emplace_back(line, fields);
  }

  const std::vector<std::string_view>& Lines() const { return lines_; }

  // In sorted order the kept lines lie scattered: what Append(i) reads is fetched early,
  // first the line's entry, then, once the entry is at hand, the line itself.
  void PrefetchEntry(std::size_t i) const {
    PrefetchForReading(&lines_[i]);
    PrefetchForReading(&spans_[i]);
  }
  void PrefetchLine(std::size_t i) const { PrefetchForReading(lines_[i].data()); }

  // Makes the account of kept line i.
  void Append(std::size_t i, const TAccountReader& reader, SAFEINFOARRAY& accounts) const {
    TAccountFields fields;
    if (spans_[i].FieldsIn(lines_[i], fields)) {
      TAccountReader::Append(fields, accounts);
    } else {
      reader.Append(lines_[i], accounts);
    }
  }

 private:
  std::vector<std::string_view> lines_;
  std::vector<TFieldSpans> spans_;
};

// Each line is cut up as soon as it is decrypted, in file order, so that the whole text
// is never held and a damaged line is reported by its number in the file.
TReadResult ReadInFileOrder(TLineReader& lines, std::string_view firstLine, bool legacy,
                            const std::string& fileName, SAFEINFOARRAY& accounts) {
  TAccountReader reader(legacy);
  TAccountFields fields;
  std::string_view line = firstLine;
  std::size_t lineNumber = 1;
  if (legacy && reader.Check(line, lineNumber, fields) == TLineResult::Account) {
    TAccountReader::Append(fields, accounts);
  }
  while (lines.NextLine(line)) {
    if (reader.Check(line, ++lineNumber, fields) == TLineResult::Account) {
      MakeRoom(accounts, lines);
      TAccountReader::Append(fields, accounts);
    }
  }
  reader.CheckEnd(lines, lineNumber);
  return reader.Result(fileName);
}

// Sorted: the lines that give accounts are kept and put in the locale's order first, and
// the accounts made from them in that order, so the lines and the accounts are never
// held in full at the same time as the sort's own copy.
TReadResult ReadSorted(TLineReader& lines, std::string_view firstLine, bool legacy,
                       const std::string& fileName, SAFEINFOARRAY& accounts) {
  TAccountReader reader(legacy);
  TAccountLines accountLines;
  TAccountFields fields;
  std::string_view line = firstLine;
  std::size_t lineNumber = 1;
  if (legacy && reader.Check(line, lineNumber, fields) == TLineResult::Account) {
    accountLines.Add(line, fields, lines);
  }
  while (lines.NextLine(line)) {
    if (reader.Check(line, ++lineNumber, fields) == TLineResult::Account) {
      accountLines.Add(line, fields, lines);
    }
  }
  reader.CheckEnd(lines, lineNumber);
  const std::vector<std::size_t> order = AnsiSortOrder(accountLines.Lines());
  accounts.reserve(order.size());
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i + 2 * kAhead < order.size()) accountLines.PrefetchEntry(order[i + 2 * kAhead]);
    if (i + kAhead < order.size()) accountLines.PrefetchLine(order[i + kAhead]);
    accountLines.Append(order[i], reader, accounts);
  }
  return reader.Result(fileName);
}

// The first line decides the layout and is never sorted away: a locale may put an account
// that begins with no-break spaces before the version line's blanks.
// bytes: the container's bytes held in memory, read instead of the file.
TReadResult ReadLines(const std::string& fileName, SAFEINFOARRAY& accounts, bool sort,
                      const QByteArray* bytes = nullptr) {
  TLineReader lines;
  const TReadResult opened = bytes != nullptr ? lines.OpenBytes(*bytes, fileName, PassphraseInUse())
                                              : lines.Open(fileName, PassphraseInUse());
  if (!opened.Ok()) return opened;
  std::string_view firstLine;
  if (!lines.NextLine(firstLine)) {
    if (lines.EndsInLineBreak()) return kNoSafeInformation;
    return {TReadOutcome::Damaged, DamagedLineMessage(1, 1, fileName)};
  }
  const bool legacy = IsLegacy(firstLine);
  return sort ? ReadSorted(lines, firstLine, legacy, fileName, accounts)
              : ReadInFileOrder(lines, firstLine, legacy, fileName, accounts);
}

TReadResult ReadAccounts(const std::string& fileName, SAFEINFOARRAY& accounts, bool sort) {
  accounts.clear();
  // A new safe has no file until its first account is stored.
  if (!DataFileExists(fileName)) return {TReadOutcome::Missing, ""};
  return ReadLines(fileName, accounts, sort);
}

}  // namespace

void WriteSafeFile(const std::string& fileName, const SAFEINFOARRAY& accounts) {
  WriteReported(fileName,
                [&] { return WriteAccounts(fileName, accounts, InstalledBeforeReplace()); });
}

TWriteResult WriteSafeFileResult(const std::string& fileName, const SAFEINFOARRAY& accounts) {
  return WriteSafeFileResult(fileName, accounts, InstalledBeforeReplace());
}

TWriteResult WriteSafeFileResult(const std::string& fileName, const SAFEINFOARRAY& accounts,
                                 const TBeforeReplace& beforeReplace, TWrittenFile* written) {
  return WriteResultOf(fileName,
                       [&] { return WriteAccounts(fileName, accounts, beforeReplace, written); });
}

void ReadSafeFile(const std::string& fileName, char& StatusFlag, std::string& StatusText,
                  SAFEINFOARRAY& accounts, bool sort) {
  const TReadResult result = ReadAccounts(fileName, accounts, sort);
  // A missing file leaves the status as it was.
  if (result.outcome != TReadOutcome::Missing) SetStatusPair(result, StatusFlag, StatusText);
}

TReadResult ReadSafeFileResult(const std::string& fileName, SAFEINFOARRAY& accounts, bool sort) {
  TReadResult result = ReadResultOf([&] { return ReadAccounts(fileName, accounts, sort); });
  if (result.outcome == TReadOutcome::Unreadable) accounts.clear();
  return result;
}

TReadResult ReadSafeFileBytes(const QByteArray& bytes, const std::string& name,
                              SAFEINFOARRAY& accounts, bool sort) {
  accounts.clear();
  TReadResult result = ReadResultOf([&] { return ReadLines(name, accounts, sort, &bytes); });
  if (result.outcome == TReadOutcome::Unreadable) accounts.clear();
  return result;
}
