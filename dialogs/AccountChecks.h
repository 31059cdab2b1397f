#pragma once

#include <QString>
#include <optional>

#include "state/AccountRules.h"

// The account dialog's message for the first rule that the typed texts break
// (FirstAccountProblem), or nothing when they may be stored.
std::optional<QString> FirstAccountFieldError(const TAccountFields& fields);
