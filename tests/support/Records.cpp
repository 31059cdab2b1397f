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
