#pragma once

#include "cli/CommandTypes.h"

// import SAFE FILE: the rows of a CSV added to a safe, all or nothing.
TCommand ImportCommand();
