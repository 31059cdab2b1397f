#pragma once

// A list written through the data folder (state/DataFolder.h): how the write went, and
// what became of the change that had reached the file on disk meanwhile.

#include <optional>
#include <string>

#include "state/SecretWipe.h"
#include "storage/FileResults.h"

template <typename List>
struct TListWrite : TWriteResult {
  TListWrite() = default;
  TListWrite(const TWriteResult& result) : TWriteResult(result) {}  // NOLINT: a plain result
  TListWrite(TListWrite&&) = default;
  TListWrite(const TListWrite&) = delete;
  TListWrite& operator=(const TListWrite&) = delete;
  TListWrite& operator=(TListWrite&&) = delete;
  ~TListWrite() {
    if (merged) WipeList(*merged);
  }

  // The list written, when it is not the one given: that one merged with the version
  // that had come to the file on disk since it was last read or written. Its holder shows
  // this one from now on.
  std::optional<List> merged;
  // One sentence for the user on what the write found on disk ("QMKABCDE.DAT had changed
  // on disk: 1 account added elsewhere was kept."); empty when there is nothing to tell.
  std::string notice;
};

using TAccountsWrite = TListWrite<SAFEINFOARRAY>;
using TSafesWrite = TListWrite<QUILLMARKSARRAY>;
