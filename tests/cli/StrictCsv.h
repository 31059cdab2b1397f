#pragma once

// A strict reader of the export: RFC 4180 records with every field quoted and each record
// ended by LF. Anything else is an error with its byte offset.

#include <optional>
#include <string>
#include <vector>

using TCsvRows = std::vector<std::vector<std::string>>;

// The rows of text, or none with error set.
std::optional<TCsvRows> ParseStrictCsv(const std::string& text, std::string& error);
