#pragma once

#include "cli/CommandTypes.h"

// remove SAFE ACCOUNT: an account taken out of its safe, after asking.
TCommand RemoveCommand();
