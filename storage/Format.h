#pragma once

// What the data files can hold, for the code above that decides what may be stored: the
// characters the format reserves, what trimming removes, and how much of each text the
// readers give back.

#include <cstddef>

namespace qmk_storage {

// Ends each piece of an account line in a safe file.
inline constexpr char kFieldSeparator = '~';
// Ends a line of a container's plain text on reading, as LF does (CR is removed).
inline constexpr char kLineSeparator = '|';

// Trimming removes the characters of code 0 to 32 (blank and control characters) at both
// ends of a text, and no others.
inline constexpr bool IsTrimmedCode(char32_t code) {
  return code <= 32;
}

// A safe file gives back the first 40 characters of an account name and the first 200
// of its remarks; the user id, the password and the URL come back whole.
inline constexpr std::size_t kAccountNameLength = 40;
inline constexpr std::size_t kRemarksLength = 200;

// The directory's fixed columns: what an entry keeps of each of its texts.
inline constexpr std::size_t kSafeNameLength = 40;
inline constexpr std::size_t kSafeOwnerLength = 20;
inline constexpr std::size_t kSafeFileNameLength = 12;
inline constexpr std::size_t kSafePasswordLength = 15;

}  // namespace qmk_storage
