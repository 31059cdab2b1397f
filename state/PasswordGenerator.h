#pragma once

// New passwords drawn from the kernel's random source, of characters the account rules keep
// in a password, for the account dialog and quillmark-cli.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class TRandomSource;

// The character classes, as bits; their sum is the GeneratorClasses setting (with
// kLeaveOutLookAlikesBit).
enum TGeneratorClass : unsigned {
  gcLower = 1,    // 'a' to 'z'
  gcUpper = 2,    // 'A' to 'Z'
  gcDigits = 4,   // '0' to '9'
  gcSymbols = 8,  // the printable ASCII punctuation but '~' and '|'
};
inline constexpr unsigned kAllGeneratorClasses = gcLower | gcUpper | gcDigits | gcSymbols;
inline constexpr unsigned kLeaveOutLookAlikesBit = 16;

inline constexpr int kGeneratorMinLength = 8;
inline constexpr int kGeneratorDefaultLength = 20;
// The longest password the account dialog's password field takes.
int GeneratorMaxLength();

// The characters that look alike in many fonts and are left out on request.
inline constexpr char kLookAlikes[] = "lI1O0";

struct TGeneratorOptions {
  int Length = kGeneratorDefaultLength;
  unsigned Classes = kAllGeneratorClasses;  // a sum of TGeneratorClass bits
  bool LeaveOutLookAlikes = false;
  // Letters outside ASCII that the user adds, a class of their own; whatever else it holds
  // (ASCII, a character Windows-1252 cannot hold, repeats) is ignored.
  QString AddedLetters;

  bool operator==(const TGeneratorOptions&) const = default;
};

enum class TGeneratorProblem { TooShort, TooLong, NoClass };
std::optional<TGeneratorProblem> GeneratorOptionsProblem(const TGeneratorOptions& options);

// The characters each chosen class gives, in the order of TGeneratorClass and then the
// added letters, each in code order; a class that gives none is left out.
std::vector<QString> GeneratorGroups(const TGeneratorOptions& options);
// All of them, in the same order.
QString GeneratorAlphabet(const TGeneratorOptions& options);

// log2 of the number of passwords the options can give: those of the chosen length over the
// alphabet that hold at least one character of each chosen class.
double GeneratorStrengthBits(const TGeneratorOptions& options);

// Draws passwords of options.Length characters with at least one of each chosen class,
// every such password equally likely: each character is drawn uniformly from the whole
// alphabet, and a draw that misses a class is wiped and drawn again whole. Within a class
// every character is then equally likely; a small class's characters come a little more
// often (a digit 12% more than a letter at the default length), the least that requiring
// every class costs. Placing one character of each class first and shuffling would favour
// them more, and make passwords rich in small classes more likely than others.
class TPasswordGenerator {
 public:
  // Throws std::invalid_argument for options with a problem.
  explicit TPasswordGenerator(const TGeneratorOptions& options);
  // Throws ERandomSourceError when the source fails. The caller wipes the password when
  // done with it (WipeText).
  QString Generate(TRandomSource& source) const;
  QString Generate() const;  // from the kernel

 private:
  int length_;
  QString alphabet_;
  std::vector<std::uint32_t> groupEnds_;  // where each group ends in the alphabet
};

// One password, as TPasswordGenerator draws it.
QString GeneratePassword(const TGeneratorOptions& options, TRandomSource& source);
QString GeneratePassword(const TGeneratorOptions& options);

// The settings' form of the options: the class bits plus kLeaveOutLookAlikesBit.
unsigned GeneratorClassesSetting(const TGeneratorOptions& options);
// Options from the two settings; a length outside the bounds is bounded, and classes that
// choose no class or hold an unknown bit give the defaults.
TGeneratorOptions GeneratorOptionsFromSettings(int length, unsigned classes);
