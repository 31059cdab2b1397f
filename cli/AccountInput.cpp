/*
 * Gathers the texts of an account from the command line, the terminal or the generator, checks
 * them and stores them into a record. GivenTexts fills a TGivenAccount without its password, which
 * the caller adds from NewAccountPassword. RefuseBadTexts then has to run before StoreGiven, which
 * checks nothing itself. Both walk the table from GivenFields, so a field missing there would be
 * neither measured nor stored.
 */
#include "cli/AccountInput.h"

#include <array>
#include <iostream>
#include <utility>

#include "cli/GenerateCommand.h"
#include "cli/SecretInput.h"
#include "cli/TerminalText.h"
#include "crypto/Wipe.h"
#include "platform/AnsiText.h"
#include "state/AccountRules.h"
#include "state/SecretWipe.h"

namespace {

using TGivenTexts = std::array<std::pair<TAccountField, const std::optional<QString>*>, 5>;

// The array holds pointers into given, so it may be used only while that object lives and must not
// be built from a temporary.
TGivenTexts GivenFields(const TGivenAccount& given) {
  return {{{TAccountField::Account, &given.Account},
           {TAccountField::UserId, &given.UserId},
           {TAccountField::Password, &given.Password},
           {TAccountField::URL, &given.URL},
           {TAccountField::Remarks, &given.Remarks}}};
}

bool IsGiven(const TGivenAccount& given, TAccountField field) {
  for (const auto& [each, text] : GivenFields(given)) {
    if (each == field) return text->has_value();
  }
  return false;
}

// The given texts, with a text that breaks no rule in each field not given.
TAccountFields CheckedFields(const TGivenAccount& given) {
  const QString fine = QStringLiteral("x");
  return {given.Account.value_or(fine), given.UserId.value_or(fine), given.Password.value_or(fine),
          given.URL.value_or(fine), given.Remarks.value_or(fine)};
}

std::optional<QString> OptionText(const TArguments& arguments, const std::string& option) {
  const std::optional<std::string> value = arguments.Value(option);
  if (!value) return std::nullopt;
  return TextFromTerminal(*value, "--" + option);
}

// The copies made of a password are wiped.
qsizetype StoredLength(TAccountField field, const QString& text) {
  // The length is taken from the stored form, the same form StoreGiven writes, and not from the
  // text as typed.
  QString stored = StoredForm(field, text);
  const qsizetype length = stored.size();
  WipeText(stored);
  return length;
}

std::string* StoredText(SAFEINFO& account, TAccountField field) {
  switch (field) {
    case TAccountField::Account:
      return &account.Account;
    case TAccountField::UserId:
      return &account.UserId;
    case TAccountField::Password:
      return &account.Password;
    case TAccountField::URL:
      return &account.URL;
    case TAccountField::Remarks:
      return &account.Remarks;
  }
  // Reached only by a value outside the five cases. StoreGiven uses the result untested, so a
  // field added to GivenFields needs a case here too.
  return nullptr;
}

std::vector<TOptionSpec> AccountTextOptions() {
  return {{"user-id", "U", "The user id."},
          {"url", "URL", "The web address."},
          {"remarks", "TEXT", "The remarks (one line)."}};
}

}  // namespace

TGivenAccount::~TGivenAccount() {
  // Also covers leaving by an exception, such as a refusal after the password was set.
  if (Password) WipeText(*Password);
}

std::vector<TOptionSpec> AccountOptions(const std::string& promptHelp) {
  std::vector<TOptionSpec> options = AccountTextOptions();
  options.push_back({"password-prompt", "", promptHelp});
  options.push_back(
      {"generate", "",
       "Draws the password with the generator (as the generate command does), with the "
       "options below; it is not shown (clip or show --show-password shows it)."});
  for (TOptionSpec& option : GeneratorOptionSpecs()) {
    option.help = "(with --generate) " + option.help;
    options.push_back(std::move(option));
  }
  return options;
}

std::string AccountOptionsUsage() {
  return OptionsUsage(AccountTextOptions()) + " [--password-prompt | --generate " +
         OptionsUsage(GeneratorOptionSpecs()) + "]";
}

void CheckPasswordOptions(const TArguments& arguments) {
  if (arguments.Has("generate")) {
    if (arguments.Has("password-prompt")) {
      throw UsageError("--password-prompt and --generate exclude each other");
    }
    // The options are read here only for the errors that reading them raises; NewAccountPassword
    // reads them again to draw the password.
    GeneratorOptionsFromArguments(arguments);
    return;
  }
  for (const TOptionSpec& option : GeneratorOptionSpecs()) {
    if (arguments.Has(option.name)) throw UsageError("--" + option.name + " needs --generate");
  }
}

