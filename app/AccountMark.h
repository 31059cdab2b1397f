#pragma once

// An account as the list shows it, name and user id, and which of the accounts with both
// the same it is: what stays the same when another version of the list is merged in or
// taken in, so that the account is found again there.

#include <cstddef>
#include <optional>
#include <string>

struct TAccountMark {
  std::string account;
  std::string userId;
  int occurrence = 0;
};

// The mark of AccountList's entry, or none when there is no such entry.
std::optional<TAccountMark> MarkOf(std::optional<std::size_t> entry);
// The entry of AccountList that mark names now, or none when it names none.
std::optional<std::size_t> EntryOf(const std::optional<TAccountMark>& mark);
