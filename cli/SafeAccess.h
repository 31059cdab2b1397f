#pragma once

// Reading the directory and a safe's accounts for a command, and opening a safe with its
// password. The lists wipe what they held when they go.

#include <cstddef>
#include <memory>
#include <string>

#include "cli/CommandTypes.h"
#include "state/ListWrite.h"
#include "storage/QuillmarkFileAccessU.h"

// The directory of the data folder; none when it has no directory file yet. A directory
// that cannot be read fails; one with damaged lines is read as far as it goes, with a
// warning.
class TDirectory {
 public:
  TDirectory();
  ~TDirectory();
  TDirectory(const TDirectory&) = delete;
  TDirectory& operator=(const TDirectory&) = delete;

  const QUILLMARKSARRAY& Safes() const { return safes_; }
  // The safe named on the command line (UTF-8); fails listing the safes otherwise.
  const SAFEENTRY& Named(const std::string& nameUtf8) const;

 private:
  QUILLMARKSARRAY safes_;
};

// How a safe file with damaged lines is taken.
enum class TDamagedLines { Warn, Fail };

class TDataFolder;

// A safe's accounts, read from its file (none when it has no file yet).
class TAccounts {
 public:
  TAccounts(const SAFEENTRY& safe, bool sorted, TDamagedLines damaged);
  // Read in file order through the data folder that is to write them back: a file that
  // cannot be read whole fails, since the folder never writes it (the rest would be lost).
  TAccounts(const SAFEENTRY& safe, TDataFolder& folder);
  ~TAccounts();
  TAccounts(const TAccounts&) = delete;
  TAccounts& operator=(const TAccounts&) = delete;

  const SAFEINFOARRAY& List() const { return accounts_; }
  SAFEINFOARRAY& List() { return accounts_; }
  // The account that ACCOUNT (the command's second argument) and --user-id-is name
  // (ChosenAccount); the accounts must have been read in file order.
  std::size_t IndexNamed(const TArguments& arguments) const;
  const SAFEINFO& Named(const TArguments& arguments) const;

 private:
  // Keeps what was read, warning of damaged lines when damaged is Warn; fails otherwise
  // when the read lost something.
  void Take(const TReadResult& result, TDamagedLines damaged);

  std::string safeName_;
  bool sorted_;
  SAFEINFOARRAY accounts_;
};

// Asks for the safe's password ("Password for safe NAME: ") and fails with "Wrong
// password." unless it matches.
void UnlockSafe(const SAFEENTRY& safe);

// A safe opened to be changed: the directory read, the data folder claimed for writing,
// the safe's password asked, and its accounts read in file order through the folder, which
// writes them back.
class TSafeForWriting {
 public:
  TSafeForWriting(const TCliContext& context, const std::string& safeNameUtf8);
  ~TSafeForWriting();

  const SAFEENTRY& Safe() const { return safe_; }
  TDataFolder& Folder() { return *folder_; }
  TAccounts& Accounts() { return accounts_; }
  // Writes the accounts back to the safe's file.
  TAccountsWrite WriteAccounts();

 private:
  TDirectory directory_;
  const SAFEENTRY& safe_;
  std::unique_ptr<TDataFolder> folder_;
  TAccounts accounts_;
};
