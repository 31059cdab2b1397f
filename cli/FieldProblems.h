#pragma once

// The command line's words for a text that the account or safe rules refuse
// (state/AccountRules.h): the field as the command calls it, then why. A password's
// character is never named.

#include <functional>
#include <string>

#include "state/AccountRules.h"

// A field's name as a command calls it: an import's column ("Title"), an option
// ("--url"), "The password".
using TAccountFieldNamer = std::function<std::string(TAccountField)>;
using TSafeFieldNamer = std::function<std::string(TSafeField)>;

// Without a full stop. lineBreakHint follows "holds a line break" (such as " (--join-lines
// makes it a blank)").
std::string AccountProblemText(const TAccountProblem& problem, const TAccountFieldNamer& fieldName,
                               const std::string& lineBreakHint = {});
std::string SafeProblemText(const TSafeProblem& problem, const TSafeFieldNamer& fieldName);
