/*
 * Turns a choice of character classes into an alphabet and draws passwords from it. The option
 * check, the strength figure and the generator all build on the same list of character groups, one
 * for each chosen class. The generator lays the groups end to end, remembers where each one ends,
 * and draws indexes into that row until each group is hit. The settings functions pack the classes
 * into one number and read it back.
 */
#include "state/PasswordGenerator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string_view>

#include "crypto/SecureRandom.h"
#include "crypto/Wipe.h"
#include "state/AccountRules.h"

namespace {

bool IsAsciiLetterOrDigit(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
}

// The range test must precede the cast: U+0131 cut to one byte is 0x31, the digit '1', and would
// pass for a look-alike.
bool IsLookAlike(char32_t c) {
  return c < 128 &&
         std::string_view(kLookAlikes).find(static_cast<char>(c)) != std::string_view::npos;
}

// Expects a single class bit; a sum of bits matches no case and gives false.
bool Belongs(unsigned cls, char32_t c) {
  switch (cls) {
    case gcLower:
      return c >= U'a' && c <= U'z';
    case gcUpper:
      return c >= U'A' && c <= U'Z';
    case gcDigits:
      return c >= U'0' && c <= U'9';
    case gcSymbols:
      // The bounds leave out the space and the control character 127.
      return c > U' ' && c < 127 && !IsAsciiLetterOrDigit(c);
  }
  return false;
}

// The class's printable ASCII characters that a password keeps, in code order.
QString ClassCharacters(unsigned cls, bool leaveOutLookAlikes) {
  QString characters;
  for (char32_t c = U' '; c < 127; ++c) {
    if (!Belongs(cls, c) || !MayStandInPassword(c)) continue;
    if (leaveOutLookAlikes && IsLookAlike(c)) continue;
    characters.append(QChar(static_cast<char16_t>(c)));
  }
  return characters;
}

// The set removes repeats and puts the letters in code order. The walk goes by UTF-16 units, so a
// character stored as a surrogate pair is dropped: neither half is a letter.
QString AddedLetterCharacters(const QString& added) {
  std::set<char16_t> kept;
  for (const QChar c : added) {
    if (c.unicode() >= 128 && c.isLetter() && MayStandInPassword(c.unicode())) {
      kept.insert(c.unicode());
    }
  }
  QString letters;
  for (const char16_t c : kept) letters.append(QChar(c));
  return letters;
}

// The fraction of all strings of `length` over an alphabet of groups that hold every group,
// by inclusion and exclusion over the groups that are missed.
double ShareHoldingEveryGroup(const std::vector<QString>& groups, int length) {
  const double total = static_cast<double>(
      std::accumulate(groups.begin(), groups.end(), qsizetype{0},
                      [](qsizetype sum, const QString& group) { return sum + group.size(); }));
  double share = 0;
  // Each bit of missed stands for one group left out; an even number of them adds, an odd number
  // subtracts. For groups of 26 and 10 at length 8: 1 - (10/36)^8 - (26/36)^8 + 0, about 0.926.
  // The groups must not be empty, or the terms cancel to 0.
  for (unsigned missed = 0; missed < (1u << groups.size()); ++missed) {
    qsizetype left = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      if ((missed & (1u << g)) == 0) left += groups[g].size();
    }
    const double term = std::pow(static_cast<double>(left) / total, length);
    share += std::popcount(missed) % 2 == 0 ? term : -term;
  }
  return share;
}

using TPicks = std::vector<std::uint32_t, TWipingAllocator<std::uint32_t>>;

// Whether the picks, indexes into the groups laid end to end, hold each group.
bool HoldsEveryGroup(const TPicks& picks, const std::vector<std::uint32_t>& groupEnds) {
  std::vector<bool> held(groupEnds.size(), false);
  for (const std::uint32_t pick : picks) {
    // The first end above the pick names its group: with ends 26 and 52, pick 25 is in group 0 and
    // pick 26 in group 1. A pick must lie below the last end, or the index would run past held.
    const auto group = std::upper_bound(groupEnds.begin(), groupEnds.end(), pick);
    held[static_cast<std::size_t>(group - groupEnds.begin())] = true;
  }
  return std::all_of(held.begin(), held.end(), [](bool h) { return h; });
}

}  // namespace

int GeneratorMaxLength() {
  return TypedLengthLimit(TAccountField::Password);
}

