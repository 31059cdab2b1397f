#pragma once

// Reading what the user types: a password or passphrase, on a terminal with the prompt on
// standard error and nothing typed echoed, otherwise one line from standard input; and an
// answer to a question, on a terminal only.

#include <optional>
#include <string>

// The line typed (UTF-8, without its line end), or none when the input ended first.
// The caller wipes it after use.
std::optional<std::string> ReadSecretLine(const std::string& prompt);

// Whether standard input is a terminal, where the user can be asked.
bool InputIsTerminal();

// Asks question on standard error and reads the answer typed on the terminal (echoed);
// none when the input ended first.
std::optional<std::string> ReadAnswerLine(const std::string& question);
