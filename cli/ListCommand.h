#pragma once

#include "cli/CommandTypes.h"

// list: the safes, one a line.
TCommand ListCommand();
