#pragma once

// The safe password as the password dialog checks it.

#include <string>
#include <string_view>

// Whether the typed password (UTF-8) opens a safe whose stored password is stored: the
// typed text upper-cased (a to z only) equals the stored one trimmed. A typed character
// that Windows-1252 cannot hold never matches.
bool SafePasswordMatches(const std::string& typedUtf8, std::string_view stored);
