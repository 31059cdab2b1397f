// Writes the data files that the real-display test opens: one safe "Display" (password
// "PW") with one account, into the folder given.
//   qmk_make_display_safe <folder> <user id> <password>

#include <QDir>
#include <cstdio>
#include <string>

#include "storage/QuillmarkFileAccessU.h"

int main(int argc, char** argv) {
  if (argc != 4 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "usage: qmk_make_display_safe <folder> <user id> <password>\n");
    return 2;
  }
  SAFEENTRY safe;
  safe.SafeName = std::string("Display");
  safe.SafeOwner = std::string("Tester");
  safe.FileName = std::string("QMKDISPL.DAT");
  safe.Day = 16;
  safe.Month = 12;
  safe.Year = 2026;
  safe.SafePassword = std::string("PW");
  WriteSafesFile("QMKSAFES.DAT", {safe});
  SAFEINFO account;
  account.Account = "Mail";
  account.UserId = argv[2];
  account.Password = argv[3];
  account.URL = "mail.example";
  account.Day = 16;
  account.Month = 12;
  account.Year = 2026;
  WriteSafeFile("QMKDISPL.DAT", {account});
  return 0;
}
