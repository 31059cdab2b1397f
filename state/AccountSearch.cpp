#include "state/AccountSearch.h"

#include <QStringView>
#include <algorithm>
#include <array>
#include <string>

#include "platform/AnsiText.h"

namespace {

constexpr std::size_t kMaxFoldedUnits = 4;

// A stored byte as FoldedForSearch gives its character. Windows-1252 has 256 characters,
// so the fold of each is worked out once and a stored text is folded by looking its bytes
// up, which keeps a search over thousands of accounts within a keystroke.
struct TFoldedByte {
  std::array<char16_t, kMaxFoldedUnits> units{};
  std::size_t count = 0;
};

std::array<TFoldedByte, 256> FoldedBytes() {
  std::array<TFoldedByte, 256> table;
  for (std::size_t byte = 0; byte < table.size(); ++byte) {
    const QString folded = FoldedForSearch(AnsiToQString(std::string(1, static_cast<char>(byte))));
    TFoldedByte& entry = table[byte];
    entry.count =
        std::min<std::size_t>(static_cast<std::size_t>(folded.size()), entry.units.size());
    for (std::size_t i = 0; i < entry.count; ++i) {
      entry.units[i] = folded[static_cast<qsizetype>(i)].unicode();
    }
  }
  return table;
}

const std::array<TFoldedByte, 256>& FoldedByteTable() {
  static const std::array<TFoldedByte, 256> table = FoldedBytes();
  return table;
}

// Remarks may be private: what was folded of them does not stay in freed memory.
void Wipe(std::u16string& folded) {
  folded.assign(folded.capacity(), u'\0');
}

// Writes the fold of stored at out, which has room for kMaxFoldedUnits per byte; returns
// the end of what it wrote.
char16_t* WriteFolded(std::string_view stored, char16_t* out) {
  const std::array<TFoldedByte, 256>& table = FoldedByteTable();
  for (const char c : stored) {
    const TFoldedByte& folded = table[static_cast<unsigned char>(c)];
    *out = folded.units[0];  // the one unit of nearly every character
    if (folded.count != 1) {
      for (std::size_t i = 1; i < folded.count; ++i) out[i] = folded.units[i];
    }
    out += folded.count;
  }
  return out;
}

}  // namespace

QString FoldedForSearch(const QString& text) {
  const QString decomposed = text.toCaseFolded().normalized(QString::NormalizationForm_D);
  QString folded;
  folded.reserve(decomposed.size());
  for (qsizetype i = 0; i < decomposed.size(); ++i) {
    const bool pair = decomposed[i].isHighSurrogate() && i + 1 < decomposed.size() &&
                      decomposed[i + 1].isLowSurrogate();
    const char32_t code =
        pair ? QChar::surrogateToUcs4(decomposed[i], decomposed[i + 1]) : decomposed[i].unicode();
    if (QChar::category(code) != QChar::Mark_NonSpacing) {
      folded.append(decomposed.mid(i, pair ? 2 : 1));
    }
    if (pair) ++i;
  }
  return folded;
}

TAccountSearch::TAccountSearch(const QString& typed) {
  const QString folded = FoldedForSearch(typed);
  qsizetype start = -1;
  for (qsizetype i = 0; i <= folded.size(); ++i) {
    const bool blank = i == folded.size() || folded[i].isSpace();
    if (!blank && start < 0) start = i;
    if (blank && start >= 0) {
      words_.push_back(folded.mid(start, i - start));
      start = -1;
    }
  }
}

bool TAccountSearch::HoldsEveryWord(const SAFEINFO& account, std::u16string& folded) const {
  if (words_.empty()) return true;
  const std::string* fields[] = {&account.Account, &account.UserId, &account.URL, &account.Remarks};
  std::size_t room = 0;
  for (const std::string* field : fields) room += (field->size() + 1) * kMaxFoldedUnits;
  if (folded.size() < room) folded.resize(room);
  // One text of the four fields; a line break between them, which no word holds, keeps
  // a word from matching across two fields.
  char16_t* end = folded.data();
  for (const std::string* field : fields) {
    end = WriteFolded(*field, end);
    *end++ = u'\n';
  }
  const QStringView text(folded.data(), end);
  for (const QString& word : words_) {
    if (!text.contains(word)) return false;
  }
  return true;
}

bool TAccountSearch::Matches(const SAFEINFO& account) const {
  std::u16string folded;
  const bool matches = HoldsEveryWord(account, folded);
  Wipe(folded);
  return matches;
}

std::vector<std::size_t> TAccountSearch::Matching(const SAFEINFOARRAY& accounts) const {
  std::vector<std::size_t> matching;
  std::u16string folded;
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    if (HoldsEveryWord(accounts[i], folded)) matching.push_back(i);
  }
  Wipe(folded);
  return matching;
}
