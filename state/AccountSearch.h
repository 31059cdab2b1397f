#pragma once

// Finding accounts by what the user remembers of them: the matcher of the window's search
// box and of quillmark-cli search, so that both find the same accounts.

#include <QString>
#include <cstddef>
#include <string_view>
#include <vector>

#include "storage/QuillmarkFileAccessU.h"

// A text as searches compare it: case-folded, decomposed (Unicode NFD) and without its
// non-spacing marks, so that "Müller", "MULLER" and "muller" are the same, and "Éclair"
// and "eclair".
QString FoldedForSearch(const QString& text);

// The accounts whose account name, user id, URL or remarks hold every word of a search,
// each anywhere in any of them; the password is never looked at.
class TAccountSearch {
 public:
  // The words of typed, separated by blanks. Without any word every account matches.
  explicit TAccountSearch(const QString& typed);

  bool Empty() const { return words_.empty(); }
  bool Matches(const SAFEINFO& account) const;
  // The indexes of the matching accounts, in the list's order.
  std::vector<std::size_t> Matching(const SAFEINFOARRAY& accounts) const;

 private:
  bool HoldsEveryWord(const SAFEINFO& account, std::u16string& folded) const;

  std::vector<QString> words_;  // each folded
};
