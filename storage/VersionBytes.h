#pragma once

// Reading a version of a data file from its container's bytes held in memory (what a write
// left on disk, TWrittenFile, or what was read from the file), as the readers of
// QuillmarkFileAccessU.h read the file itself, under the container passphrase. name is
// the file's, for the messages. Accounts come in file order unless sort asks for the order
// ReadSafeFileResult sorts them in.

#include <QByteArray>
#include <string>

#include "storage/FileResults.h"
#include "storage/QuillmarkFileAccessU.h"

TReadResult ReadSafeFileBytes(const QByteArray& bytes, const std::string& name,
                              SAFEINFOARRAY& accounts, bool sort = false);
TReadResult ReadSafesFileBytes(const QByteArray& bytes, const std::string& name,
                               QUILLMARKSARRAY& safes);
