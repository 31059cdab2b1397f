#pragma once

// The application's state that every window shares: one instance each for the whole run.

#include <cstddef>
#include <optional>
#include <string>

#include "state/PasswordGenerator.h"
#include "storage/DataFileNames.h"
#include "storage/QuillmarkFileAccessU.h"

extern QUILLMARKSARRAY SafeList;   // the safe directory in memory, in file order
extern SAFEINFOARRAY AccountList;  // the accounts of the opened safe, in the order shown
extern bool PasswordVerified;      // outcome of the last password verification
extern bool EditSafeMode;          // safe dialog: false adds a safe, true edits the selected one
extern bool EditAccountMode;       // account dialog: false adds, true edits the selected one
extern bool PrintPasswordSetting;  // whether the report shows passwords
extern bool HidePasswordsSetting;  // whether the account dialog shows the password as dots
extern int FrameWidth;             // sizing-frame width of the main window, pixels
extern int CaptionHeight;          // caption height plus frame height, pixels
// The password generator's last choices, which the settings keep.
extern TGeneratorOptions GeneratorSetting;

// The first width characters of text, padded with blanks to exactly width
// characters; width <= 0 gives the empty text.
std::string PadRight(const std::string& text, int width);

// ---- The selection ----
// The selection names entries of SafeList and AccountList, never rows: which entry a
// row shows, and which entries a view shows at all, is the main window's business.

// Where the selection comes from: the main window, from what its grids show.
class TSelectionSource {
 public:
  virtual ~TSelectionSource() = default;
  virtual std::optional<std::size_t> SelectedSafeEntry() const = 0;     // index into SafeList
  virtual std::optional<std::size_t> SelectedAccountEntry() const = 0;  // index into AccountList
};
// Replaces the source of the selection (nullptr: nothing is selected); returns the previous.
const TSelectionSource* SetSelectionSource(const TSelectionSource* source);

// The index of the selected safe and of the selected account, or none when nothing is
// selected or the index lies past the end of its list.
std::optional<std::size_t> SelectedSafeIndex();
std::optional<std::size_t> SelectedAccountIndex();
// The entries those indexes name, or nullptr.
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
