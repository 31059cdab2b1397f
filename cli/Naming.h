#pragma once

// Safes and accounts named on the command line: by name, trimmed, case-insensitive. A
// name that matches more than one entry fails listing those; one that matches nothing
// fails listing every entry, in its stored spelling.

#include <cstddef>
#include <string>

#include "storage/QuillmarkFileAccessU.h"

// nameAnsi: Windows-1252 bytes.
std::size_t FindSafe(const QUILLMARKSARRAY& safes, const std::string& nameAnsi);
std::size_t FindAccount(const SAFEINFOARRAY& accounts, const std::string& nameAnsi,
                        const std::string& safeName);
// Whether two stored names name the same entry: trimmed, case-insensitive.
bool SameName(const std::string& a, const std::string& b);
