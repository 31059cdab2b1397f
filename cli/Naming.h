#pragma once

// Safes named on the command line: by name, trimmed, case-insensitive. A name that
// matches more than one safe fails listing those; one that matches nothing fails listing
// every safe, in its stored spelling. (Accounts: cli/AccountChoice.h.)

#include <cstddef>
#include <string>

#include "storage/QuillmarkFileAccessU.h"

// nameAnsi: Windows-1252 bytes.
std::size_t FindSafe(const QUILLMARKSARRAY& safes, const std::string& nameAnsi);
// Whether two stored names name the same entry: trimmed, case-insensitive.
bool SameName(const std::string& a, const std::string& b);
