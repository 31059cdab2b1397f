#pragma once

#include "cli/CommandTypes.h"

// export [SAFE...]: the accounts as CSV in the header format other password managers read.
TCommand ExportCommand();
