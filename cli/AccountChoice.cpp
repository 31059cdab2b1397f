/*
 * Turns the account a command line names into an index into the safe's list, or into a Failure
 * that tells the user what to type instead. ChosenAccount gathers matches by place or name,
 * narrows them by user id when one is given, and succeeds only with exactly one left. AccountPlace
 * writes the numbers that PlaceNumber reads, so a place copied from a message can be given back as
 * an argument.
 */
#include "cli/AccountChoice.h"

#include <QString>
#include <vector>

#include "cli/Naming.h"
#include "cli/TerminalText.h"
#include "state/StoredText.h"

namespace {

constexpr const char* kUserIdIs = "user-id-is";

// N of "#N", when the text is '#' and digits only.
std::optional<std::size_t> PlaceNumber(const std::string& text) {
  if (text.size() < 2 || text.front() != '#') return std::nullopt;
  // Checked before the conversion because toULongLong also accepts a sign and surrounding spaces:
  // "#+3" stays a plain name, while "#007" is place 7.
  if (text.find_first_not_of("0123456789", 1) != std::string::npos) return std::nullopt;
  bool ok = false;
  const qulonglong number = QString::fromStdString(text.substr(1)).toULongLong(&ok);
  // Digits too many for 64 bits are no place, so the text can then match only as a name.
  if (!ok) return std::nullopt;
  return static_cast<std::size_t>(number);
}

std::string UserIdShown(const SAFEINFO& account) {
  const std::string userId = TrimText(account.UserId);
  return userId.empty() ? "no user id" : "user id " + ShownText(userId);
}

std::string Listed(const SAFEINFOARRAY& accounts, const std::vector<std::size_t>& indexes) {
  std::string text;
  for (const std::size_t i : indexes) {
    text += "\n  " + AccountPlace(i) + "  " + ShownText(TrimText(accounts[i].Account)) + "  (" +
            UserIdShown(accounts[i]) + ")";
  }
  return text;
}

// The accounts named by the text: the one at its place for "#N", and those of that name.
std::vector<std::size_t> NamedAccounts(const SAFEINFOARRAY& accounts, const std::string& named,
                                       const std::string& namedAnsi) {
  std::vector<std::size_t> found;
  const std::optional<std::size_t> place = PlaceNumber(TrimText(named));
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    // Places count from 1: "#3" matches index 2, and "#0" matches no place. An account actually
    // named "#3" matches as well, so both may be found and ChosenAccount then asks for a clearer
    // choice.
    if ((place && *place == i + 1) || SameName(accounts[i].Account, namedAnsi)) {
      found.push_back(i);
    }
  }
  return found;
}

}  // namespace

TOptionSpec UserIdIsOption() {
  return {kUserIdIs, "U",
          "Of the accounts of that name, the one whose user id is U (trimmed, "
          "case-insensitive)."};
}

void CheckUserIdIs(const TArguments& arguments) {
  if (arguments.Has(kUserIdIs) && arguments.positional.size() < 2) {
    throw UsageError("--user-id-is needs an ACCOUNT");
  }
}

std::string AccountPlace(std::size_t index) {
  return "#" + std::to_string(index + 1);
}

std::size_t ChosenAccount(const SAFEINFOARRAY& accounts, const TAccountChoice& choice,
                          const std::string& safeName) {
  const std::string namedAnsi = AnsiFromTerminal(choice.named, "The account name");
  const std::string where = " in safe \"" + ShownText(TrimText(safeName)) + "\"";
  const std::string shownName = "\"" + ShownText(TrimText(namedAnsi)) + "\"";
  const std::vector<std::size_t> named = NamedAccounts(accounts, choice.named, namedAnsi);
  if (named.empty()) {
    if (accounts.empty()) throw Failure("No account " + shownName + where + ": it has none.");
    std::string names;
    for (const SAFEINFO& account : accounts) names += "\n  " + ShownText(TrimText(account.Account));
    throw Failure("No account " + shownName + where + ". Its accounts are:" + names);
  }
  // The full list in named stays untouched, so that a user id fitting none of them can still be
  // answered with all the accounts of that name.
  std::vector<std::size_t> chosen = named;
  std::string given = shownName;
  if (choice.userIdIs) {
    const std::string userIdAnsi = AnsiFromTerminal(*choice.userIdIs, "The user id");
    std::erase_if(chosen, [&](std::size_t i) { return !SameName(accounts[i].UserId, userIdAnsi); });
    given += " with user id \"" + ShownText(TrimText(userIdAnsi)) + "\"";
    if (chosen.empty()) {
      throw Failure("No account " + given + where + ". The accounts " + shownName +
                    " names are:" + Listed(accounts, named));
    }
  }
  // At least one index is left here, since an empty list has thrown above; anything but one is
  // ambiguous. With indexes 1 and 4 left, the message lists both and suggests '#2'.
  if (chosen.size() == 1) return chosen.front();
  throw Failure("The name " + given + " matches more than one account" + where + ":" +
                Listed(accounts, chosen) + "\nName one by its place, such as '" +
                AccountPlace(chosen.front()) + "', or by its name with --user-id-is U.");
}
