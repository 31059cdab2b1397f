#pragma once

// Files written for the user outside the data folder (an export), where others may write
// too: a shared temporary folder can hold a link or a file that another user left there.

#include <QString>
#include <QtGlobal>

// Writes count bytes as the file fileName, readable and writable by the owner alone, or
// nothing. A name that does not exist is made new (never through a link, even a dangling
// one); a regular file of the user's own is replaced whole, by a temporary file in the same
// folder that is flushed to disk and renamed over it. A name that is a symbolic link, that
// is no regular file, or whose file belongs to another user is refused, and left as it is.
// On failure nothing of the new content is left behind and errorText (if given) says why,
// as a clause such as "it is a symbolic link".
bool WritePrivateFile(const QString& fileName, const char* data, qint64 count,
                      QString* errorText = nullptr);

// Writes all count bytes to the open descriptor fd, resuming after interruptions and
// short writes; false, with errorText (if given) saying why, when a write fails.
bool WriteAllTo(int fd, const char* data, qint64 count, QString* errorText = nullptr);
