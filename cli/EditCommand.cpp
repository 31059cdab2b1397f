// edit: changes some texts of an account, in its place, as the account dialog edits one.

#include "cli/EditCommand.h"

#include <iostream>

#include "cli/AccountChoice.h"
#include "cli/AccountInput.h"
#include "cli/SafeAccess.h"
#include "cli/TerminalText.h"
#include "cli/WorkingFolder.h"
#include "state/StoredText.h"

namespace {

// The options that count as a change. The usage error in CheckEditArguments spells out the same
// six, so the two must be kept in step.
constexpr const char* kChanges[] = {"rename",  "user-id",         "url",
                                    "remarks", "password-prompt", "generate"};

// Problems are reported under the option the user typed, so the account name goes by --rename
// here.
const TAccountFieldNamer FieldName = AccountOptionNames("--rename");

void CheckEditArguments(const TArguments& arguments) {
  CheckPasswordOptions(arguments);
  for (const char* change : kChanges) {
    if (arguments.Has(change)) return;
  }
  throw UsageError(
      "edit needs at least one of --rename, --user-id, --url, --remarks, "
      "--password-prompt, --generate");
}

// Checks the given texts, opens the safe, finds the account, gets the new password, then stores
// and writes. Each step that can refuse comes before StoreGiven touches the account.
int RunEdit(TCliContext& context, const TArguments& arguments) {
  TGivenAccount given =
      GivenTexts(arguments, arguments.Value("rename"), FieldName(TAccountField::Account));
  // The texts from the command line are checked before the safe is opened; the password is not
  // known yet and gets its own check below.
  RefuseBadTexts(given, FieldName);
  TSafeForWriting opened(context, arguments.positional[0]);
  const SAFEENTRY& safe = opened.Safe();
  TAccounts& accounts = opened.Accounts();
  const std::size_t index = accounts.IndexNamed(arguments);
  // A reference into the opened safe's list, not a copy: StoreGiven changes the entry that
  // WriteAccounts then writes.
  SAFEINFO& account = accounts.List()[index];
  // Taken before StoreGiven, so that after a rename the closing message can show the old name and
  // then the new one.
  const std::string shownAccount = ShownText(TrimText(account.Account));
  given.Password = NewAccountPassword(arguments, shownAccount, false);
  if (given.Password) RefuseBadTexts(given, FieldName);

  // The date is set whatever was changed, so an edit of the URL alone also dates the account
  // today.
  StoreGiven(given, QDate::currentDate(), account);
  const TAccountsWrite written = opened.WriteAccounts();
  if (!written.ok) throw Failure(written.message + " Nothing was changed.");
  TellMergeNotice(written.notice);
  std::cerr << "Changed account " << AccountPlace(index) << " " << shownAccount;
  if (given.Account) std::cerr << ", now " << ShownText(TrimText(account.Account));
  std::cerr << ", of safe " << ShownText(TrimText(safe.SafeName)) << ".\n";
  return kExitSuccess;
}

}  // namespace

TCommand EditCommand() {
  std::vector<TOptionSpec> options = {UserIdIsOption(), {"rename", "NEW", "The new account name."}};
  // Built while the list holds just the two options of its own; the shared account options bring
  // their usage text separately and would appear twice if they were added first.
  const std::string usage = "SAFE ACCOUNT " + OptionsUsage(options) + " " + AccountOptionsUsage();
  for (TOptionSpec& option :
       AccountOptions("Asks the new password: on a terminal twice, without echo; else it is "
                      "the line of standard input after the safe's password.")) {
    options.push_back(std::move(option));
  }
  return {"edit",
          usage,
          "Changes the texts named of the account; the others stay, and its date becomes "
          "today's. ACCOUNT is a name, or '#N' for the N-th account as show lists them. An "
          "empty text (\"\") clears a field. A new password is drawn by the generator "
          "(--generate) or typed (--password-prompt), never taken from the command line. "
          "Refuses, writing nothing, what add refuses. Asks the safe's password; refused while "
          "a Quillmark runs in the data folder.",
          2,
          2,
          options,
          false,
          RunEdit,
          CheckEditArguments};
}
