#pragma once

// Accounts that stand for versions of themselves, and how lists are shown, for the tests of the
// data folder's writes and reads over files that changed on disk.

#include <string>
#include <vector>

#include "storage/QuillmarkFileAccessU.h"

// An account whose password stands for its contents.
inline SAFEINFO Acc(const std::string& name, const std::string& password) {
  return {name, "ann", password, "", 16, 12, 2026, ""};
}

// "name/password" for each account, in order (the passwords here are mere versions).
inline std::vector<std::string> Shown(const SAFEINFOARRAY& accounts) {
  std::vector<std::string> shown;
  for (const SAFEINFO& a : accounts) shown.push_back(a.Account + "/" + a.Password);
  return shown;
}

// The file name of each safe, in order.
inline std::vector<std::string> ShownSafes(const QUILLMARKSARRAY& safes) {
  std::vector<std::string> shown;
  for (const SAFEENTRY& safe : safes) shown.emplace_back(safe.FileName.str());
  return shown;
}
