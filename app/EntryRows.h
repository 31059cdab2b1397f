#pragma once

// Which list entry each data row of a grid shows. The grid's row r >= 1 (row 0 is the
// header) shows entry EntryAt(r); a view may show every entry in list order or only
// some, in an order of its own. The selection, the commands and the dialogs act on
// entries, so only this map knows of rows.

#include <cstddef>
#include <optional>
#include <vector>

class TEntryRows {
 public:
  // Rows 1 to count show entries 0 to count - 1.
  void ShowAll(std::size_t count);
  // Row i + 1 shows entries[i].
  void Show(std::vector<std::size_t> entries);

  // The number of data rows.
  std::size_t Rows() const { return entries_.size(); }
  // The entry that row shows, or none (the header, an empty grid, past the last row).
  std::optional<std::size_t> EntryAt(int row) const;
  // The row that shows entry, or none when the view hides it.
  std::optional<int> RowOf(std::size_t entry) const;

 private:
  std::vector<std::size_t> entries_;
};
