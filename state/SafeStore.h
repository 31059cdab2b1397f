#pragma once

// Reading and writing the application's lists: the directory into SafeList, the
// opened safe's file into AccountList, each written back whole after a change. A
// file that could not be read is protected and never written again in this run.

#include <optional>
#include <string>

// Reads the directory file into SafeList when it exists. When it could not be read
// whole, it is protected and the returned text says why (the reader's status text).
std::optional<std::string> LoadSafeList();
// Reads the safe file fileName into AccountList (sorted by account when sort is set).
// When it could not be read whole, it is protected and the returned text says why.
std::optional<std::string> LoadAccounts(const std::string& fileName, bool sort);

// Writes SafeList to the directory file; false when it was not written (the failure has
// been told). A protected directory is never written.
bool StoreSafeList();
// Writes AccountList to the safe file fileName; false when it was not written. A
// protected file is never written.
bool StoreAccounts(const std::string& fileName);
// Deletes a destroyed safe's file, unless another safe of SafeList still names it or
// its name is the directory's.
void RemoveUnusedSafeFile(const std::string& fileName);

// Counts a write that the container writer could not start (its reporter calls this).
void NoteWriteFailure();
