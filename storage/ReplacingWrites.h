#pragma once

// The writers of QuillmarkFileAccessU.h with the action before a file is replaced given
// for each write (see TBeforeReplace there): an empty action keeps nothing. The hook that
// SetBeforeReplace installs is not called by these, so no caller depends on, or has to
// switch off, what another part of the process installed.

#include <functional>
#include <string>

#include "storage/FileResults.h"
#include "storage/QuillmarkFileAccessU.h"

TWriteResult WriteSafesFileResult(const std::string& fileName, const QUILLMARKSARRAY& safes,
                                  const TBeforeReplace& beforeReplace);
TWriteResult WriteSafeFileResult(const std::string& fileName, const SAFEINFOARRAY& accounts,
                                 const TBeforeReplace& beforeReplace);
TWriteResult EncryptToFileResult(const std::string& text, const std::string& fileName,
                                 const std::string& passphrase,
                                 const TBeforeReplace& beforeReplace);
TWriteResult RemoveDataFile(const std::string& fileName, const TBeforeReplace& beforeReplace);
