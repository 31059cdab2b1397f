#pragma once

// Wiping the lists that hold passwords, so that no secret lingers in freed memory.

#include <QString>
#include <optional>

#include "storage/QuillmarkFileAccessU.h"

// Overwrites every text of every account, then empties the list.
void WipeAccounts(SAFEINFOARRAY& accounts);
// Overwrites every entry of the directory, then empties the list.
void WipeSafes(QUILLMARKSARRAY& safes);
// Overwrites the text's buffer when no other QString shares it, then empties the text. A
// shared buffer is only let go: its other holders wipe it.
void WipeText(QString& text);

// The same for either list, for code written once for both.
inline void WipeList(SAFEINFOARRAY& accounts) {
  WipeAccounts(accounts);
}
inline void WipeList(QUILLMARKSARRAY& safes) {
  WipeSafes(safes);
}

// The list a std::optional holds, when it holds one: wiped, and left there empty.
template <typename List>
void WipeIfThere(std::optional<List>& list) {
  if (list) WipeList(*list);
}
