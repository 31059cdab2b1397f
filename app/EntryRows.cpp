#include "app/EntryRows.h"

#include <algorithm>
#include <numeric>
#include <utility>

void TEntryRows::ShowAll(std::size_t count) {
  entries_.resize(count);
  std::iota(entries_.begin(), entries_.end(), std::size_t{0});
}

void TEntryRows::Show(std::vector<std::size_t> entries) {
  entries_ = std::move(entries);
}

std::optional<std::size_t> TEntryRows::EntryAt(int row) const {
  if (row < 1 || static_cast<std::size_t>(row) > entries_.size()) return std::nullopt;
  return entries_[static_cast<std::size_t>(row - 1)];
}

std::optional<int> TEntryRows::RowOf(std::size_t entry) const {
  const auto at = std::find(entries_.begin(), entries_.end(), entry);
  if (at == entries_.end()) return std::nullopt;
  return static_cast<int>(at - entries_.begin()) + 1;
}
