#pragma once

// generate: new passwords from the account dialog's generator, and the generator's options
// for every command that draws a password.

#include <string>
#include <vector>

#include "cli/CommandTypes.h"
#include "state/PasswordGenerator.h"

// --length N, --no-lower, --no-upper, --no-digits, --no-symbols, --no-lookalikes.
std::vector<TOptionSpec> GeneratorOptionSpecs();
// The generator's options as the arguments give them (the rest are its defaults: 20
// characters of every class, look-alikes kept); a usage error for a length out of bounds or
// when no class is left.
TGeneratorOptions GeneratorOptionsFromArguments(const TArguments& arguments);
// "130 bits of entropy ...": what a command that generates tells on standard error.
std::string StrengthLine(const TGeneratorOptions& options);

// generate [generator options] [--count K]: K passwords, one a line.
TCommand GenerateCommand();
