#pragma once

// What a read or a write of a data file came to, for the program's own use: the status
// pair of the readers and the writer's information box say the same in the older way.

#include <string>

enum class TReadOutcome {
  Read,        // every line was read
  Missing,     // no file of that name
  Empty,       // a container without lines: no failure, nothing to show
  Unreadable,  // cannot be opened, another passphrase, too short, not a regular file
  Damaged      // some lines could not be read; the others were
};

struct TReadResult {
  TReadOutcome outcome = TReadOutcome::Read;
  std::string message;  // the StatusText of the status pair
  // Unreadable because the container's check block does not match: the file was written
  // under another container passphrase (or is no container of this program).
  bool otherPassphrase = false;
  bool Ok() const { return outcome == TReadOutcome::Read; }
  // A file is there but not all of it was read: what memory holds of it is incomplete,
  // and writing that back would destroy the rest.
  bool LostSomething() const {
    return outcome == TReadOutcome::Unreadable || outcome == TReadOutcome::Damaged;
  }
};

struct TWriteResult {
  bool ok = true;
  std::string message;      // why the write failed; names the file
  bool opened = true;       // false: the target could not even be opened, nothing was written
  bool backupKept = false;  // the version it replaced or deleted is kept as a backup
};
