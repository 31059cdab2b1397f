#pragma once

#include "cli/CommandTypes.h"

// rekey [--store-in-keyring]: every file moved to a new container passphrase.
TCommand RekeyCommand();
