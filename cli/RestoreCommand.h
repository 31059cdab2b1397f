#pragma once

#include "cli/CommandTypes.h"

// restore BACKUP: a backup put back in place of its data file.
TCommand RestoreCommand();
