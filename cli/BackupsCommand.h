#pragma once

#include "cli/CommandTypes.h"

// backups [FILE]: the kept backups, newest first.
TCommand BackupsCommand();
