#include "state/ApplicationState.h"

#include "state/SafeStore.h"
#include "state/SecretWipe.h"
#include "state/StoredText.h"

QUILLMARKSARRAY SafeList;
SAFEINFOARRAY AccountList;
bool PasswordVerified = false;
bool EditSafeMode = false;
bool EditAccountMode = false;
bool PrintPasswordSetting = true;
// As the windows are drawn by design until the main window reads the settings at start.
bool HidePasswordsSetting = false;
TGeneratorOptions GeneratorSetting;
int FrameWidth = 0;
int CaptionHeight = 0;

namespace {

const TSelectionSource*& Selection() {
  static const TSelectionSource* source = nullptr;
  return source;
}

// index when a list of that many entries holds it.
std::optional<std::size_t> InList(std::optional<std::size_t> index, std::size_t entries) {
  if (!index || *index >= entries) return std::nullopt;
  return index;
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

const TSelectionSource* SetSelectionSource(const TSelectionSource* source) {
  const TSelectionSource* previous = Selection();
  Selection() = source;
  return previous;
}

std::optional<std::size_t> SelectedSafeIndex() {
  if (Selection() == nullptr) return std::nullopt;
  return InList(Selection()->SelectedSafeEntry(), SafeList.size());
}

std::optional<std::size_t> SelectedAccountIndex() {
  if (Selection() == nullptr) return std::nullopt;
  return InList(Selection()->SelectedAccountEntry(), AccountList.size());
}

SAFEENTRY* SelectedSafe() {
  const auto index = SelectedSafeIndex();
  return index ? &SafeList[*index] : nullptr;
}

SAFEINFO* SelectedAccount() {
  const auto index = SelectedAccountIndex();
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
  GeneratorSetting = TGeneratorOptions();
  ForgetListsReads();
  HidePasswordsSetting = false;
}
