#pragma once

// What an account and a safe may hold before they are stored: one set of rules for the
// dialogs and the command line, each of which words the problems in its own way.

#include <QChar>
#include <QString>
#include <optional>
#include <vector>

// ---- Accounts ----

// The five texts of an account, as typed or as read from another manager's file.
struct TAccountFields {
  QString Account;
  QString UserId;
  QString Password;
  QString URL;
  QString Remarks;
};

enum class TAccountField { Account, UserId, Password, URL, Remarks };

enum class TAccountRule {
  PasswordRequired,  // the password is empty (a password of blanks is a password)
  NoLeadingDigit,    // the account name, as given, starts with '0' to '9'
  NoTilde,           // '~' ends a piece of the safe file's account line
  NameRequired,      // the account name is empty once trimmed: the file would drop it
  NoBar,             // '|' would cut the account's line on reading
  NoControl,         // control characters (line breaks, tab, DEL, ...)
  OnlyAnsi,          // a character that Windows-1252 cannot hold
};

struct TAccountProblem {
  TAccountRule rule;
  TAccountField field;
  QString character;  // the refused character, for the character rules
};

// Every reason the texts may not be stored, in the order the account dialog tells them:
// the password is required; the name may not start with a digit; no '~' in any field
// (fields in their order); the name is required; then for each field in its order: no
// '|', no control character, only Windows-1252.
std::vector<TAccountProblem> AccountProblems(const TAccountFields& fields);
std::optional<TAccountProblem> FirstAccountProblem(const TAccountFields& fields);

// The field as the safe file stores it: the account name, user id, password and URL
// trimmed, the remarks as they are.
QString StoredForm(TAccountField field, const QString& text);
// The most characters of the field, in its stored form, that a safe file gives back, or
// none when it keeps any length (the user id, the password and the URL).
std::optional<qsizetype> StoredLengthLimit(TAccountField field);
// The most characters the account dialog's field takes when typed. A text read from a
// file may be longer; editing keeps it whole.
int TypedLengthLimit(TAccountField field);

// Whether a password keeps the character wherever it stands in it: no character a rule
// above refuses, and none that trimming would take from either end (a blank).
bool MayStandInPassword(char32_t character);

// ---- Safes ----

// The four texts of the safe dialog, as typed.
struct TSafeFields {
  QString SafeName;
  QString SafeOwner;
  QString Password1;
  QString Password2;
};

enum class TSafeField { SafeName, SafeOwner, SafePassword };

enum class TSafeRule {
  PasswordRequired,  // the first password is empty
  PasswordsDiffer,   // the two differ once upper-cased ('a' to 'z' only)
  NoBar,
  NoControl,
  OnlyAnsi,
  NoEdgeBlank,  // the password as kept starts or ends with a blank, which reading trims
};

struct TSafeProblem {
  TSafeRule rule;
  TSafeField field;
  QString character;  // the refused character, for the character rules
};

// The first reason the texts may not be stored: a password is required; the two
// passwords must be the same after upper-casing; then for the name, the owner and the
// password, in that order: no '|', no control character, only Windows-1252 ('~' is no
// separator in the directory); last, the password's first 15 characters, as the
// directory keeps them, neither start nor end with a blank, since the directory is read
// trimmed and typing them again would never match.
std::optional<TSafeProblem> FirstSafeProblem(const TSafeFields& fields);

// The most characters the directory keeps of the field (40, 20 and 15), which the safe
// dialog's fields take and the password dialog's too.
int SafeFieldLength(TSafeField field);
