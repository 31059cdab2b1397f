/*
 * Picks the one candidate close enough to a mistyped word to be suggested. ClearlyNearest lowers
 * the case of both sides, measures each candidate with EditDistance, and gives up when the best
 * distance is shared.
 */
#include "cli/Suggestion.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::size_t kMostEdits = 2;

std::string Lower(std::string text) {
  // The unsigned char matters: std::tolower is undefined for negative values other than EOF.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The fewest insertions, deletions, substitutions and swaps of neighbours that make a b.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  // d[i][j] is the distance between the first i letters of a and the first j of b; row and column
  // 0 are plain deletions and insertions.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + changed});
      // Swapped neighbours cost one edit instead of two: "sohw" against "show" gives 1.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::string> ClearlyNearest(const std::string& word,
                                          const std::vector<std::string>& candidates) {
  const std::string typed = Lower(word);
  std::optional<std::string> nearest;
  // Starting at 3 keeps out any candidate more than two edits away.
  std::size_t best = kMostEdits + 1;
  bool tied = false;
  for (const std::string& candidate : candidates) {
    const std::size_t distance = EditDistance(typed, Lower(candidate));
    if (distance < best) {
      best = distance;
      nearest = candidate;
      tied = false;
    } else if (distance == best) {
      tied = true;
    }
  }
  if (tied) return std::nullopt;
  return nearest;
}
