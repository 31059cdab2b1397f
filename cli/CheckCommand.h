#pragma once

#include "cli/CommandTypes.h"

// check: every data file read under the container passphrase, and what is wrong reported.
TCommand CheckCommand();