// The length is checked first, so options with several problems report only that one. Added
// letters alone are enough to avoid NoClass.
std::optional<TGeneratorProblem> GeneratorOptionsProblem(const TGeneratorOptions& options) {
  if (options.Length < kGeneratorMinLength) return TGeneratorProblem::TooShort;
  if (options.Length > GeneratorMaxLength()) return TGeneratorProblem::TooLong;
  if (GeneratorGroups(options).empty()) return TGeneratorProblem::NoClass;
  return std::nullopt;
}

std::vector<QString> GeneratorGroups(const TGeneratorOptions& options) {
  std::vector<QString> groups;
  for (const unsigned cls : {gcLower, gcUpper, gcDigits, gcSymbols}) {
    if ((options.Classes & cls) != 0) {
      groups.push_back(ClassCharacters(cls, options.LeaveOutLookAlikes));
    }
  }
  groups.push_back(AddedLetterCharacters(options.AddedLetters));
  // An empty group could never be held by a draw, and Generate would then loop without end.
  std::erase_if(groups, [](const QString& group) { return group.isEmpty(); });
  return groups;
}

QString GeneratorAlphabet(const TGeneratorOptions& options) {
  QString alphabet;
  for (const QString& group : GeneratorGroups(options)) alphabet += group;
  return alphabet;
}

double GeneratorStrengthBits(const TGeneratorOptions& options) {
  const std::vector<QString> groups = GeneratorGroups(options);
  const QString alphabet = GeneratorAlphabet(options);
  if (groups.empty() || options.Length <= 0) return 0;
  // The first term counts all strings, the second takes off those that miss a group. For groups of
  // 26 and 10 at length 8: 41.36 - 0.11, about 41.25 bits.
  return options.Length * std::log2(static_cast<double>(alphabet.size())) +
         std::log2(ShareHoldingEveryGroup(groups, options.Length));
}

// Generate depends on this check: the minimum length of 8 exceeds the five groups possible, so a
// draw can always hold them all.
TPasswordGenerator::TPasswordGenerator(const TGeneratorOptions& options) : length_(options.Length) {
  if (GeneratorOptionsProblem(options)) {
    throw std::invalid_argument("TPasswordGenerator: options out of bounds");
  }
  for (const QString& group : GeneratorGroups(options)) {
    alphabet_ += group;
    groupEnds_.push_back(static_cast<std::uint32_t>(alphabet_.size()));
  }
}

QString TPasswordGenerator::Generate(TRandomSource& source) const {
  const auto size = static_cast<std::uint32_t>(alphabet_.size());
  TPicks picks(static_cast<std::size_t>(length_));
  do {
    // Missing a group discards the whole draw; replacing single picks instead would make some
    // passwords likelier than others.
    UniformBelow(source, size, picks);
  } while (!HoldsEveryGroup(picks, groupEnds_));
  // The characters start out undefined; the loop sets each one, as there are exactly length_
  // picks.
  QString password(length_, Qt::Uninitialized);
  for (std::size_t i = 0; i < picks.size(); ++i) {
    password[static_cast<qsizetype>(i)] = alphabet_[picks[i]];
  }
  // The picks together with the alphabet spell out the password, so they are wiped once it is
  // built.
  WipeBytes(picks.data(), 0, picks.size() * sizeof(std::uint32_t));
  return password;
}

QString TPasswordGenerator::Generate() const {
  return Generate(KernelRandom());
}

QString GeneratePassword(const TGeneratorOptions& options, TRandomSource& source) {
  return TPasswordGenerator(options).Generate(source);
}

QString GeneratePassword(const TGeneratorOptions& options) {
  return GeneratePassword(options, KernelRandom());
}

// Lower case and digits without look-alikes give 1 + 4 + 16 = 21. The length and the added letters
// are not part of the number.
unsigned GeneratorClassesSetting(const TGeneratorOptions& options) {
  return (options.Classes & kAllGeneratorClasses) |
         (options.LeaveOutLookAlikes ? kLeaveOutLookAlikesBit : 0u);
}

TGeneratorOptions GeneratorOptionsFromSettings(int length, unsigned classes) {
  TGeneratorOptions options;
  options.Length = std::clamp(length, kGeneratorMinLength, GeneratorMaxLength());
  // One unknown bit rejects the whole number: 37 (32 + 4 + 1) gives the default classes, not 5. So
  // does 16 alone, which chooses no class. The bounded length is kept either way.
  const bool known = (classes & ~(kAllGeneratorClasses | kLeaveOutLookAlikesBit)) == 0;
  if (known && (classes & kAllGeneratorClasses) != 0) {
    options.Classes = classes & kAllGeneratorClasses;
    options.LeaveOutLookAlikes = (classes & kLeaveOutLookAlikesBit) != 0;
  }
  return options;
}
