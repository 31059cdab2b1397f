#pragma once

// "did you mean 'list'?" for a mistyped command or option.

#include <optional>
#include <string>
#include <vector>

// The candidate nearest to word, ignoring case, when it is at most two edits away (a
// letter added, left out or changed, or two neighbours swapped) and no other candidate is
// as near; none otherwise.
std::optional<std::string> ClearlyNearest(const std::string& word,
                                          const std::vector<std::string>& candidates);
