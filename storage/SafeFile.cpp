// The safe file: a version line "     140" and one line of eight '~'-ended pieces per
// account. Files of the older fixed-column layout, without a version line, are read
// and are stored in the current layout on their next write.

#include <array>
#include <string_view>
#include <utility>

#include <QFile>

#include "platform/AtomicFile.h"
#include "platform/LocaleCompare.h"
#include "storage/ContainerText.h"
#include "storage/QuillmarkFileAccessU.h"
#include "storage/TextRules.h"
#include "storage/Writing.h"

using namespace qmk_storage;

namespace {

constexpr std::string_view kVersionLine = "     140";
constexpr std::string_view kCurrentVersion = "140";
constexpr std::string_view kNoVersion = "000";
constexpr std::size_t kPieceCount = 8;
constexpr std::size_t kAccountLength = 40;
constexpr std::size_t kRemarksLength = 200;

enum class TLineResult { Account, Nothing, Damaged };

// Trims the account texts; the remarks are stored as they are.
void AppendAccountLine(std::string& text, const SAFEINFO& account) {
  for (const std::string* field :
       {&account.Account, &account.UserId, &account.Password, &account.URL}) {
    text += Trimmed(*field);
    text += '~';
  }
  text += ZeroPad(account.Day, 2);
  text += '~';
  text += ZeroPad(account.Month, 2);
  text += '~';
  text += ZeroPad(account.Year, 4);
  text += '~';
  text += account.Remarks;
  text += "~\r\n";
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
  if (CutPieces(line, '~', pieces) < kPieceCount) return TLineResult::Damaged;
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
  constexpr std::string_view kReserved = "~|\r\n";
  for (const std::string* text :
       {&account.Account, &account.UserId, &account.Password, &account.URL}) {
    if (Trimmed(*text).find_first_of(kReserved) != std::string_view::npos) return true;
  }
  return account.Remarks.find_first_of(kReserved) != std::string::npos;
}

bool FileExists(const std::string& fileName) {
  return FileKindOf(QFile::decodeName(QByteArray::fromStdString(fileName))) != TFileKind::Missing;
}

}  // namespace

namespace {

bool WriteAccounts(const std::string& fileName, const SAFEINFOARRAY& accounts) {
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
  return EncryptAndWipe(text, fileName);
}

// Turns the lines of a safe file into accounts, in the order given, and keeps count of
// the damaged ones by their number in the file.
class TAccountReader {
 public:
  TAccountReader(SAFEINFOARRAY& accounts, bool legacy) : accounts_(accounts), legacy_(legacy) {}

  void Read(std::string_view line, std::size_t lineNumber) {
    TAccountFields fields;
    const TLineResult result =
        legacy_ ? ParseLegacyLine(line, fields) : ParseCurrentLine(line, fields);
    if (result == TLineResult::Account) {
      // Braces: clang before 16 cannot build an aggregate from parentheses.
      accounts_.push_back(SAFEINFO{std::string(fields.account), std::string(fields.userId),
                                   std::string(fields.password), std::string(fields.url),
                                   fields.day, fields.month, fields.year,
                                   std::string(fields.remarks)});
    } else if (result == TLineResult::Damaged) {
      if (damaged_++ == 0 || lineNumber < firstDamaged_) firstDamaged_ = lineNumber;
    }
  }

  TReadResult Result(const std::string& fileName) const {
    if (damaged_ == 0) return {TReadOutcome::Read, " "};
    return {TReadOutcome::Damaged, DamagedLineMessage(firstDamaged_, damaged_, fileName)};
  }

 private:
  SAFEINFOARRAY& accounts_;
  bool legacy_;
  std::size_t firstDamaged_ = 0;
  std::size_t damaged_ = 0;
};

bool IsLegacy(std::string_view firstLine) {
  return VersionOf(firstLine) < kCurrentVersion;
}

const TReadResult kNoSafeInformation{TReadOutcome::Empty, "No safe information found!"};

// In file order each line is cut up as soon as it is decrypted.
TReadResult ReadInFileOrder(const std::string& fileName, SAFEINFOARRAY& accounts) {
  TLineReader lines;
  const TReadResult opened = lines.Open(fileName, ContainerPassphrase());
  if (!opened.Ok()) return opened;
  std::string_view line;
  if (!lines.NextLine(line)) return kNoSafeInformation;
  const bool legacy = IsLegacy(line);
  TAccountReader reader(accounts, legacy);
  std::size_t lineNumber = 1;
  if (legacy) reader.Read(line, lineNumber);  // else it is the version line
  while (lines.NextLine(line)) {
    MakeRoom(accounts, lines);
    reader.Read(line, ++lineNumber);
  }
  return reader.Result(fileName);
}

// Sorted, the lines are visited in sorted order where they lie, so that a damaged line
// is still reported by its number in the file. The first line decides the layout and is
// never sorted away: a locale may put an account that begins with no-break spaces before
// the version line's blanks.
TReadResult ReadSorted(const std::string& fileName, SAFEINFOARRAY& accounts) {
  TPlainText plain;
  const TReadResult opened = DecryptToPlainText(fileName, ContainerPassphrase(), plain);
  if (!opened.Ok()) return opened;
  const std::vector<std::string_view>& lines = plain.lines;
  if (lines.empty()) return kNoSafeInformation;
  const bool legacy = IsLegacy(lines[0]);
  const std::size_t first = legacy ? 0 : 1;  // the first account line
  const std::vector<std::string_view> accountLines(lines.begin() + first, lines.end());
  const std::vector<std::size_t> order = AnsiSortOrder(accountLines);
  TAccountReader reader(accounts, legacy);
  accounts.reserve(accountLines.size());
  constexpr std::size_t kAhead = 8;  // the lines lie scattered: fetch them early
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i + kAhead < order.size()) __builtin_prefetch(accountLines[order[i + kAhead]].data());
    reader.Read(accountLines[order[i]], first + order[i] + 1);
  }
  return reader.Result(fileName);
}

TReadResult ReadAccounts(const std::string& fileName, SAFEINFOARRAY& accounts, bool sort) {
  accounts.clear();
  // A new safe has no file until its first account is stored.
  if (!FileExists(fileName)) return {TReadOutcome::Missing, ""};
  return sort ? ReadSorted(fileName, accounts) : ReadInFileOrder(fileName, accounts);
}

}  // namespace

void WriteSafeFile(const std::string& fileName, const SAFEINFOARRAY& accounts) {
  WriteReported(fileName, [&] { return WriteAccounts(fileName, accounts); });
}

TWriteResult WriteSafeFileResult(const std::string& fileName, const SAFEINFOARRAY& accounts) {
  return WriteResultOf(fileName, [&] { return WriteAccounts(fileName, accounts); });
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
