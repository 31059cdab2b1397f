#include "state/ApplicationState.h"

#include "state/Protection.h"
#include "state/QuillmarkUtilsU.h"
#include "state/SecretWipe.h"

QUILLMARKSARRAY SafeList;
SAFEINFOARRAY AccountList;
bool PasswordVerified = false;
bool EditSafeMode = false;
bool EditAccountMode = false;
bool PrintPasswordSetting = true;
int FrameWidth = 0;
int CaptionHeight = 0;

namespace {

const TSelectionSource*& Selection() {
  static const TSelectionSource* source = nullptr;
  return source;
}

std::optional<TOpenedSafe>& Opened() {
  static std::optional<TOpenedSafe> opened;
  return opened;
}

}  // namespace

std::string PadRight(const std::string& text, int width) {
  if (width <= 0) return {};
  std::string padded = text.substr(0, static_cast<std::size_t>(width));
  padded.resize(static_cast<std::size_t>(width), ' ');
  return padded;
}

std::optional<std::size_t> EntryIndex(int row, std::size_t entries) {
  if (row < 1 || static_cast<std::size_t>(row - 1) >= entries) return std::nullopt;
  return static_cast<std::size_t>(row - 1);
}

const TSelectionSource* SetSelectionSource(const TSelectionSource* source) {
  const TSelectionSource* previous = Selection();
  Selection() = source;
  return previous;
}

SAFEENTRY* SelectedSafe() {
  if (Selection() == nullptr) return nullptr;
  const auto index = EntryIndex(Selection()->SafeRow(), SafeList.size());
  return index ? &SafeList[*index] : nullptr;
}

SAFEINFO* SelectedAccount() {
  if (Selection() == nullptr) return nullptr;
  const auto index = EntryIndex(Selection()->AccountRow(), AccountList.size());
  return index ? &AccountList[*index] : nullptr;
}

const std::optional<TOpenedSafe>& OpenedSafe() {
  return Opened();
}

void SetOpenedSafe(const SAFEENTRY& safe) {
  Opened() = TOpenedSafe{safe.SafeName, safe.SafeOwner, TrimText(safe.FileName)};
}

void CloseOpenedSafe() {
  Opened().reset();
}

void ResetApplicationState() {
  WipeSafes(SafeList);
  WipeAccounts(AccountList);
  CloseOpenedSafe();
  PasswordVerified = false;
  EditSafeMode = false;
  EditAccountMode = false;
  PrintPasswordSetting = true;
  ClearProtection();
}
