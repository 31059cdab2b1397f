#pragma once

#include "cli/CommandTypes.h"

// add SAFE ACCOUNT: a new account in a safe, its password typed or generated.
TCommand AddCommand();
