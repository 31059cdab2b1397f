#pragma once

// The stored records in tests: how they are made, and how failures show them: every field
// but the passwords, so that a failure message never holds a secret.

#include <cstdint>
#include <ostream>
#include <string>

#include "storage/QuillmarkFileAccessU.h"

void PrintTo(const SAFEINFO& account, std::ostream* out);
void PrintTo(const SAFEENTRY& safe, std::ostream* out);

SAFEENTRY MakeSafe(const std::string& name, const std::string& owner, const std::string& fileName,
                   const std::string& password, int32_t day = 3, int32_t month = 4,
                   int32_t year = 2021);
