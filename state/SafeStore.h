#pragma once

// Reading and writing the application's lists: the directory into SafeList, the
// opened safe's file into AccountList, each written back whole after a change. A
// file that could not be read is protected and never written again in this run.

#include <optional>
#include <string>

#include "storage/FileResults.h"

// Reads the directory file into SafeList when it exists. When it could not be read
// whole, it is protected and the returned text says why (the reader's status text).
std::optional<std::string> LoadSafeList();
// Reads the safe file fileName into AccountList (sorted by account when sort is set).
// When it could not be read whole, it is protected and the returned text says why.
std::optional<std::string> LoadAccounts(const std::string& fileName, bool sort);

// Writes SafeList to the directory file. A protected directory is never written.
TWriteResult StoreSafeList();
// Writes AccountList to the safe file fileName. A protected file is never written.
TWriteResult StoreAccounts(const std::string& fileName);
// Deletes a destroyed safe's file, unless another safe of SafeList still names it or
// its name is none that a safe's file may have.
TWriteResult RemoveUnusedSafeFile(const std::string& fileName);
