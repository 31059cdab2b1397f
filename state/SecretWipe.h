#pragma once

// Wiping the lists that hold passwords, so that no secret lingers in freed memory.

#include "storage/QuillmarkFileAccessU.h"

// Overwrites every text of every account, then empties the list.
void WipeAccounts(SAFEINFOARRAY& accounts);
// Overwrites every entry of the directory, then empties the list.
void WipeSafes(QUILLMARKSARRAY& safes);
