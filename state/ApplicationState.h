#pragma once

// The application's state that every window shares: one instance each for the whole run.

#include <cstddef>
#include <optional>
#include <string>

#include "storage/QuillmarkFileAccessU.h"

extern QUILLMARKSARRAY SafeList;   // the safe directory in memory, in file order
extern SAFEINFOARRAY AccountList;  // the accounts of the opened safe, in the order shown
extern bool PasswordVerified;      // outcome of the last password verification
extern bool EditSafeMode;          // safe dialog: false adds a safe, true edits the selected one
extern bool EditAccountMode;       // account dialog: false adds, true edits the selected one
extern bool PrintPasswordSetting;  // whether the report shows passwords
extern int FrameWidth;             // sizing-frame width of the main window, pixels
extern int CaptionHeight;          // caption height plus frame height, pixels

// The safe directory file in the data folder.
inline constexpr const char* SafesFileName = "QMKSAFES.DAT";

// The first width characters of text, padded with blanks to exactly width
// characters; width <= 0 gives the empty text.
std::string PadRight(const std::string& text, int width);

// ---- The selection ----
// Both grids show their list's entry i in row i + 1, under the header row.

// The index of the entry that row shows in a list of that many entries, or none.
std::optional<std::size_t> EntryIndex(int row, std::size_t entries);

// Where the selected rows come from: the main window's grids.
class TSelectionSource {
 public:
  virtual ~TSelectionSource() = default;
  virtual int SafeRow() const = 0;     // the safe grid's current row
  virtual int AccountRow() const = 0;  // the account grid's current row
};
// Replaces the source of the selection (nullptr: nothing is selected); returns the previous.
const TSelectionSource* SetSelectionSource(const TSelectionSource* source);

// The safe and the account that the selection names, or none.
SAFEENTRY* SelectedSafe();
SAFEINFO* SelectedAccount();

// ---- The opened safe ----

// What the windows show of the opened safe, kept as it was when the safe was opened.
struct TOpenedSafe {
  std::string SafeName;   // exactly as stored
  std::string SafeOwner;  // exactly as stored
  std::string FileName;   // trimmed
};
// The opened safe, or none while the safe list is shown.
const std::optional<TOpenedSafe>& OpenedSafe();
void SetOpenedSafe(const SAFEENTRY& safe);
// Forgets the opened safe (its accounts stay in AccountList).
void CloseOpenedSafe();

// Empties the lists and sets every flag and the protection back as they are at start.
void ResetApplicationState();
