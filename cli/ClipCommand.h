#pragma once

#include "cli/CommandTypes.h"

// clip SAFE ACCOUNT: its password (or user id) on the desktop's clipboard for a while.
TCommand ClipCommand();
