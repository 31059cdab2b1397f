// Writes the data files that the real-display tests open: one safe "Display" (password
// "PW") with the account "Mail", and after it as many more accounts as asked for, named
// after everyday services ("Bäckerei Müller 3", "Café Éclair 7", ...), into the folder given.
//   qmk_make_display_safe <folder> <user id> <password> [more accounts]

#include <QDir>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "storage/QuillmarkFileAccessU.h"
#include "tests/support/Records.h"

namespace {

// Windows-1252 texts, as the file stores them.
constexpr std::array<const char*, 10> kServices = {
    "Bank of Alba",
    "B\xe4"
    "ckerei M\xfcller",
    "Caf\xe9 \xc9"
    "clair",
    "City library",
    "Energy supplier",
    "Gym",
    "Insurance",
    "Phone company",
    "Streaming",
    "Travel agency",
};

// Two letters for each of the first 676 numbers: "aa", "ab", ...
std::string Letters(int i) {
  return {static_cast<char>('a' + i / 26 % 26), static_cast<char>('a' + i % 26)};
}

SAFEINFO DatedAccount(std::string name, std::string userId, std::string password, std::string url) {
  SAFEINFO account;
  account.Account = std::move(name);
  account.UserId = std::move(userId);
  account.Password = std::move(password);
  account.URL = std::move(url);
  account.Day = 16;
  account.Month = 12;
  account.Year = 2026;
  return account;
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc != 4 && argc != 5) || !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr,
                 "usage: qmk_make_display_safe <folder> <user id> <password> [more accounts]\n");
    return 2;
  }
  const int more = argc == 5 ? std::atoi(argv[4]) : 0;
  WriteSafesFile("QMKSAFES.DAT",
                 {MakeSafe("Display", "Tester", "QMKDISPL.DAT", "PW", 16, 12, 2026)});
  SAFEINFOARRAY accounts = {DatedAccount("Mail", argv[2], argv[3], "mail.example")};
  for (int i = 0; i < more; ++i) {
    const std::string number = std::to_string(i / static_cast<int>(kServices.size()) + 1);
    const std::string service = kServices[static_cast<std::size_t>(i) % kServices.size()];
    // Only the name holds the number, so that a search for it finds it there.
    const std::string letters = Letters(i);
    accounts.push_back(DatedAccount(service + " " + number, "user." + letters,
                                    "pw-" + std::to_string(i * 7919 % 100000),
                                    "https://www." + letters + ".example"));
  }
  WriteSafeFile("QMKDISPL.DAT", accounts);
  return 0;
}
