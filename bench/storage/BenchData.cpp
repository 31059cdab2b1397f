#include "BenchData.h"

#include <random>

namespace {

class TTextMaker {
 public:
  explicit TTextMaker(unsigned seed) : generator_(seed) {}

  std::size_t Between(std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(generator_);
  }
  bool Chance(double p) { return std::bernoulli_distribution(p)(generator_); }

  // Printable Windows-1252 text without the reserved characters '|' and '~'.
  std::string Text(std::size_t low, std::size_t high, const std::string& alphabet) {
    std::string text(Between(low, high), ' ');
    for (char& c : text) c = alphabet[Between(0, alphabet.size() - 1)];
    return text;
  }

 private:
  std::mt19937 generator_;
};

const std::string kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
const std::string kWords = kLetters + "     .,-\xE9\xE8\xFC";
const std::string kPasswordCharacters = kLetters + "!#$%&*+-=?@^_";
const std::string kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

SAFEINFOARRAY MakeAccounts(std::size_t count) {
  TTextMaker make(1234);
  SAFEINFOARRAY accounts;
  accounts.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    SAFEINFO account;
    account.Account = make.Text(4, 30, kLetters);
    account.UserId = make.Text(5, 32, kLetters + "@.");
    account.Password = make.Text(8, 24, kPasswordCharacters);
    if (make.Chance(0.6)) account.URL = "https://www." + make.Text(5, 20, kLetters) + ".com/login";
    account.Day = static_cast<int32_t>(make.Between(1, 28));
    account.Month = static_cast<int32_t>(make.Between(1, 12));
    account.Year = static_cast<int32_t>(make.Between(1998, 2025));
    if (make.Chance(0.5)) account.Remarks = make.Text(10, 150, kWords);
    accounts.push_back(std::move(account));
  }
  return accounts;
}

QUILLMARKSARRAY MakeSafes(std::size_t count) {
  TTextMaker make(5678);
  QUILLMARKSARRAY safes;
  safes.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    SAFEENTRY safe;
    safe.SafeName = make.Text(4, 40, kWords);
    safe.SafeOwner = make.Text(3, 20, kWords);
    safe.FileName = "QMK" + make.Text(5, 5, kUpper) + ".DAT";
    safe.Day = static_cast<int32_t>(make.Between(1, 28));
    safe.Month = static_cast<int32_t>(make.Between(1, 12));
    safe.Year = static_cast<int32_t>(make.Between(1998, 2025));
    safe.SafePassword = make.Text(4, 15, kUpper);
    safes.push_back(std::move(safe));
  }
  return safes;
}

std::string SafeFileText(const SAFEINFOARRAY& accounts) {
  std::string text = "     140\r\n";
  for (const SAFEINFO& a : accounts) {
    text += a.Account + "~" + a.UserId + "~" + a.Password + "~" + a.URL + "~" + ZeroPad(a.Day, 2) +
            "~" + ZeroPad(a.Month, 2) + "~" + ZeroPad(a.Year, 4) + "~" + a.Remarks + "~\r\n";
  }
  return text;
}

std::string LineBreaks(std::size_t bytes) {
  std::string text;
  text.reserve(bytes);
  while (text.size() + 2 <= bytes) text += "\r\n";
  return text;
}
