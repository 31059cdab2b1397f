#pragma once

#include "cli/CommandTypes.h"

// show SAFE [ACCOUNT]: a safe's account names, or one account.
TCommand ShowCommand();
