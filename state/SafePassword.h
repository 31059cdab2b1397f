#pragma once

// The one rule by which a typed safe password opens a safe, for the password dialog and
// the command line alike.

#include <QString>
#include <string>

// What counts of a typed safe password: its first 15 characters, as many as the
// password dialog's field takes (and the directory keeps).
QString SafePasswordAsTyped(const QString& typed);

// The directory's form of a typed safe password: its first 15 characters (as counted by
// SafePasswordAsTyped) in Windows-1252, 'a' to 'z' upper-cased. The typed text must hold
// only characters that FirstSafeProblem accepts. The caller wipes it.
std::string StoredSafePassword(const QString& typed);

// Whether the typed password opens a safe whose stored password is stored: the typed
// text's first 15 characters, upper-cased ('a' to 'z' only) and not trimmed, equal the
// stored one trimmed. A typed character that the directory cannot hold never matches.
// The copies made are wiped.
bool SafePasswordMatches(const QString& typed, const std::string& stored);
