#pragma once

// The rules every window and command applies to the texts the files store: trimming,
// upper-casing, the characters no stored text may hold, and how a refused character is
// named in a message.

#include <QString>
#include <optional>
#include <string>

// Without the leading and trailing characters that the files trim (code 32 or less:
// blanks and control characters).
std::string TrimText(const std::string& text);
QString TrimText(const QString& text);

// Only 'a' to 'z' become 'A' to 'Z'; every other character stays as it is.
std::string UpperCaseText(const std::string& text);
QString UpperCaseText(const QString& text);

// Why a character may not be stored.
enum class TRefusal {
  Tilde,    // '~' ends a piece of an account line
  Bar,      // '|' ends a line on reading
  Control,  // a control character (codes 0-31, DEL and 128-159) breaks lines or hides
  NotAnsi,  // Windows-1252 cannot hold it
};

// The first character of text that the refusal applies to, or none; a character beyond
// the Basic Multilingual Plane comes whole (both halves of its surrogate pair).
std::optional<QString> FirstRefused(const QString& text, TRefusal why);

// A refused character as a message may show it: itself when it is a letter, digit,
// punctuation or symbol; otherwise (a control, format or blank character, a combining
// mark, a lone surrogate) its code, such as "U+202E", so that it can neither reorder nor
// hide the message around it.
QString CharacterForMessage(const QString& character);
// "U+20AC", "U+1F600": the code point of the character (its first, when it holds more).
QString CodePointName(const QString& character);
