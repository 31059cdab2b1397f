#pragma once

#include "cli/CommandTypes.h"

// search SAFE TEXT: the accounts that hold every word of TEXT.
TCommand SearchCommand();
