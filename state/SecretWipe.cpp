#include "state/SecretWipe.h"

#include "crypto/Wipe.h"

namespace {

void Wipe(std::string& text) {
  text.resize(text.capacity());
  if (!text.empty()) WipeBytes(text.data(), 0, text.size());
  text.clear();
}

}  // namespace

void WipeAccounts(SAFEINFOARRAY& accounts) {
  for (SAFEINFO& account : accounts) {
    for (std::string* text :
         {&account.Account, &account.UserId, &account.Password, &account.URL, &account.Remarks}) {
      Wipe(*text);
    }
  }
  accounts.clear();
}

void WipeSafes(QUILLMARKSARRAY& safes) {
  if (!safes.empty()) WipeBytes(safes.data(), 0, safes.size() * sizeof(SAFEENTRY));
  safes.clear();
}

void WipeText(QString& text) {
  if (text.isDetached() && text.capacity() > 0) {
    WipeBytes(text.data(), 0, static_cast<std::size_t>(text.capacity()) * sizeof(QChar));
  }
  text.clear();
}
