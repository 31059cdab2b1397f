#pragma once

// The writers of QuillmarkFileAccessU.h with the action before a file is replaced given
// for each write (see TBeforeReplace there): an empty action keeps nothing. The hook that
// SetBeforeReplace installs is not called by these, so no caller depends on, or has to
// switch off, what another part of the process installed.

#include <QByteArray>
#include <functional>
#include <string>

#include "platform/FileStamp.h"
#include "storage/FileResults.h"
#include "storage/QuillmarkFileAccessU.h"

// What a write left on disk, for a caller that checks later whether the file is still
// that: the container's bytes (encrypted) and the stamp the file has after the write.
struct TWrittenFile {
  QByteArray bytes;
  TFileStamp stamp;
};

// written (when given) receives what the write left on disk once it succeeded; a write of
// the bytes the file already holds leaves the file, and written tells its stamp.
TWriteResult WriteSafesFileResult(const std::string& fileName, const QUILLMARKSARRAY& safes,
                                  const TBeforeReplace& beforeReplace,
                                  TWrittenFile* written = nullptr);
TWriteResult WriteSafeFileResult(const std::string& fileName, const SAFEINFOARRAY& accounts,
                                 const TBeforeReplace& beforeReplace,
                                 TWrittenFile* written = nullptr);
TWriteResult EncryptToFileResult(const std::string& text, const std::string& fileName,
                                 const std::string& passphrase, const TBeforeReplace& beforeReplace,
                                 TWrittenFile* written = nullptr);
TWriteResult RemoveDataFile(const std::string& fileName, const TBeforeReplace& beforeReplace);
