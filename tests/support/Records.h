#pragma once

// How test failures show the stored records: every field but the passwords, so that a
// failure message never holds a secret.

#include <ostream>

#include "storage/QuillmarkFileAccessU.h"

void PrintTo(const SAFEINFO& account, std::ostream* out);
void PrintTo(const SAFEENTRY& safe, std::ostream* out);
