// add: a new account at the end of a safe, as the account dialog adds one.

#include "cli/AddCommand.h"

#include <iostream>

#include "cli/AccountChoice.h"
#include "cli/AccountInput.h"
#include "cli/Naming.h"
#include "cli/SafeAccess.h"
#include "cli/TerminalText.h"
#include "cli/WorkingFolder.h"
#include "platform/AnsiText.h"
#include "state/StoredText.h"

namespace {

// Built during static initialization, which works because AccountOptionNames depends on no other
// global object.
const TAccountFieldNamer FieldName = AccountOptionNames("ACCOUNT");

// The places of the accounts that already bear the name, for a note.
std::string PlacesNamed(const SAFEINFOARRAY& accounts, const std::string& nameAnsi) {
  // Each place brings its own leading space, as in " #2 #5", so the result can follow a colon
  // directly; an empty result means no such account.
  std::string places;
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    if (SameName(accounts[i].Account, nameAnsi)) places += " " + AccountPlace(i);
  }
  return places;
}

int RunAdd(TCliContext& context, const TArguments& arguments) {
  TGivenAccount given =
      GivenTexts(arguments, arguments.positional[1], FieldName(TAccountField::Account));
  // The first check comes before the safe is opened, so a bad name or option is told before any
  // password is asked.
  RefuseBadTexts(given, FieldName);
  TSafeForWriting opened(context, arguments.positional[0]);
  const SAFEENTRY& safe = opened.Safe();
  TAccounts& accounts = opened.Accounts();
  const std::string shownAccount = ShownText(TrimText(QStringToAnsi(*given.Account)));
  given.Password = NewAccountPassword(arguments, shownAccount, true);
  // The second check is for the password, which was not yet there at the first one; a generated
  // password passes through it too.
  RefuseBadTexts(given, FieldName);

  // Must be taken before the new record is appended, or the new account would match its own name
  // and be reported every time.
  const std::string earlier = PlacesNamed(accounts.List(), QStringToAnsi(*given.Account));
  // The new record is filled in place at the end of the list. This changes only the list in
  // memory; WriteAccounts below makes it last.
  StoreGiven(given, QDate::currentDate(), accounts.List().emplace_back());
  const TAccountsWrite written = opened.WriteAccounts();
  if (!written.ok) throw Failure(written.message + " Nothing was added.");
  TellMergeNotice(written.notice);
  const std::string shownSafe = ShownText(TrimText(safe.SafeName));
  // A merge keeps the new account last, after what came from elsewhere.
  const std::size_t stored = written.merged ? written.merged->size() : accounts.List().size();
  // The count after the write is turned into the last index: with 4 accounts stored, index 3 is
  // shown as "#4".
  std::cerr << "Added account " << shownAccount << " to safe " << shownSafe << " as "
            << AccountPlace(stored - 1) << ".\n";
  if (!earlier.empty()) {
    std::cerr << "The safe holds other accounts of that name too:" << earlier
              << "; name each by its place.\n";
  }
  return kExitSuccess;
}

}  // namespace

// RunAdd reads the first two positional arguments without testing for them, so the counts given
// here must stay at 2.
TCommand AddCommand() {
  return {"add",
          "SAFE ACCOUNT " + AccountOptionsUsage(),
          "Adds an account to the end of the safe, dated today. Every account needs a "
          "password: drawn by the generator with --generate, else asked after the safe's own "
          "(from standard input: the safe's password on the first line, the account's on the "
          "next); it is never taken from the command line. Refuses, writing nothing, what the "
          "account dialog refuses (a name "
          "that is empty or starts with a digit, a '~' or '|', a control character, a "
          "character outside Windows-1252) and a text longer than its field takes (name 40, "
          "user id and password 50, URL 100, remarks 200). Refused while a Quillmark runs in "
          "the data folder.",
          2,
          2,
          AccountOptions("Asks the password (the default without --generate): on a terminal "
                         "twice, without echo; else it is the next line of standard input."),
          false,
          RunAdd,
          CheckPasswordOptions};
}
