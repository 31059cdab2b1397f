#pragma once

// A safe's entry in the directory, for the windows and the command line alike: which entry
// a file belongs to, and for a new safe the file name it gets and how the typed texts are
// stored.

#include <QDate>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "state/AccountRules.h"
#include "storage/QuillmarkFileAccessU.h"

// The first entry of safes whose file is fileName (the entry's name trimmed, as it is read).
std::optional<std::size_t> SafeEntryOfFile(const QUILLMARKSARRAY& safes,
                                           const std::string& fileName);

// Draws letters 0 ('A') to 25 ('Z').
using TLetterSource = std::function<int()>;
// A letter source seeded afresh from the time of day in milliseconds.
TLetterSource ClockSeededLetters();

// "QMK" + five capital letters + ".DAT", drawn again while an entry of safes uses the
// name, a file of that name exists, or it is the directory's own name.
std::string NewSafeFileName(const QUILLMARKSARRAY& safes,
                            const std::function<bool(const std::string&)>& fileExists,
                            const TLetterSource& letters);
// The same from the clock's letters, against the files of the current directory (the
// data folder in both programs).
std::string NewSafeFileName(const QUILLMARKSARRAY& safes);

// Stores texts that FirstSafeProblem accepts into entry: the name and the owner as typed,
// the password as the directory keeps it (StoredSafePassword), the file name upper-cased
// and the date of today.
void StoreSafeFields(const TSafeFields& fields, const std::string& fileName, const QDate& today,
                     SAFEENTRY& entry);
