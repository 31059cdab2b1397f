#pragma once

// An account's texts as add and edit take them: the name, --user-id, --url and --remarks
// from the command line, the password typed (never from an argument, which the process
// list would show); checked by the account rules before anything is written.

#include <QDate>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandTypes.h"
#include "cli/FieldProblems.h"
#include "storage/QuillmarkFileAccessU.h"

// The texts given; a field not given is none (edit keeps it).
struct TGivenAccount {
  std::optional<QString> Account;
  std::optional<QString> UserId;
  std::optional<QString> Password;
  std::optional<QString> URL;
  std::optional<QString> Remarks;

  ~TGivenAccount();  // the password is wiped
};

// --user-id, --url and --remarks, then --password-prompt (with its help), --generate and
// the generator's options.
std::vector<TOptionSpec> AccountOptions(const std::string& promptHelp);
// The same as a usage line shows them.
std::string AccountOptionsUsage();
// Usage errors: --generate with --password-prompt, a generator option without --generate
// or out of bounds.
void CheckPasswordOptions(const TArguments& arguments);

// The name (accountUtf8, when given) and the texts of the options, decoded from UTF-8;
// refused, naming the field, when one is not UTF-8.
TGivenAccount GivenTexts(const TArguments& arguments, const std::optional<std::string>& accountUtf8,
                         const std::string& accountField);

// How add and edit name the fields in their messages: the account's name as accountName
// ("ACCOUNT", "--rename"), the others by their options.
TAccountFieldNamer AccountOptionNames(const std::string& accountName);

// Fails, naming each field and why, when a text given breaks an account rule or is longer
// than the account dialog's field takes: "Nothing was written."
void RefuseBadTexts(const TGivenAccount& given, const TAccountFieldNamer& fieldName);

// The password for a new or changed account, typed: on a terminal twice, without echo;
// else one line of standard input. Fails when the input ends or the two differ.
QString TypedAccountPassword(const std::string& shownAccount);
// The password the options ask for: drawn by the generator with --generate (its strength
// told on standard error, the password never shown), typed with --password-prompt or
// askByDefault, else none.
std::optional<QString> NewAccountPassword(const TArguments& arguments,
                                          const std::string& shownAccount, bool askByDefault);

// Stores each given text into account as a safe file keeps it, and the date; the copies
// made of the texts are wiped.
void StoreGiven(const TGivenAccount& given, const QDate& date, SAFEINFO& account);
