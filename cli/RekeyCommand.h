#pragma once

#include "cli/Commands.h"

// rekey [--store-in-keyring]: every file moved to a new container passphrase.
TCommand RekeyCommand();
