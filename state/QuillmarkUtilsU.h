#pragma once

// Small utilities: the pause of the panel slides, and the text rules every window
// applies to what the user types and what the files hold.

#include <QChar>
#include <QString>
#include <cstdint>
#include <string>

// Returns after at least ms milliseconds, dispatching waiting window events
// meanwhile (so windows repaint). It busy-waits and returns at the first clock
// reading strictly beyond the target; a negative count returns after one dispatch.
void Delay(int16_t ms);

// Without the leading and trailing characters of code 32 or less (blanks and
// control characters).
std::string TrimText(const std::string& text);
QString TrimText(const QString& text);

// Only 'a' to 'z' become 'A' to 'Z'; every other character stays as it is.
std::string UpperCaseText(const std::string& text);
QString UpperCaseText(const QString& text);

// A character that no stored text may hold: '|' cuts the stored lines, control
// characters break them, and a character outside Windows-1252 cannot be stored.
enum class TReservedKind { None, Bar, Control, NotAnsi };
struct TReservedCharacter {
  TReservedKind kind = TReservedKind::None;
  QString character;  // the offending character (a surrogate pair stays whole)
};
// The first reserved character of text, looking for '|' first, then control
// characters, then characters outside Windows-1252.
TReservedCharacter FindReservedCharacter(const QString& text);
