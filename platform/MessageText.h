#pragma once

// The one rule for an error message's encoding: messages are UTF-8 where they come
// from Qt or the library, but a stored text in them may be Windows-1252.

#include <QString>
#include <string>

// The message as text, whichever of the two encodings it is in.
QString MessageText(const char* what);
// The message in Windows-1252 bytes, as status texts are kept; characters that
// Windows-1252 cannot hold become '?'.
std::string MessageBytes(const char* what);
