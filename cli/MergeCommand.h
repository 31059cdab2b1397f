#pragma once

#include "cli/CommandTypes.h"

// merge [FILE]: the conflict copies that file-sync tools left, merged into their data files.
TCommand MergeCommand();
