#include "app/AccountMark.h"

#include "state/ApplicationState.h"

namespace {

bool SameAccount(const SAFEINFO& a, const TAccountMark& mark) {
  return a.Account == mark.account && a.UserId == mark.userId;
}

}  // namespace

std::optional<TAccountMark> MarkOf(std::optional<std::size_t> entry) {
  if (!entry || *entry >= AccountList.size()) return std::nullopt;
  const SAFEINFO& chosen = AccountList[*entry];
  TAccountMark mark{chosen.Account, chosen.UserId, 0};
  for (std::size_t i = 0; i < *entry; ++i) {
    if (SameAccount(AccountList[i], mark)) ++mark.occurrence;
  }
  return mark;
}

std::optional<std::size_t> EntryOf(const std::optional<TAccountMark>& mark) {
  if (!mark) return std::nullopt;
  int occurrence = 0;
  for (std::size_t i = 0; i < AccountList.size(); ++i) {
    if (SameAccount(AccountList[i], *mark) && occurrence++ == mark->occurrence) return i;
  }
  return std::nullopt;
}
