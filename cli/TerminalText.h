#pragma once

// Text at the edge between the terminal (UTF-8) and the files (Windows-1252).

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/SecureText.h"

// A text from the command line or standard input; refused, naming the field, when it is
// not UTF-8.
QString TextFromTerminal(const std::string& utf8, const std::string& field);
// The same as Windows-1252 bytes; refused, naming the field, when it holds a character
// that Windows-1252 cannot hold.
std::string AnsiFromTerminal(const std::string& utf8, const std::string& field);
std::string AnsiFromText(const QString& text, const std::string& field);
// "holds the character X (U+XXXX), which Windows-1252 cannot hold" for the first such
// character of text, or none.
std::optional<std::string> NonAnsiCharacter(const QString& text);
// "the character é (U+00E9)" for a character a message may show, "the character U+202E"
// for one that could reorder, hide or control what the terminal shows.
std::string NamedCharacter(const QString& character);
// A stored text as UTF-8, appended to a text that holds secrets, with no copy left
// elsewhere.
void AppendUtf8FromAnsi(TSecureText& out, std::string_view ansi);
// A stored text as UTF-8 for a line of output: control characters, which could move the
// cursor or break the line into columns, are shown as '?'.
std::string ShownText(const std::string& ansi);
// A text from a file or the command line (UTF-8) for a message: each character that could
// reorder, hide or control what the terminal shows is given by its code ("U+202E").
std::string ShownUnicodeText(const QString& text);
// "1 row", "3 rows": a count and what it counts, which takes an "s" for any other number.
std::string Counted(std::size_t count, const std::string& what);
// A date of the files as output shows it: YYYY-MM-DD.
std::string ShownDate(int32_t year, int32_t month, int32_t day);
