/*
 * Words the broken rules of account and safe fields as phrases for the user. Each public function
 * asks the caller's namer what the field is called, then picks the text by rule; the three rules
 * about single characters go through CharacterProblemText, which both share. The phrases carry no
 * full stop, so a caller can put a line number before them and end the sentence itself.
 */
#include "cli/FieldProblems.h"

#include <QString>

#include "cli/TerminalText.h"
#include "state/StoredText.h"

namespace {

bool IsLineBreak(const QString& character) {
  return character == QLatin1String("\r") || character == QLatin1String("\n");
}

// The character rules that accounts and safes have in common; each public function maps its own
// rule type onto these.
enum class TCharacterRule { Bar, Control, Ansi };

// The hint is added for line breaks alone, and the store is named for the bar alone. With secret
// set, the offending character is left out of the text, so no part of a password reaches the
// terminal.
std::string CharacterProblemText(const std::string& field, TCharacterRule rule,
                                 const QString& character, bool secret, const std::string& hint,
                                 const std::string& store) {
  switch (rule) {
    case TCharacterRule::Bar:
      return field + " holds a '|', which " + store + " cannot store";
    case TCharacterRule::Control:
      // Tested before secret, so a line break is named even in a password: "Password holds a line
      // break", plus the hint.
      if (IsLineBreak(character)) return field + " holds a line break" + hint;
      if (secret) return field + " holds a control character";
      return field + " holds a control character (" + CodePointName(character).toStdString() + ")";
    case TCharacterRule::Ansi:
      if (secret) return field + " holds a character that Windows-1252 cannot hold";
      return field + " holds " + NamedCharacter(character) + ", which Windows-1252 cannot hold";
  }
  return {};
}

}  // namespace

std::string AccountProblemText(const TAccountProblem& problem, const TAccountFieldNamer& fieldName,
                               const std::string& lineBreakHint) {
  const std::string field = fieldName(problem.field);
  const bool secret = problem.field == TAccountField::Password;
  // Binds what stays the same for this problem, leaving the rule as the one thing each case below
  // has to give.
  const auto characterText = [&](TCharacterRule rule) {
    return CharacterProblemText(field, rule, problem.character, secret, lineBreakHint, "a safe");
  };
  switch (problem.rule) {
    case TAccountRule::PasswordRequired:
      return field + " is empty; every account needs one";
    case TAccountRule::NoLeadingDigit:
      return field + " starts with a digit, which an account name may not";
    case TAccountRule::NoTilde:
      return field + " holds a '~', which a safe cannot store";
    case TAccountRule::NameRequired:
      return field + " is empty";
    case TAccountRule::NoBar:
      return characterText(TCharacterRule::Bar);
    case TAccountRule::NoControl:
      return characterText(TCharacterRule::Control);
    case TAccountRule::OnlyAnsi:
      return characterText(TCharacterRule::Ansi);
  }
  return {};
}

std::string SafeProblemText(const TSafeProblem& problem, const TSafeFieldNamer& fieldName) {
  const std::string field = fieldName(problem.field);
  const bool secret = problem.field == TSafeField::SafePassword;
  // A safe's fields have no hint to offer, so a line break is reported without one.
  const auto characterText = [&](TCharacterRule rule) {
    return CharacterProblemText(field, rule, problem.character, secret, {}, "the directory");
  };
  switch (problem.rule) {
    case TSafeRule::PasswordRequired:
      return field + " is empty; every safe needs one";
    // Concerns two entries rather than one field, so the field's name is not used.
    case TSafeRule::PasswordsDiffer:
      return "The two passwords differ";
    case TSafeRule::NoBar:
      return characterText(TCharacterRule::Bar);
    case TSafeRule::NoControl:
      return characterText(TCharacterRule::Control);
    case TSafeRule::OnlyAnsi:
      return characterText(TCharacterRule::Ansi);
    case TSafeRule::NoEdgeBlank:
      return field + " starts or ends with a blank, which the directory does not keep";
  }
  return {};
}
