#pragma once

// Realistic safes for the storage benchmarks, the same on every run.

#include <cstddef>
#include <string>

#include "storage/QuillmarkFileAccessU.h"

// Accounts with a mix of lengths: names of 4 to 30 characters, user ids of 5 to 32, passwords
// of 8 to 24, a URL for about 60 %, remarks of up to 150 characters for about half.
SAFEINFOARRAY MakeAccounts(std::size_t count);
// Directory entries with names of 4 to 40 characters and owners of 3 to 20.
QUILLMARKSARRAY MakeSafes(std::size_t count);
// The plain text that WriteSafeFile stores for the accounts.
std::string SafeFileText(const SAFEINFOARRAY& accounts);
// A plain text of that many bytes made only of CR LF line breaks.
std::string LineBreaks(std::size_t bytes);
