#pragma once

// What a command tells when a data file does not decrypt: it may be under another
// container passphrase, and how to give that one.

#include <string>

// The sentences, for standard error or check's report.
std::string OtherPassphraseHint();
// message, followed on a line of its own by the hint when a file was found under another
// passphrase.
std::string WithPassphraseHint(const std::string& message, bool otherPassphrase);
