/*
 * Checks the two-way mapping between grid rows, numbered from 1 below a header row, and entries,
 * indexed from 0 in file order, for full lists as well as for a chosen, reordered subset.
 */
#include "app/EntryRows.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace {

using TEntry = std::optional<std::size_t>;
using TRow = std::optional<int>;

TEST(EntryRowsTest, RowsNameTheirEntriesAndNothingOutsideThem) {
  struct TCase {
    const char* view;
    std::vector<std::size_t> shown;  // empty with all > 0: every entry in order
    std::size_t all;
    int row;
    TEntry entry;
  };
  const TCase cases[] = {
      {"all", {}, 3, 1, 0},
      {"all", {}, 3, 3, 2},
      {"all", {}, 3, 4, {}},
      {"header", {}, 3, 0, {}},
      {"negative", {}, 3, -1, {}},
      {"none", {}, 0, 1, {}},
      {"reordered", {2, 0}, 0, 1, 2},
      {"reordered", {2, 0}, 0, 2, 0},
      {"reordered", {2, 0}, 0, 3, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.view << " row " << c.row);
    TEntryRows rows;
    if (c.shown.empty()) {
      rows.ShowAll(c.all);
    } else {
      rows.Show(c.shown);
    }
    EXPECT_EQ(rows.EntryAt(c.row), c.entry);
    // Only a row that names an entry is mapped back: the view {2, 0} has entry 0 on row 2, so
    // RowOf(0) must give 2.
    if (c.entry) {
      EXPECT_EQ(rows.RowOf(*c.entry), TRow(c.row));
    }
  }
}

TEST(EntryRowsTest, AHiddenEntryHasNoRowAndShowingAllAgainRestoresFileOrder) {
  TEntryRows rows;
  // Entry 1 is left out here, so it has no row until ShowAll(3) puts it back on row 2.
  rows.Show({2, 0});
  EXPECT_EQ(rows.Rows(), 2u);
  EXPECT_EQ(rows.RowOf(1), std::nullopt);
  rows.ShowAll(3);
  EXPECT_EQ(rows.Rows(), 3u);
  EXPECT_EQ(rows.RowOf(1), TRow(2));
  EXPECT_EQ(rows.EntryAt(1), TEntry(0));
}

}  // namespace
