#pragma once

// What following a data file on disk found: whether another version had come there since
// the data folder last read or wrote it, and what became of it.

#include <optional>
#include <string>

#include "storage/FileResults.h"

enum class TFollowOutcome {
  Same,       // still the version last read or written here, or gone (the next write
              // puts it back)
  Taken,      // another version: the list in memory now holds its merge with it
  Unreadable  // another version that cannot be read: protected from now on
};

struct TFollowResult {
  TFollowOutcome outcome = TFollowOutcome::Same;
  // Taken: one sentence on what came in, empty when nothing did ("QMKABCDE.DAT had
  // changed on disk: 1 account added elsewhere was kept."). Unreadable: why it is left
  // alone, a full sentence.
  std::string notice;
  // Taken, when the list in memory held something that the disk did not: the write of
  // the merge, whose result is the one to tell.
  std::optional<TWriteResult> written;
};
