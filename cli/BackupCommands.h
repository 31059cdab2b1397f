#pragma once

#include "cli/Commands.h"

// backups [FILE]: the kept backups, newest first.
TCommand BackupsCommand();
// restore BACKUP: a backup put back in place of its data file.
TCommand RestoreCommand();
