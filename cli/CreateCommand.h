#pragma once

#include "cli/CommandTypes.h"

// create SAFE --owner NAME: a new safe in the directory, as the safe dialog makes one.
TCommand CreateCommand();
