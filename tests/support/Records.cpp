#include "tests/support/Records.h"

void PrintTo(const SAFEINFO& account, std::ostream* out) {
  *out << "{Account \"" << account.Account << "\", UserId \"" << account.UserId << "\", Password ("
       << account.Password.size() << " characters), URL \"" << account.URL << "\", " << account.Day
       << '-' << account.Month << '-' << account.Year << ", Remarks \"" << account.Remarks << "\"}";
}

void PrintTo(const SAFEENTRY& safe, std::ostream* out) {
  *out << "{SafeName \"" << safe.SafeName.view() << "\", SafeOwner \"" << safe.SafeOwner.view()
       << "\", FileName \"" << safe.FileName.view() << "\", " << safe.Day << '-' << safe.Month
       << '-' << safe.Year << ", SafePassword (" << safe.SafePassword.size() << " characters)}";
}

SAFEENTRY MakeSafe(const std::string& name, const std::string& owner, const std::string& fileName,
                   const std::string& password, int32_t day, int32_t month, int32_t year) {
  SAFEENTRY safe;
  safe.SafeName = name;
  safe.SafeOwner = owner;
  safe.FileName = fileName;
  safe.SafePassword = password;
  safe.Day = day;
  safe.Month = month;
  safe.Year = year;
  return safe;
}