std::optional<QString> NewAccountPassword(const TArguments& arguments,
                                          const std::string& shownAccount, bool askByDefault) {
  // Comes before the prompt, so --generate wins even when askByDefault is true, as it is for add.
  if (arguments.Has("generate")) {
    const TGeneratorOptions options = GeneratorOptionsFromArguments(arguments);
    QString password = GeneratePassword(options);
    // Only the length and strength are told, and on standard error, which leaves standard output
    // free of them.
    std::cerr << "Generated a password of " << options.Length
              << " characters: " << StrengthLine(options) << ".\n";
    return password;
  }
  if (arguments.Has("password-prompt") || askByDefault) return TypedAccountPassword(shownAccount);
  return std::nullopt;
}

TGivenAccount GivenTexts(const TArguments& arguments, const std::optional<std::string>& accountUtf8,
                         const std::string& accountField) {
  TGivenAccount given;
  if (accountUtf8) given.Account = TextFromTerminal(*accountUtf8, accountField);
  given.UserId = OptionText(arguments, "user-id");
  given.URL = OptionText(arguments, "url");
  given.Remarks = OptionText(arguments, "remarks");
  return given;
}

// Collects every reason before failing, so one run tells the user all that is wrong: first the
// broken account rules, then the lengths. A field that fails both ways is named twice.
void RefuseBadTexts(const TGivenAccount& given, const TAccountFieldNamer& fieldName) {
  std::vector<std::string> reasons;
  TAccountFields fields = CheckedFields(given);
  for (const TAccountProblem& problem : AccountProblems(fields)) {
    if (IsGiven(given, problem.field)) reasons.push_back(AccountProblemText(problem, fieldName));
  }
  for (const auto& [field, text] : GivenFields(given)) {
    if (!*text) continue;
    const int limit = TypedLengthLimit(field);
    // The limit itself is allowed: with a limit of 100, a stored text of 100 characters passes and
    // one of 101 is refused.
    if (StoredLength(field, **text) > limit) {
      reasons.push_back(fieldName(field) + " is longer than " + std::to_string(limit) +
                        " characters");
    }
  }
  // Stands ahead of both the return and the throw below, so that neither leaves without wiping
  // this copy.
  WipeText(fields.Password);
  if (reasons.empty()) return;
  std::string message;
  for (const std::string& reason : reasons) message += reason + ".\n";
  throw Failure(message + "Nothing was written.");
}

QString TypedAccountPassword(const std::string& shownAccount) {
  const std::string prompt = "Password for account " + shownAccount;
  std::optional<std::string> typed = ReadSecretLine(prompt + ": ");
  if (!typed) throw Failure("No password for account " + shownAccount + " was given.");
  QString password = TextFromTerminal(*typed, "The password");
  WipeString(*typed);
  // Piped input gives the password once; asking again would take the next line of the input for
  // the repetition.
  if (!InputIsTerminal()) return password;
  // Nothing typed is shown, so a slip of the finger would go unseen.
  std::optional<std::string> again = ReadSecretLine(prompt + " again: ");
  // Stays false when the second reading gives nothing, so input that ends there counts as a
  // difference and the password is refused.
  bool same = false;
  if (again) {
    QString againText = QString::fromUtf8(*again);
    same = againText == password;
    WipeText(againText);
    WipeString(*again);
  }
  if (!same) {
    WipeText(password);
    throw Failure("The two passwords differ. Nothing was written.");
  }
  return password;
}

// Fields not given keep what account already holds, but the date is set in any case, even when no
// text was given.
void StoreGiven(const TGivenAccount& given, const QDate& date, SAFEINFO& account) {
  for (const auto& [field, text] : GivenFields(given)) {
    if (!*text) continue;
    std::string* target = StoredText(account, field);
    QString stored = StoredForm(field, **text);
    // The old text is wiped before the assignment, which may release the old buffer with its
    // contents still in memory.
    WipeString(*target);
    *target = QStringToAnsi(stored);
    WipeText(stored);
  }
  account.Day = date.day();
  account.Month = date.month();
  account.Year = date.year();
}

TAccountFieldNamer AccountOptionNames(const std::string& accountName) {
  // The name is captured by value, so the namer can outlive this call; add keeps one for the whole
  // run.
  return [accountName](TAccountField field) -> std::string {
    switch (field) {
      case TAccountField::Account:
        return accountName;
      case TAccountField::UserId:
        return "--user-id";
      case TAccountField::Password:
        return "The password";
      case TAccountField::URL:
        return "--url";
      case TAccountField::Remarks:
        return "--remarks";
    }
    return {};
  };
}
