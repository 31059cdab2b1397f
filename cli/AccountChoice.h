#pragma once

// Which account of a safe the command line names, for every command that takes one: by
// name (trimmed, case-insensitive), by its place "#N", or by name and user id. A name
// that several accounts share fails listing them with their user ids and places.

#include <cstddef>
#include <optional>
#include <string>

#include "cli/CommandTypes.h"
#include "storage/QuillmarkFileAccessU.h"

// --user-id-is U: of the accounts named, the one whose user id is U.
TOptionSpec UserIdIsOption();
// Refuses --user-id-is where no account is named (the command's ACCOUNT, its second
// argument, is missing).
void CheckUserIdIs(const TArguments& arguments);

// What names the account: the argument as given and the user id it must have (UTF-8).
struct TAccountChoice {
  std::string named;
  std::optional<std::string> userIdIs;
};

// The index of the one account of accounts (in file order: the order show lists them)
// that choice names. "#N" is the account at place N, from 1 (and any account named so).
// Fails, listing the candidates with their user ids and places, unless exactly one
// remains; safeName says where in the messages.
std::size_t ChosenAccount(const SAFEINFOARRAY& accounts, const TAccountChoice& choice,
                          const std::string& safeName);

// The account's place as the messages and "#N" give it.
std::string AccountPlace(std::size_t index);
