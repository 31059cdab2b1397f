#pragma once

// Protection of files that could not be read. A file that exists but could not be
// read (wrong passphrase, damaged header or line, short file) is never written again
// in this run: what was read of it is incomplete, and writing it back would destroy
// the rest.

#include <string>

// Remembers that the directory file could not be read, with the reader's status text.
void ProtectSafesFile(const std::string& status);
// Remembers that a safe file could not be read, with the reader's status text.
void ProtectSafeFile(const std::string& fileName, const std::string& status);
// Forgets every protection (a new run).
void ClearProtection();

// The directory file could not be read at start-up.
bool IsSafesFileProtected();
// Why the directory is not written: a full sentence, fit for an error box.
std::string SafesFileProtectionReason();

// Whether a safe's file may have that name: a plain file name in the data folder, never
// the directory's or the settings file's.
bool IsUsableSafeFileName(const std::string& fileName);

// The safe file of that name could not be read when its safe was opened, or its name
// is none that a safe's file may have.
bool IsSafeFileProtected(const std::string& fileName);
// Why that safe file is not written: a full sentence, fit for an error box.
std::string SafeFileProtectionReason(const std::string& fileName);
