#pragma once

// Reading a password or passphrase: on a terminal the prompt goes to standard error and
// nothing typed is echoed; otherwise one line is taken from standard input.

#include <optional>
#include <string>

// The line typed (UTF-8, without its line end), or none when the input ended first.
// The caller wipes it after use.
std::optional<std::string> ReadSecretLine(const std::string& prompt);
