#pragma once

#include "cli/CommandTypes.h"

// edit SAFE ACCOUNT: changes the texts named of an account; the others stay.
TCommand EditCommand();
