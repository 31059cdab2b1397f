#pragma once

// Text that holds secrets (an export's passwords): every buffer it leaves behind, when it
// grows or goes, is zeroed first.

#include <string>

#include "crypto/Wipe.h"

using TSecureText = std::basic_string<char, std::char_traits<char>, TWipingAllocator<char>>;
